#pragma once
// One offscreen QApplication for the whole test program, made on first use,
// and a fresh Qt kit per test on top of it.
#include <QApplication>
#include <memory>
#include <string>

#include "kit/qt/qt_kit.h"
#include "tests/qt/qt_when.h"

namespace kit::testing {

inline int& qtArgc() {
  static int argc = 1;
  return argc;
}

inline char** qtArgv() {
  static char name[] = "test_qt";
  static char* argv[] = {name, nullptr};
  return argv;
}

inline QApplication& qtApp() {
  if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance())) return *existing;
  // Offscreen, unless a run on a real X server (the dialog grabs) asks otherwise.
  if (qEnvironmentVariableIsEmpty("ZV_DIALOG_SHOTS")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication* app = new QApplication(qtArgc(), qtArgv());
  QApplication::setQuitOnLastWindowClosed(false);
  return *app;
}

inline std::unique_ptr<QtKit> makeQtKit() {
  qtApp();
  return std::make_unique<QtKit>(qtArgc(), qtArgv());
}

// The program's main window style (flags 39) at a place and size.
inline WIN_STYLE mainStyle(int x, int y, int width, int height, std::string title = {}) {
  WIN_STYLE s;
  s.FLAGS = 39;
  s.X = x;
  s.Y = y;
  s.WIDTH = width;
  s.HEIGHT = height;
  s.MENUID = 30001;
  s.TITLE = std::move(title);
  return s;
}

// Takes every event queued so far.
inline void drain(QtKit& qt) {
  QCoreApplication::processEvents();
  WIN_MESSAGE m;
  while (qt.events().size() > 0) qt.events().wait(m);
}

}  // namespace kit::testing
