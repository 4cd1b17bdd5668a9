#pragma once
// The main window's client area. It shows the picture last put into the
// window, rendered at the area's size (so it scales on resize) but never
// larger than the screen (an area beyond it is shown scaled up), and turns
// key presses, mouse clicks and resizes into queued events with the pointer
// in pixels and in plot units. Painting queues nothing, so a repaint the
// program causes never comes back to it as an event.
#include <QImage>
#include <QWidget>
#include <functional>

#include "kit/qt/plot_space.h"

namespace kit {

class QtEventQueue;

class QtPlotWidget : public QWidget {
  Q_OBJECT
 public:
  // Renders the shown picture at a size in pixels.
  using Source = std::function<QImage(const QSize&)>;

  QtPlotWidget(QtEventQueue& queue, const PlotRect& space, QWidget* parent = nullptr);

  // Shows a new picture (an empty source clears the area) and repaints.
  void show(Source source);
  void clearPicture() { show(Source{}); }
  // The area as shown now, at its own size (at most the screen's).
  QImage grabImage();
  int paintCount() const { return paints_; }
  // The size of the raster the area is shown from.
  QSize cacheSize() const { return cache_.size(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void render();
  QSize rasterSize() const;
  QtEventQueue& queue_;
  const PlotRect& space_;
  Source source_;
  QImage cache_;       // the picture at the size it was last rendered, at most the screen's
  bool stale_ = true;  // the source changed since
  int paints_ = 0;
};

}  // namespace kit
