/*
 * Paints the plot area from a cached image. render() refills the cache from the current source
 * only when the source changed or the wanted size differs from the cache's. The wanted size is the
 * widget's size clamped to the screen, and the cache is stretched when the widget is larger. Key
 * presses with a code, mouse presses and resizes become queued events; keys without a code go on
 * to QWidget.
 */
#include "kit/qt/qt_plot_widget.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>

#include "kit/qt/qt_event_queue.h"
#include "kit/qt/qt_key_codes.h"

namespace kit {

namespace {
// The window's ground before any picture is shown.
const QColor GROUND(Qt::white);
}  // namespace

QtPlotWidget::QtPlotWidget(QtEventQueue& queue, const PlotRect& space, QWidget* parent)
    : QWidget(parent), queue_(queue), space_(space) {
  setFocusPolicy(Qt::StrongFocus);
  // Every pixel is drawn from the cache, so Qt need not clear the area first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMinimumSize(40, 31);
}

void QtPlotWidget::show(Source source) {
  source_ = std::move(source);
  stale_ = true;
  update();
}

QSize QtPlotWidget::rasterSize() const {
  // A window far beyond the screen would otherwise ask for an image of
  // gigabytes (32767 x 32767 pixels are 4 GB).
  const QScreen* s = screen();
  // Without a valid screen the bound is 4096 x 4096.
  const QSize limit = s != nullptr && s->size().isValid() ? s->size() : QSize(4096, 4096);
  return size().boundedTo(limit);
}

void QtPlotWidget::render() {
  const QSize target = rasterSize();
  // For example, a 900 x 700 area keeps its cache across repaints until the source or the size
  // changes.
  if (!stale_ && cache_.size() == target) return;
  if (source_ && target.width() > 0 && target.height() > 0) {
    cache_ = source_(target);
  } else {
    // No source, or a size with no pixels, gives a plain white image of that size.
    cache_ = QImage(target, QImage::Format_RGB32);
    cache_.fill(GROUND);
  }
  stale_ = false;
}

QImage QtPlotWidget::grabImage() {
  render();
  return cache_;
}

void QtPlotWidget::paintEvent(QPaintEvent*) {
  ++paints_;
  render();
  QPainter p(this);
  // The cache is drawn 1:1 when the sizes match, and otherwise scaled into the whole area, as when
  // the area is larger than the screen.
  if (cache_.size() == size()) p.drawImage(QPoint(0, 0), cache_);
  else p.drawImage(rect(), cache_);
}

void QtPlotWidget::keyPressEvent(QKeyEvent* event) {
  const int code = keyCodeFor(event->key(), event->text());
  if (code == 0) {
    QWidget::keyPressEvent(event);
    return;
  }
  WIN_MESSAGE m;
  m.VALUE1 = code;
  // A key event carries no pointer position, so the cursor is read at the time of the press.
  const QPoint at = mapFromGlobal(QCursor::pos());
  m.X = at.x();
  m.Y = at.y();
  m.GX = plotX(space_, at.x(), width());
  m.GY = plotY(space_, at.y(), height());
  queue_.push(EV_KEY, m);
}

void QtPlotWidget::mousePressEvent(QMouseEvent* event) {
  WIN_MESSAGE m;
  // Right is 2, middle is 3, and every other button is 1.
  m.VALUE1 = event->button() == Qt::RightButton ? 2 : event->button() == Qt::MiddleButton ? 3 : 1;
  const QPointF at = event->position();
  m.X = static_cast<int>(at.x());
  m.Y = static_cast<int>(at.y());
  m.GX = plotX(space_, at.x(), width());
  m.GY = plotY(space_, at.y(), height());
  queue_.push(EV_MOUSEDOWN, m);
}

void QtPlotWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  WIN_MESSAGE m;
  m.VALUE1 = event->size().width();
  m.VALUE2 = event->size().height();
  // VALUE1 and VALUE2 carry the new width and height in pixels.
  queue_.push(EV_RESIZE, m);
}

}  // namespace kit
