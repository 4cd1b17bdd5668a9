/*
 * Rasters the page, converts it to 24-bit RGB and has Qt encode it into memory; any failure
 * returns an empty string.
 */
#include "kit/qt/image_plot_file.h"

#include <QBuffer>
#include <QByteArray>

#include "kit/qt/raster_plot_page.h"

namespace kit {

std::string imagePage(const Picture& page, const PlotRect& units, const char* format) {
  const QImage image = rasterPlotPage(page, units).convertToFormat(QImage::Format_RGB888);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, format)) return {};
  return bytes.toStdString();
}

}  // namespace kit
