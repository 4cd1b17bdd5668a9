#pragma once
// Pixel positions in the window's client area as plot units: the plot space
// units(x0, y0, x1, y1) stretched over the whole area, y up.
#include "kit/qt/picture_raster.h"

namespace kit {

// Pixel (px, py), y down, in an area of width x height pixels. An empty
// area maps everything to the space's origin rather than dividing by 0.
inline double plotX(const PlotRect& u, double px, int width) {
  return width > 0 ? u.x0 + (u.x1 - u.x0) * px / width : u.x0;
}
inline double plotY(const PlotRect& u, double py, int height) {
  return height > 0 ? u.y1 - (u.y1 - u.y0) * py / height : u.y0;
}

}  // namespace kit
