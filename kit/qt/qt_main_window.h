#pragma once
// The program's main window: the menu bar, the plot area as its client area
// and, with the status-bar flag, a status bar. Its close box queues a close
// request for window 0 and closes nothing; the window system exposing it
// (shown, restored) queues one expose event.
#include <QMainWindow>
#include <memory>

#include "kit/menu.h"
#include "kit/qt/plot_space.h"
#include "kit/windows.h"

namespace kit {

class QtEventQueue;
class QtMenuBar;
class QtPlotWidget;

class QtMainWindow : public QMainWindow {
  Q_OBJECT
 public:
  QtMainWindow(QtEventQueue& queue, const PlotRect& space, const WIN_STYLE& style, const MenuBar& menu);
  ~QtMainWindow() override;

  QtPlotWidget& plot() { return *plot_; }
  QtMenuBar& menu() { return *menu_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  QtEventQueue& queue_;
  QtPlotWidget* plot_;
  QtMenuBar* menu_;
  bool exposed_ = false;
};

}  // namespace kit
