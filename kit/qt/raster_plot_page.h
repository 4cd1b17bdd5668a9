#pragma once
// The page of the raster plot files and of the SVG file: 1000 pixels across
// in the plot space's proportions (1000 x 775 for 4000 x 3100), painted as
// the window paints, on white.
#include <QImage>
#include <QSize>

#include "kit/picture.h"

namespace kit {

QSize plotPageSize(const PlotRect& units);

QImage rasterPlotPage(const Picture& page, const PlotRect& units);

}  // namespace kit
