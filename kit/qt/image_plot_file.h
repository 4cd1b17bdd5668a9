#pragma once
// BMP and PNG plot files: the raster page (kit/qt/raster_plot_page.h) in
// Qt's own encoders, 24-bit colour.
#include <string>

#include "kit/picture.h"

namespace kit {

// `format` "BMP" or "PNG"; blank when the image cannot be encoded.
std::string imagePage(const Picture& page, const PlotRect& units, const char* format);

}  // namespace kit
