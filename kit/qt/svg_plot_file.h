#pragma once
// The SVG plot file: pages of drawing replayed through Qt's SVG generator,
// plot units stretched over a page of the plot space's proportions on a
// white ground. SVG has no pages: the first page goes to the file named, a
// further page n to the same name with "-n" before its extension.
#include <string>
#include <vector>

#include "kit/picture.h"
#include "kit/qt/picture_raster.h"

namespace kit {

// The file of page n (1 the first).
std::string svgPageFile(const std::string& fileName, int page);

// Writes every page (at least one, blank when none was drawn). Returns a
// blank text, or why a file could not be written.
std::string writeSvgPages(const std::vector<Picture>& pages, const std::string& fileName, const PlotRect& units);

}  // namespace kit
