#include "kit/qt/picture_raster.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "kit/picture_colours.h"

namespace kit {

namespace {

struct Mapper {
  double sx, sy, ox, oy;
  QPointF at(double x, double y) const { return {ox + (x) * sx, oy - (y) * sy}; }
};

Mapper mapperFor(const QSize& size, const PlotRect& u) {
  const double w = u.x1 - u.x0, h = u.y1 - u.y0;
  const double sx = w != 0.0 ? size.width() / w : 0.0;
  const double sy = h != 0.0 ? size.height() / h : 0.0;
  return {sx, sy, -u.x0 * sx, size.height() + u.y0 * sy};
}

// A monospaced font whose glyphs fit a cell of cw x ch pixels: its advance
// and its ascent plus descent no larger than the cell.
QFont cellFont(double cw, double ch) {
  QFont f(QStringLiteral("DejaVu Sans Mono"));
  f.setStyleHint(QFont::Monospace);
  f.setHintingPreference(QFont::PreferNoHinting);
  double px = std::max(1.0, ch);
  for (int i = 0; i < 40; ++i) {
    f.setPixelSize(std::max(1, static_cast<int>(px)));
    const QFontMetricsF m(f);
    if (m.horizontalAdvance(QLatin1Char('M')) <= cw && m.ascent() + m.descent() <= ch) break;
    px *= 0.9;
  }
  return f;
}

// The fonts of one painting, by cell size: most texts share one size.
using FontCache = std::map<std::pair<double, double>, QFont>;

void drawText(QPainter& painter, const Mapper& m, const PictureOp& op, FontCache& fonts) {
  const double cw = cellWidth(op.charWidth) * m.sx, ch = cellHeight(op.charHeight) * m.sy;
  if (cw < 1.0 || ch < 1.0) return;  // too small to show anything
  auto it = fonts.find({cw, ch});
  if (it == fonts.end()) it = fonts.emplace(std::pair{cw, ch}, cellFont(cw, ch)).first;
  const QFont& f = it->second;
  painter.setFont(f);
  const QFontMetricsF fm(f);
  const int n = static_cast<int>(op.text.size());
  const QPointF start = m.at(textStart(op.x0, n, op.charWidth, op.justify), op.y0);
  // The glyph sits centred in its cell; the baseline is the text's y, moved
  // up by the descent so that descenders stay inside the cell.
  const double baseline = start.y() - fm.descent();
  for (int i = 0; i < n; ++i) {
    const char c = op.text[static_cast<std::size_t>(i)];
    if (c == ' ') continue;  // transparent: blanks wipe nothing
    const QString s = QString::fromLatin1(&c, 1);
    const double adv = fm.horizontalAdvance(s);
    painter.drawText(QPointF(start.x() + i * cw + (cw - adv) / 2.0, baseline), s);
  }
}

void drawMarker(QPainter& painter, const Mapper& m, const PictureOp& op) {
  // A small cross sized from the character size, at least one pixel.
  const QPointF c = m.at(op.x0, op.y0);
  const double r = std::max(1.0, cellWidth(op.charWidth) * m.sx / 2.0);
  painter.drawLine(QPointF(c.x() - r, c.y() - r), QPointF(c.x() + r, c.y() + r));
  painter.drawLine(QPointF(c.x() - r, c.y() + r), QPointF(c.x() + r, c.y() - r));
}

}  // namespace

QColor kitColour(int n) {
  const Rgb c = colourRgb(n);
  return QColor(c.r, c.g, c.b);
}

void paintPicture(QPainter& painter, const Picture& picture, const QSize& size, const PlotRect& units) {
  const Mapper m = mapperFor(size, units);
  FontCache fonts;
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  for (const PictureOp& op : picture.ops) {
    const QColor col = kitColour(op.colour);
    QPen pen(col);
    pen.setWidthF(std::max(1.0, size.width() / 1200.0));
    painter.setPen(pen);
    switch (op.kind) {
      case PictureOp::Kind::Line:
        painter.drawLine(m.at(op.x0, op.y0), m.at(op.x1, op.y1));
        break;
      case PictureOp::Kind::Point: {
        const QPointF p = m.at(op.x0, op.y0);
        painter.fillRect(QRectF(std::floor(p.x()), std::floor(p.y()), 1.0, 1.0), col);
        break;
      }
      case PictureOp::Kind::Marker:
        drawMarker(painter, m, op);
        break;
      case PictureOp::Kind::Text:
        drawText(painter, m, op, fonts);
        break;
    }
  }
}

QImage rasterPicture(const Picture& picture, const QSize& size, const PlotRect& units) {
  if (size.width() <= 0 || size.height() <= 0) return {};
  QImage img(size, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter painter(&img);
  paintPicture(painter, picture, size, units);
  return img;
}

}  // namespace kit
