#pragma once
// DXF plot files (ASCII, the R12 form every reader takes): a page as LINE,
// POINT and TEXT entities in plot units, y up, on layer 0, each in the
// AutoCAD colour of its kit colour's hue (greys as 7, 8 or 9 by lightness;
// 7 shows black on white and white on black); texts justified as drawn.
#include <string>

#include "kit/picture.h"

namespace kit {

std::string dxfPage(const Picture& page, const PlotRect& units);

// The AutoCAD colour number (1 to 9) of a kit colour.
int dxfColour(int kitColour);

}  // namespace kit
