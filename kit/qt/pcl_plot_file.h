#pragma once
// PCL plot files for HP LaserJet and compatible printers: PCL 5 raster
// graphics at 100 dots per inch, landscape, every page in one file. Each
// page is the raster page (kit/qt/raster_plot_page.h) in black and white:
// a pixel with more than about a third of ink prints.
#include <string>
#include <vector>

#include <QImage>

#include "kit/picture.h"

namespace kit {

// Every page recorded (one blank page when none was).
std::string pclFile(const std::vector<Picture>& pages, const PlotRect& units);

// Whether a pixel of the raster page prints black.
bool pclPrints(QRgb pixel);

}  // namespace kit
