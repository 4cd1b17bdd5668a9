#pragma once
// CGM plot files in the binary encoding, the one readers take: one picture
// per file, integer VDC of 16 bits over the plot space (10000 across, y up),
// direct colour, polylines for lines and markers, dot markers for points,
// texts aligned left, centre or right at their point as they were justified.
#include <string>

#include "kit/picture.h"

namespace kit {

inline constexpr double CGM_WIDTH = 10000.0;  // VDC units across the plot space

std::string cgmPage(const Picture& page, const PlotRect& units);

}  // namespace kit
