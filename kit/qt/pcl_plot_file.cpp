#include "kit/qt/pcl_plot_file.h"

#include "kit/plot_files/plot_pages.h"
#include "kit/qt/raster_plot_page.h"

namespace kit {

namespace {

const std::string ESC = "\x1b";

// One page: resolution, width, start at the left edge, one transfer of
// uncompressed bytes per row (the leftmost pixel in the top bit), end.
void rasterPage(std::string& out, const QImage& image) {
  const int w = image.width(), h = image.height();
  const int rowBytes = (w + 7) / 8;
  out += ESC + "*t100R" + ESC + "*r" + std::to_string(w) + "S" + ESC + "*r" + std::to_string(h) + "T" + ESC +
         "*b0M" + ESC + "*r0A";
  std::string row;
  for (int y = 0; y < h; ++y) {
    row.assign(static_cast<std::size_t>(rowBytes), '\0');
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < w; ++x)
      if (pclPrints(line[x])) row[static_cast<std::size_t>(x / 8)] |= static_cast<char>(0x80 >> (x % 8));
    out += ESC + "*b" + std::to_string(rowBytes) + "W" + row;
  }
  out += ESC + "*rB\f";
}

}  // namespace

// A line one pixel wide that falls between two pixels paints each half
// dark: both print.
bool pclPrints(QRgb pixel) { return qGray(pixel) < 160; }

std::string pclFile(const std::vector<Picture>& recorded, const PlotRect& units) {
  std::string out = ESC + "E" + ESC + "&l1O";  // reset, landscape
  for (const Picture& page : pagesToWrite(recorded))
    rasterPage(out, rasterPlotPage(page, units).convertToFormat(QImage::Format_RGB32));
  return out + ESC + "E";
}

}  // namespace kit
