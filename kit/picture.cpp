/*
 * Shared geometry for texts, markers and blank texts, in plot units.
 */
#include "kit/picture.h"

namespace kit {

double textStart(double x, int n, double charWidth, char justify) {
  const double len = n * cellWidth(charWidth);
  // For 4 characters at width 0.5, each cell is 30 units. 'C' at x=100 starts at 40 and 'R' starts
  // at -20; any other justify letter starts at x.
  if (justify == 'C') return x - len / 2.0;
  if (justify == 'R') return x - len;
  return x;
}

std::array<Stroke, 2> markerStrokes(const PictureOp& m) {
  const double r = cellWidth(m.charWidth) / 2.0;
  return {{{m.x0 - r, m.y0 - r, m.x0 + r, m.y0 + r}, {m.x0 - r, m.y0 + r, m.x0 + r, m.y0 - r}}};
}

bool blankText(const PictureOp& text) { return text.text.find_first_not_of(' ') == std::string::npos; }

}  // namespace kit
