#include "kit/dxf_plot_file.h"

#include <array>

#include "kit/picture_colours.h"
#include "kit/plot_numbers.h"
#include "kit/plot_pages.h"

namespace kit {

namespace {

struct Aci {
  int number;
  Rgb rgb;
};
// The standard colours 1 to 9; 7 stands for black here.
constexpr std::array<Aci, 9> ACI{{{1, {255, 0, 0}},
                                  {2, {255, 255, 0}},
                                  {3, {0, 255, 0}},
                                  {4, {0, 255, 255}},
                                  {5, {0, 0, 255}},
                                  {6, {255, 0, 255}},
                                  {7, {0, 0, 0}},
                                  {8, {128, 128, 128}},
                                  {9, {192, 192, 192}}}};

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
  int best = 7;
  long nearest = -1;
  for (const Aci& a : ACI) {
    const long dr = c.r - a.rgb.r, dg = c.g - a.rgb.g, db = c.b - a.rgb.b;
    const long d = dr * dr + dg * dg + db * db;
    if (nearest < 0 || d < nearest) {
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
      case PictureOp::Kind::Marker: {
        const double r = cellWidth(op.charWidth) / 2.0;
        line(out, op.colour, op.x0 - r, op.y0 - r, op.x0 + r, op.y0 + r);
        line(out, op.colour, op.x0 - r, op.y0 + r, op.x0 + r, op.y0 - r);
        break;
      }
      case PictureOp::Kind::Text: {
        if (op.text.find_first_not_of(' ') == std::string::npos) break;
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
