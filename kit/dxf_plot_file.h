#pragma once
// DXF plot files (ASCII, the R12 form every reader takes): a page as LINE,
// POINT and TEXT entities in plot units, y up, on layer 0, each in the
// AutoCAD colour nearest its kit colour (black as colour 7, which shows
// black on white and white on black); texts justified as drawn.
#include <string>

#include "kit/picture.h"

namespace kit {

std::string dxfPage(const Picture& page, const PlotRect& units);

// The AutoCAD colour number (1 to 9) nearest a kit colour.
int dxfColour(int kitColour);

}  // namespace kit
