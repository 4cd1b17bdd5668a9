#include "kit/qt/svg_plot_file.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QSvgGenerator>
#include <cmath>

namespace kit {

namespace {

// A page 1000 pixels wide in the proportions of the plot space.
QSize pageSize(const PlotRect& u) {
  const double w = std::fabs(u.x1 - u.x0), h = std::fabs(u.y1 - u.y0);
  const int height = w > 0.0 && h > 0.0 ? static_cast<int>(std::lround(1000.0 * h / w)) : 775;
  return QSize(1000, std::clamp(height, 1, 10000));
}

std::string writePage(const Picture& page, const std::string& file, const PlotRect& units) {
  {
    // The generator reports no failure of its own: open the file first.
    QFile probe(QString::fromStdString(file));
    if (!probe.open(QIODevice::WriteOnly)) return "The plot file " + file + " cannot be written: " + probe.errorString().toStdString();
  }
  const QSize size = pageSize(units);
  QSvgGenerator svg;
  svg.setFileName(QString::fromStdString(file));
  svg.setSize(size);
  svg.setViewBox(QRect(QPoint(0, 0), size));
  svg.setTitle(QStringLiteral("Zelvane plot"));
  QPainter painter;
  if (!painter.begin(&svg)) return "The plot file " + file + " cannot be written.";
  painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
  paintPicture(painter, page, size, units);
  painter.end();
  return {};
}

}  // namespace

std::string svgPageFile(const std::string& fileName, int page) {
  if (page <= 1) return fileName;
  const QFileInfo f(QString::fromStdString(fileName));
  const QString suffix = f.suffix();
  QString base = QString::fromStdString(fileName);
  if (!suffix.isEmpty()) base.chop(suffix.size() + 1);
  const QString name = base + QStringLiteral("-%1").arg(page) + (suffix.isEmpty() ? QString() : "." + suffix);
  return name.toStdString();
}

std::string writeSvgPages(const std::vector<Picture>& pages, const std::string& fileName, const PlotRect& units) {
  if (pages.empty()) return writePage(Picture{}, fileName, units);
  for (std::size_t i = 0; i < pages.size(); ++i) {
    const std::string why = writePage(pages[i], svgPageFile(fileName, static_cast<int>(i) + 1), units);
    if (!why.empty()) return why;
  }
  return {};
}

}  // namespace kit
