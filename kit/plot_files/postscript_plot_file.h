#pragma once
// PostScript plot files, in plot units under one uniform scale that fits the
// plot space, with half an inch to spare, on A4 and Letter alike.
// PostScript (output form 0): every page in one file, each page landscape,
// the plot space centred on whatever page the printer holds. Encapsulated
// PostScript (form 1): one page, its bounding box the plot space.
#include <string>
#include <vector>

#include "kit/picture.h"

namespace kit {

// Points per plot unit.
double postscriptScale(const PlotRect& units);

// Every page recorded (one blank page when none was) in one file.
std::string postscriptFile(const std::vector<Picture>& pages, const PlotRect& units);

// One page as an EPS file.
std::string epsPage(const Picture& page, const PlotRect& units);

}  // namespace kit
