#pragma once
// PCX plot files, which Qt does not write: the raster page
// (kit/qt/raster_plot_page.h) as a version 5 PCX of three 8-bit planes
// (24-bit colour), each plane of each row run-length encoded.
#include <string>

#include <QImage>

#include "kit/picture.h"

namespace kit {

std::string pcxPage(const Picture& page, const PlotRect& units);

// Any image as a 24-bit PCX file.
std::string pcxImage(const QImage& image);

}  // namespace kit
