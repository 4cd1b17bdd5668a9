/*
 * Owns the main window and the editor windows and passes the program's window calls to them. The
 * main window's plot area is shown from source_, the renderer set by setPicture, and is redrawn
 * through refreshPicture. Editors are kept by handle in editors_, with handles counting up from
 * nextEditor_. The event queue reaches an editor through closeRequestTaken when that editor's
 * close request is taken.
 */
#include "kit/qt/qt_windows.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

#include "kit/qt/qt_editor_window.h"
#include "kit/qt/qt_event_queue.h"
#include "kit/qt/qt_main_window.h"
#include "kit/qt/qt_menu_bar.h"
#include "kit/qt/qt_plot_widget.h"

namespace kit {

namespace {

constexpr int EDITOR_WIDTH = 640, EDITOR_HEIGHT = 560;

WindowGeometry geometryOf(const QWidget& w) { return {w.width(), w.height(), w.x(), w.y()}; }

QSize screenSize() {
  const QScreen* s = QGuiApplication::primaryScreen();
  return s ? s->size() : QSize(0, 0);
}

}  // namespace

QtWindows::QtWindows(QtEventQueue& queue, const PlotRect& space) : queue_(queue), space_(space) {
  // Hooked onto the queue so that a close request for an editor handle reaches that window; an
  // unknown handle does nothing.
  queue_.closeRequestTaken = [this](int win) {
    if (QtEditorWindow* w = editor(win)) w->closeRequestTaken();
  };
}
// Unhooked so that the queue never calls into a destroyed QtWindows.
QtWindows::~QtWindows() { queue_.closeRequestTaken = nullptr; }

int QtWindows::screenWidth() { return screenSize().width(); }
int QtWindows::screenHeight() { return screenSize().height(); }

void QtWindows::openMain(const WIN_STYLE& style, const MenuBar& menu) {
  main_ = std::make_unique<QtMainWindow>(queue_, space_, style, menu);
  if (style.WIDTH > 0 && style.HEIGHT > 0) {
    main_->resize(style.WIDTH, style.HEIGHT);
  } else {
    // Left to the kit: two thirds of the screen in the plot's proportions.
    const QSize s = screenSize();
    // For example, a 1080-pixel screen gives a height of 720 and a width of 720 * 40 / 31 = 929; a
    // screen under 465 pixels high keeps the minimum of 310 by 400.
    const int h = std::max(310, s.height() * 2 / 3);
    main_->resize(h * 40 / 31, h);
  }
  // A negative X or Y leaves placement to the window system.
  if (style.X >= 0 && style.Y >= 0) main_->move(style.X, style.Y);
  // The picture is set before show, so the first paint already has it.
  refreshPicture();
  main_->show();
}

void QtWindows::setPicture(std::function<QImage(const QSize&)> source, std::function<void()> clearList) {
  source_ = std::move(source);
  clearList_ = std::move(clearList);
  refreshPicture();
}

void QtWindows::refreshPicture(bool now) {
  if (!main_) return;
  main_->plot().show(source_);
  // repaint draws at once; otherwise the paint waits for the event loop.
  if (now && main_->isVisible()) main_->plot().repaint();
}

void QtWindows::setTitle(const std::string& title) {
  if (main_) main_->setWindowTitle(QString::fromStdString(title));
}

void QtWindows::clear() {
  // The list is cleared but source_ is kept and shown again, so the area is rendered afresh from
  // it.
  if (clearList_) clearList_();
  if (main_) main_->plot().show(source_);
}

WindowGeometry QtWindows::mainGeometry() { return main_ ? geometryOf(*main_) : WindowGeometry{}; }

void QtWindows::menuEnable(int id, bool on) {
  if (main_) main_->menu().enable(id, on);
}

void QtWindows::menuCheck(int id, bool on) {
  if (main_) main_->menu().check(id, on);
}

int QtWindows::openEditor(int x, int y, int width, int height, const std::string& title, const std::string& file) {
  // Handles are never reused, even after an editor closes.
  const int handle = nextEditor_++;
  auto w = std::make_unique<QtEditorWindow>(queue_, handle, QString::fromStdString(file), held_);
  w->setWindowTitle(QString::fromStdString(title));
  w->resize(width > 0 ? width : EDITOR_WIDTH, height > 0 ? height : EDITOR_HEIGHT);
  if (x >= 0 && y >= 0) w->move(x, y);
  w->show();
  editors_[handle] = std::move(w);
  return handle;
}

QtEditorWindow* QtWindows::editor(int handle) {
  const auto it = editors_.find(handle);
  return it == editors_.end() ? nullptr : it->second.get();
}

void QtWindows::closeEditor(int handle) {
  const auto it = editors_.find(handle);
  if (it == editors_.end()) return;
  it->second->hide();
  // Qt may still hold events for it; let it go once they are delivered.
  it->second.release()->deleteLater();
  editors_.erase(it);
}

bool QtWindows::editorLetsClose(int handle) {
  QtEditorWindow* w = editor(handle);
  // An unknown handle never holds up closing.
  if (w == nullptr) return true;
  // The question stands over the text it asks about.
  if (w->isVisible()) {
    // The editor is restored and raised only when visible, so the question never shows a hidden
    // editor.
    w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
    w->raise();
  }
  return w->mayClose();
}

WindowGeometry QtWindows::editorGeometry(int handle) {
  QtEditorWindow* w = editor(handle);
  return w ? geometryOf(*w) : WindowGeometry{};
}

}  // namespace kit
