#include "kit/qt/pcx_plot_file.h"

#include <array>

#include "kit/qt/raster_plot_page.h"

namespace kit {

namespace {

void word(std::string& out, int v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}

// One plane of one row: a run of 2 to 63 equal bytes, or a byte with both
// top bits set, is a count byte (0xC0 | n) and the byte; any other byte
// stands for itself.
void encodeRun(std::string& out, const std::string& plane) {
  for (std::size_t i = 0; i < plane.size();) {
    const char b = plane[i];
    std::size_t n = 1;
    while (i + n < plane.size() && n < 63 && plane[i + n] == b) ++n;
    if (n > 1 || (static_cast<unsigned char>(b) & 0xC0) == 0xC0) out += static_cast<char>(0xC0 | n);
    out += b;
    i += n;
  }
}

}  // namespace

std::string pcxImage(const QImage& source) {
  const QImage image = source.convertToFormat(QImage::Format_RGB888);
  const int w = image.width(), h = image.height();
  if (w <= 0 || h <= 0 || w > 65535 || h > 65535) return {};
  const int bytesPerLine = w + (w % 2);  // each plane's row has an even length
  std::string out;
  out += static_cast<char>(0x0A);  // manufacturer: ZSoft
  out += static_cast<char>(5);     // version 5
  out += static_cast<char>(1);     // run-length encoding
  out += static_cast<char>(8);     // bits per pixel and plane
  word(out, 0);
  word(out, 0);
  word(out, w - 1);
  word(out, h - 1);
  word(out, 100);  // dots per inch
  word(out, 100);
  out += std::string(48, '\0');  // 16-colour palette, unused
  out += '\0';                   // reserved
  out += static_cast<char>(3);   // planes: red, green, blue
  word(out, bytesPerLine);
  word(out, 1);  // palette: colour
  word(out, w);  // screen size
  word(out, h);
  out.resize(128, '\0');
  std::array<std::string, 3> planes;
  for (int row = 0; row < h; ++row) {
    const uchar* p = image.constScanLine(row);
    for (std::string& plane : planes) plane.assign(static_cast<std::size_t>(bytesPerLine), '\0');
    for (int x = 0; x < w; ++x)
      for (std::size_t c = 0; c < 3; ++c) planes[c][static_cast<std::size_t>(x)] = static_cast<char>(p[3 * x + c]);
    for (const std::string& plane : planes) encodeRun(out, plane);
  }
  return out;
}

std::string pcxPage(const Picture& page, const PlotRect& units) { return pcxImage(rasterPlotPage(page, units)); }

}  // namespace kit
