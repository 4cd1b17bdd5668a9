#pragma once
// The SVG plot file: a page of drawing replayed through Qt's SVG generator,
// plot units stretched over the raster page's size (1000 pixels across in
// the plot space's proportions) on a white ground.
#include <string>

#include "kit/picture.h"

namespace kit {

// Blank when the page cannot be encoded.
std::string svgPage(const Picture& page, const PlotRect& units);

}  // namespace kit
