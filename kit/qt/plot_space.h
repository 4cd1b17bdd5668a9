#pragma once
// The plot space of the window: units(x0, y0, x1, y1) mapped onto the whole
// client area, y up, so a pixel position gives a position in plot units.

namespace kit {

struct PlotSpace {
  double x0 = 0.0, y0 = 0.0, x1 = 4000.0, y1 = 3100.0;

  // Pixel (px, py), y down, in a client area of width x height pixels. An
  // empty area maps everything to the space's origin rather than dividing by 0.
  double plotX(double px, int width) const { return width > 0 ? x0 + (x1 - x0) * px / width : x0; }
  double plotY(double py, int height) const { return height > 0 ? y1 - (y1 - y0) * py / height : y0; }
};

}  // namespace kit
