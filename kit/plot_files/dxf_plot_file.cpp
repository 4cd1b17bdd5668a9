#include "kit/plot_files/dxf_plot_file.h"

#include <algorithm>
#include <array>

#include "kit/picture_colours.h"
#include "kit/plot_files/plot_numbers.h"
#include "kit/plot_files/plot_pages.h"

namespace kit {

namespace {

struct Aci {
  int number;
  Rgb rgb;
};
// The standard colours 1 to 6.
constexpr std::array<Aci, 6> ACI{{{1, {255, 0, 0}},
                                  {2, {255, 255, 0}},
                                  {3, {0, 255, 0}},
                                  {4, {0, 255, 255}},
                                  {5, {0, 0, 255}},
                                  {6, {255, 0, 255}}}};

std::string num(double v) { return decimalText(v, 3); }

// A group: its code, then its value, each on a line of its own.
void group(std::string& out, int code, const std::string& value) {
  out += std::to_string(code);
  out += '\n';
  out += value;
  out += '\n';
}

// A text value: no line breaks; "%" and "^" start control codes, so they
// are written as their codes for themselves; bytes outside ASCII become "?".
std::string dxfText(const std::string& text) {
  std::string out;
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (ch == '%') out += "%%%";
    else if (ch == '^') out += "^ ";
    else if (c < 32) out += ' ';
    else if (c > 126) out += '?';
    else out += ch;
  }
  return out;
}

void entityHead(std::string& out, const char* type, int colour) {
  group(out, 0, type);
  group(out, 8, "0");
  group(out, 62, std::to_string(dxfColour(colour)));
}

void line(std::string& out, int colour, double x0, double y0, double x1, double y1) {
  entityHead(out, "LINE", colour);
  group(out, 10, num(x0));
  group(out, 20, num(y0));
  group(out, 30, "0");
  group(out, 11, num(x1));
  group(out, 21, num(y1));
  group(out, 31, "0");
}

}  // namespace

int dxfColour(int kitColour) {
  const Rgb c = colourRgb(kitColour);
  const int hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
  // Greys by their lightness; colours by their hue at full brightness, so
  // that a dark green stays green.
  if (hi - lo < 40) return hi < 96 ? 7 : hi < 170 ? 8 : 9;
  const double k = 255.0 / hi;
  int best = 1;
  double nearest = -1.0;
  for (const Aci& a : ACI) {
    const double dr = c.r * k - a.rgb.r, dg = c.g * k - a.rgb.g, db = c.b * k - a.rgb.b;
    const double d = dr * dr + dg * dg + db * db;
    if (nearest < 0.0 || d < nearest) {
      nearest = d;
      best = a.number;
    }
  }
  return best;
}

std::string dxfPage(const Picture& page, const PlotRect& units) {
  const PlotRect u = usableUnits(units);
  std::string out;
  group(out, 0, "SECTION");
  group(out, 2, "HEADER");
  group(out, 9, "$ACADVER");
  group(out, 1, "AC1009");
  group(out, 9, "$EXTMIN");
  group(out, 10, num(u.x0));
  group(out, 20, num(u.y0));
  group(out, 9, "$EXTMAX");
  group(out, 10, num(u.x1));
  group(out, 20, num(u.y1));
  group(out, 0, "ENDSEC");
  group(out, 0, "SECTION");
  group(out, 2, "ENTITIES");
  for (const PictureOp& op : page.ops) {
    switch (op.kind) {
      case PictureOp::Kind::Line: line(out, op.colour, op.x0, op.y0, op.x1, op.y1); break;
      case PictureOp::Kind::Point:
        entityHead(out, "POINT", op.colour);
        group(out, 10, num(op.x0));
        group(out, 20, num(op.y0));
        group(out, 30, "0");
        break;
      case PictureOp::Kind::Marker:
        for (const Stroke& s : markerStrokes(op)) line(out, op.colour, s.x0, s.y0, s.x1, s.y1);
        break;
      case PictureOp::Kind::Text: {
        if (blankText(op)) break;
        // The cap height takes most of the cell; the width factor widens a
        // font whose letters advance about their height to the cell's width.
        const double height = 0.6 * cellHeight(op.charHeight);
        if (!(height > 0.0)) break;
        // Left, centre or right on the baseline at the text's point, so that
        // a reader's own font keeps it in place.
        const int justification = op.justify == 'C' ? 1 : op.justify == 'R' ? 2 : 0;
        entityHead(out, "TEXT", op.colour);
        group(out, 10, num(op.x0));
        group(out, 20, num(op.y0));
        group(out, 30, "0");
        group(out, 40, num(height));
        group(out, 1, dxfText(op.text));
        group(out, 41, num(cellWidth(op.charWidth) / height));
        if (justification != 0) {
          group(out, 72, std::to_string(justification));
          group(out, 11, num(op.x0));
          group(out, 21, num(op.y0));
          group(out, 31, "0");
        }
        break;
      }
    }
  }
  group(out, 0, "ENDSEC");
  group(out, 0, "EOF");
  return out;
}

}  // namespace kit
