#include "kit/plot_files/postscript_plot_file.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "kit/picture_colours.h"
#include "kit/plot_files/plot_numbers.h"
#include "kit/plot_files/plot_pages.h"

namespace kit {

namespace {

// The landscape area every A4 and Letter page holds, less half an inch
// around: 792 x 595 points less 36 on each side.
constexpr double AREA_WIDTH = 792.0 - 72.0;
constexpr double AREA_HEIGHT = 595.0 - 72.0;

// Courier advances 0.6 of its size: a font of size w / 0.6 fills a cell w wide.
constexpr double COURIER_ADVANCE = 0.6;

std::string num(double v) { return decimalText(v, 2); }

// A PostScript string: backslash, parentheses and bytes outside printable
// ASCII escaped, so the file stays 7-bit clean.
std::string psString(const std::string& text) {
  std::string out = "(";
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '\\' || c == '(' || c == ')') {
      out += '\\';
      out += ch;
    } else if (c < 32 || c > 126) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\%03o", c);
      out += buf;
    } else {
      out += ch;
    }
  }
  return out + ")";
}

const char* const PROLOG =
    "%%BeginProlog\n"
    "/L { newpath 4 2 roll moveto lineto stroke } bind def\n"  // x0 y0 x1 y1 L
    "/P { newpath moveto 0 0 rlineto stroke } bind def\n"      // x y P: a dot of the line's width
    "/T { moveto show } bind def\n"                            // (text) x y T
    "/C { setrgbcolor } bind def\n"
    "%%EndProlog\n";

// The page's drawing in plot units, the plot space clipped.
std::string drawing(const Picture& page, const PlotRect& u) {
  const double s = postscriptScale(u);
  std::string out = num(u.x0) + " " + num(u.y0) + " " + num(u.x1 - u.x0) + " " + num(u.y1 - u.y0) + " rectclip\n" +
                    "1 setlinecap 1 setlinejoin " + decimalText(0.5 / s, 3) + " setlinewidth\n";
  Rgb colour{-1, -1, -1};
  std::string font;
  const auto line = [&out](double x0, double y0, double x1, double y1) {
    out += num(x0) + " " + num(y0) + " " + num(x1) + " " + num(y1) + " L\n";
  };
  for (const PictureOp& op : page.ops) {
    if (const Rgb c = colourRgb(op.colour); c != colour) {
      out += decimalText(c.r / 255.0, 3) + " " + decimalText(c.g / 255.0, 3) + " " + decimalText(c.b / 255.0, 3) +
             " C\n";
      colour = c;
    }
    switch (op.kind) {
      case PictureOp::Kind::Line: line(op.x0, op.y0, op.x1, op.y1); break;
      case PictureOp::Kind::Point: out += num(op.x0) + " " + num(op.y0) + " P\n"; break;
      case PictureOp::Kind::Marker:
        for (const Stroke& s : markerStrokes(op)) line(s.x0, s.y0, s.x1, s.y1);
        break;
      case PictureOp::Kind::Text: {
        if (blankText(op)) break;
        const std::string f = "/Courier findfont [" + num(cellWidth(op.charWidth) / COURIER_ADVANCE) + " 0 0 " +
                              num(cellHeight(op.charHeight)) + " 0 0] makefont setfont\n";
        if (f != font) out += f;
        font = f;
        const double x = textStart(op.x0, static_cast<int>(op.text.size()), op.charWidth, op.justify);
        out += psString(op.text) + " " + num(x) + " " + num(op.y0) + " T\n";
        break;
      }
    }
  }
  return out;
}

}  // namespace

double postscriptScale(const PlotRect& units) {
  const PlotRect u = usableUnits(units);
  return std::min(AREA_WIDTH / (u.x1 - u.x0), AREA_HEIGHT / (u.y1 - u.y0));
}

std::string postscriptFile(const std::vector<Picture>& recorded, const PlotRect& units) {
  const PlotRect u = usableUnits(units);
  const double s = postscriptScale(u);
  const std::vector<Picture> pages = pagesToWrite(recorded);
  const std::string count = std::to_string(pages.size());
  std::string out = "%!PS-Adobe-3.0\n%%Creator: Zelvane\n%%Title: Zelvane plot\n%%Pages: " + count +
                    "\n%%Orientation: Landscape\n%%LanguageLevel: 2\n%%DocumentNeededResources: font Courier\n"
                    "%%EndComments\n" +
                    PROLOG;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    const std::string n = std::to_string(i + 1);
    // The middle of the page the device holds, turned a quarter to the
    // left, then the middle of the plot space there.
    out += "%%Page: " + n + " " + n + "\n%%PageOrientation: Landscape\nsave\n" +
           "currentpagedevice /PageSize get aload pop 2 div exch 2 div exch translate 90 rotate\n" +
           decimalText(s, 6) + " " + decimalText(s, 6) + " scale " + num(-(u.x0 + u.x1) / 2.0) + " " + num(-(u.y0 + u.y1) / 2.0) +
           " translate\n" + drawing(pages[i], u) + "restore\nshowpage\n";
  }
  return out + "%%Trailer\n%%EOF\n";
}

std::string epsPage(const Picture& page, const PlotRect& units) {
  const PlotRect u = usableUnits(units);
  const double s = postscriptScale(u);
  const double w = (u.x1 - u.x0) * s, h = (u.y1 - u.y0) * s;
  return "%!PS-Adobe-3.0 EPSF-3.0\n%%Creator: Zelvane\n%%Title: Zelvane plot\n%%BoundingBox: 0 0 " +
         std::to_string(static_cast<long>(std::ceil(w))) + " " + std::to_string(static_cast<long>(std::ceil(h))) +
         "\n%%HiResBoundingBox: 0 0 " + decimalText(w, 3) + " " + decimalText(h, 3) +
         "\n%%LanguageLevel: 2\n%%Pages: 1\n%%DocumentNeededResources: font Courier\n%%EndComments\n" + PROLOG +
         "%%Page: 1 1\nsave\n" + decimalText(s, 6) + " " + decimalText(s, 6) + " scale " + num(-u.x0) + " " +
         num(-u.y0) + " translate\n" + drawing(page, u) + "restore\nshowpage\n%%Trailer\n%%EOF\n";
}

}  // namespace kit
