/*
 * Sizes a plot page 1000 pixels across for the given units and rasters a picture onto it.
 */
#include "kit/qt/raster_plot_page.h"

#include <algorithm>
#include <cmath>

#include "kit/plot_files/plot_pages.h"
#include "kit/qt/picture_raster.h"

namespace kit {

QSize plotPageSize(const PlotRect& units) {
  const long height = std::lround(pageHeightForWidth(units, 1000.0));
  // The height is clamped to 1..10000 pixels, so an extreme page shape never gives an empty or
  // huge image.
  return QSize(1000, static_cast<int>(std::clamp(height, 1L, 10000L)));
}

QImage rasterPlotPage(const Picture& page, const PlotRect& units) {
  return rasterPicture(page, plotPageSize(units), usableUnits(units));
}

}  // namespace kit
