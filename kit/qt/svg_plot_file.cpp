/*
 * Renders a page of drawing as SVG text by painting it through Qt's SVG generator into an
 * in-memory buffer, at the raster page's size.
 */
#include "kit/qt/svg_plot_file.h"

#include <QBuffer>
#include <QByteArray>
#include <QPainter>
#include <QSvgGenerator>

#include "kit/plot_files/plot_pages.h"
#include "kit/qt/picture_raster.h"
#include "kit/qt/raster_plot_page.h"

namespace kit {

std::string svgPage(const Picture& page, const PlotRect& units) {
  const QSize size = plotPageSize(units);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::WriteOnly)) return {};
  QSvgGenerator svg;
  svg.setOutputDevice(&buffer);
  svg.setSize(size);
  // The view box equals the pixel size, so one SVG unit is one pixel of the raster page.
  svg.setViewBox(QRect(QPoint(0, 0), size));
  svg.setTitle(QStringLiteral("Zelvane plot"));
  QPainter painter;
  // A buffer or painter that fails to start gives an empty string.
  if (!painter.begin(&svg)) return {};
  painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
  paintPicture(painter, page, size, usableUnits(units));
  painter.end();
  return bytes.toStdString();
}

}  // namespace kit
