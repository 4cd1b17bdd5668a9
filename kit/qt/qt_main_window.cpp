/*
 * Builds the main window from a style and a menu and turns window-system happenings into queued
 * events. A menu choice pushes EV_MENU with the item id, and the close box pushes EV_CLOSEREQUEST
 * and closes nothing. An event filter on the native window pushes EV_EXPOSE only when the window
 * goes from not exposed to exposed.
 */
#include "kit/qt/qt_main_window.h"

#include <QCloseEvent>
#include <QMenuBar>
#include <QStatusBar>
#include <QWindow>

#include "kit/qt/qt_event_queue.h"
#include "kit/qt/qt_menu_bar.h"
#include "kit/qt/qt_plot_widget.h"

namespace kit {

QtMainWindow::QtMainWindow(QtEventQueue& queue, const PlotRect& space, const WIN_STYLE& style,
                           const MenuBar& menu)
    : queue_(queue) {
  // The title bar and close box are always present; the other hints come only from the style's
  // flags.
  Qt::WindowFlags f = Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
  if (style.FLAGS & WF_SYSMENU) f |= Qt::WindowSystemMenuHint;
  if (style.FLAGS & WF_MINIMISE) f |= Qt::WindowMinimizeButtonHint;
  if (style.FLAGS & WF_MAXIMISE) f |= Qt::WindowMaximizeButtonHint;
  setWindowFlags(f);
  // statusBar() makes the bar on its first call; without the flag no bar is made.
  if (style.FLAGS & WF_STATUSBAR) statusBar();

  plot_ = new QtPlotWidget(queue, space, this);
  setCentralWidget(plot_);
  // Focus goes to the plot area so that key presses reach it and become key events.
  plot_->setFocus();
  menu_ = new QtMenuBar(menuBar(), menu, [this](int id) {
    WIN_MESSAGE m;
    m.VALUE1 = id;
    queue_.push(EV_MENU, m);
  });
  setWindowTitle(QString::fromStdString(style.TITLE));
}

QtMainWindow::~QtMainWindow() = default;

void QtMainWindow::closeEvent(QCloseEvent* event) {
  // Only the program ends the run; the request goes to it.
  event->ignore();
  queue_.push(EV_CLOSEREQUEST, WIN_MESSAGE{});
}

void QtMainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // The native window may exist only once shown; removing the filter first keeps a single filter
  // after repeated shows.
  if (QWindow* w = windowHandle()) {
    w->removeEventFilter(this);
    w->installEventFilter(this);
  }
}

bool QtMainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Expose && watched == windowHandle()) {
    // Only the step from hidden to visible counts; repaints the program
    // asks for arrive as update requests, never here.
    const bool now = windowHandle()->isExposed();
    // exposed_ keeps the last state, so an expose while already exposed queues nothing.
    if (now && !exposed_) queue_.push(EV_EXPOSE, WIN_MESSAGE{});
    exposed_ = now;
  }
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace kit
