#pragma once
// The main window's client area. It shows the picture last put into the
// window, rendered at the area's size (so it scales on resize), and turns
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
  // The area as shown now, at its own size.
  QImage grabImage();
  int paintCount() const { return paints_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void render();
  QtEventQueue& queue_;
  const PlotRect& space_;
  Source source_;
  QImage cache_;       // the picture at the size it was last rendered
  bool stale_ = true;  // the source changed since
  int paints_ = 0;
};

}  // namespace kit
