#include "kit/plot_files/cgm_plot_file.h"

#include <algorithm>
#include <cmath>

#include "kit/picture_colours.h"
#include "kit/plot_files/plot_pages.h"

namespace kit {

namespace {

constexpr long VDC_LIMIT = 32767;

// The parameters of one element, big-endian, in the default precisions:
// 16-bit integers, indexes, enumerations and VDC, 8-bit colour components.
class Params {
 public:
  Params& i16(long v) {
    const auto u = static_cast<unsigned>(static_cast<short>(std::clamp(v, -32768L, 32767L)));
    bytes_ += static_cast<char>((u >> 8) & 0xFF);
    bytes_ += static_cast<char>(u & 0xFF);
    return *this;
  }
  // A real in the default precision: 32-bit fixed point, 16 bits each side.
  Params& fixed32(double v) {
    const auto whole = static_cast<long>(std::floor(v));
    const auto fraction = static_cast<long>(std::lround((v - static_cast<double>(whole)) * 65536.0)) & 0xFFFF;
    i16(whole);
    bytes_ += static_cast<char>((fraction >> 8) & 0xFF);
    bytes_ += static_cast<char>(fraction & 0xFF);
    return *this;
  }
  Params& colour(const Rgb& c) {
    bytes_ += static_cast<char>(c.r);
    bytes_ += static_cast<char>(c.g);
    bytes_ += static_cast<char>(c.b);
    return *this;
  }
  // A string of up to 254 bytes, its length in the first byte.
  Params& text(const std::string& s) {
    const std::string t = s.substr(0, 254);
    bytes_ += static_cast<char>(t.size());
    bytes_ += t;
    return *this;
  }
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

// One element: class, id and parameter length in a 16-bit word (a length
// of 31 or more in a second word), the parameters, a pad byte to an even
// length.
void element(std::string& out, int cls, int id, const Params& p = Params()) {
  const std::string& b = p.bytes();
  const auto word = [&out](unsigned w) {
    out += static_cast<char>((w >> 8) & 0xFF);
    out += static_cast<char>(w & 0xFF);
  };
  const unsigned head = (static_cast<unsigned>(cls) << 12) | (static_cast<unsigned>(id) << 5);
  if (b.size() < 31) {
    word(head | static_cast<unsigned>(b.size()));
  } else {
    word(head | 31u);
    word(static_cast<unsigned>(b.size()) & 0x7FFF);  // one partition: every element here is short
  }
  out += b;
  if (b.size() % 2 != 0) out += '\0';
}

// A text holds no control character.
std::string printable(const std::string& text) {
  std::string out = text;
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = ' ';
  return out;
}

// Element classes and ids.
enum : int { DELIMITER = 0, DESCRIPTOR = 1, PICTURE = 2, PRIMITIVE = 4, ATTRIBUTE = 5 };

}  // namespace

std::string cgmPage(const Picture& page, const PlotRect& units) {
  const PageMap m = pageMapForWidth(units, CGM_WIDTH);
  const long width = deviceUnits(CGM_WIDTH, VDC_LIMIT);
  const long height = deviceUnits(pageHeightForWidth(units, CGM_WIDTH), VDC_LIMIT);
  const auto x = [&m](double v) { return deviceUnits(m.x(v), VDC_LIMIT); };
  const auto y = [&m](double v) { return deviceUnits(m.y(v), VDC_LIMIT); };

  std::string out;
  element(out, DELIMITER, 1, Params().text("Zelvane plot"));  // BEGIN METAFILE
  element(out, DESCRIPTOR, 1, Params().i16(1));                // METAFILE VERSION
  element(out, DESCRIPTOR, 2, Params().text("Zelvane"));       // METAFILE DESCRIPTION
  element(out, DESCRIPTOR, 11, Params().i16(1).i16(-1).i16(0));  // METAFILE ELEMENT LIST: the drawing set
  element(out, DELIMITER, 3, Params().text("page"));             // BEGIN PICTURE
  element(out, PICTURE, 2, Params().i16(1));                     // COLOUR SELECTION MODE: direct
  element(out, PICTURE, 3, Params().i16(0));                     // LINE WIDTH SPECIFICATION MODE: absolute
  element(out, PICTURE, 6, Params().i16(0).i16(0).i16(width).i16(height));  // VDC EXTENT
  element(out, PICTURE, 7, Params().colour({255, 255, 255}));               // BACKGROUND COLOUR
  element(out, DELIMITER, 4);                                               // BEGIN PICTURE BODY
  element(out, ATTRIBUTE, 3, Params().i16(std::max(1L, deviceUnits(CGM_WIDTH / 1000.0, VDC_LIMIT))));  // LINE WIDTH

  Rgb lineColour{-1, -1, -1}, textColour{-1, -1, -1}, markerColour{-1, -1, -1};
  long charHeight = -1;
  char justify = 0;
  bool dots = false;
  const auto line = [&](const PictureOp& op, double x0, double y0, double x1, double y1) {
    if (const Rgb c = colourRgb(op.colour); c != lineColour) {
      element(out, ATTRIBUTE, 4, Params().colour(c));  // LINE COLOUR
      lineColour = c;
    }
    element(out, PRIMITIVE, 1, Params().i16(x(x0)).i16(y(y0)).i16(x(x1)).i16(y(y1)));  // POLYLINE
  };
  for (const PictureOp& op : page.ops) {
    switch (op.kind) {
      case PictureOp::Kind::Line: line(op, op.x0, op.y0, op.x1, op.y1); break;
      case PictureOp::Kind::Marker:
        for (const Stroke& s : markerStrokes(op)) line(op, s.x0, s.y0, s.x1, s.y1);
        break;
      case PictureOp::Kind::Point:
        if (!dots) {
          element(out, ATTRIBUTE, 6, Params().i16(1));  // MARKER TYPE: dot
          dots = true;
        }
        if (const Rgb c = colourRgb(op.colour); c != markerColour) {
          element(out, ATTRIBUTE, 8, Params().colour(c));  // MARKER COLOUR
          markerColour = c;
        }
        element(out, PRIMITIVE, 3, Params().i16(x(op.x0)).i16(y(op.y0)));  // POLYMARKER
        break;
      case PictureOp::Kind::Text: {
        if (blankText(op)) break;
        if (const Rgb c = colourRgb(op.colour); c != textColour) {
          element(out, ATTRIBUTE, 14, Params().colour(c));  // TEXT COLOUR
          textColour = c;
        }
        // CHARACTER HEIGHT is the cap height: most of the cell.
        const long h = std::max(1L, deviceUnits(0.6 * cellHeight(op.charHeight) * m.scale, VDC_LIMIT));
        if (h != charHeight) {
          element(out, ATTRIBUTE, 15, Params().i16(h));
          charHeight = h;
        }
        // The text's point is its left end, middle or right end on the
        // baseline, so that a reader's own font keeps it in place.
        if (op.justify != justify) {
          const int horizontal = op.justify == 'C' ? 2 : op.justify == 'R' ? 3 : 1;
          element(out, ATTRIBUTE, 18, Params().i16(horizontal).i16(4).fixed32(0.0).fixed32(0.0));  // TEXT ALIGNMENT
          justify = op.justify;
        }
        element(out, PRIMITIVE, 4, Params().i16(x(op.x0)).i16(y(op.y0)).i16(1).text(printable(op.text)));  // TEXT, final
        break;
      }
    }
  }
  element(out, DELIMITER, 5);  // END PICTURE
  element(out, DELIMITER, 2);  // END METAFILE
  return out;
}

}  // namespace kit
