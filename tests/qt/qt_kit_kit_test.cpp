// The Qt kit as a whole: the groups it hands out, the mix with a scripted
// kit for script mode, and the grab of the window to a PNG file.
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include "kit/qt/qt_main_window.h"
#include "kit/qt/qt_plot_widget.h"
#include "kit/scripted/scripted_kit.h"
#include "resources/menu_30001.h"
#include "tests/qt/qt_kit_app.h"

namespace kit {
namespace {

// Every group the kit hands out must be non-null. The os group reports no arguments, names the
// program at index 0, and gives an empty string for an index past the end.
TEST(QtKitWhole, HandsOutEveryGroupItHas) {
  auto qt = testing::makeQtKit();
  Kit& k = qt->kit();
  EXPECT_NE(k.boxes, nullptr);
  EXPECT_NE(k.process, nullptr);
  EXPECT_NE(k.events, nullptr);
  EXPECT_NE(k.os, nullptr);
  EXPECT_NE(k.files, nullptr);
  EXPECT_NE(k.windows, nullptr);
  EXPECT_EQ(k.os->argumentCount(), 0);
  EXPECT_EQ(k.os->argument(0), "test_qt");
  EXPECT_EQ(k.os->argument(5), "");
  // Variables are read from the live process environment, so setting and unsetting here changes
  // what variable returns; an unset name gives nullopt.
  qputenv("ZV_TEST_VARIABLE", "here");
  EXPECT_EQ(k.os->variable("ZV_TEST_VARIABLE"), "here");
  qunsetenv("ZV_TEST_VARIABLE");
  EXPECT_EQ(k.os->variable("ZV_TEST_VARIABLE"), std::nullopt);
  // now reads the real clock, so only ranges are checked: a year from 2024 on and a month from 1
  // to 12.
  const ClockTime t = k.os->now();
  EXPECT_GE(t.year, 2024);
  EXPECT_TRUE(t.month >= 1 && t.month <= 12);
}

TEST(QtKitWhole, ScriptModeTakesEventsAndAnswersFromTheScriptAndShowsWithQt) {
  auto qt = testing::makeQtKit();
  ScriptedKit scripted("key g 2000 1550\nbox 0\n");
  // The mixed kit takes events, boxes and files from the scripted kit and windows and os from Qt.
  Kit mixed = qt->withScripted(scripted.kit());
  EXPECT_EQ(mixed.events, scripted.kit().events);
  EXPECT_EQ(mixed.boxes, scripted.kit().boxes);
  EXPECT_EQ(mixed.windows, qt->kit().windows);
  EXPECT_EQ(mixed.os, qt->kit().os);
  EXPECT_EQ(mixed.files, scripted.kit().files);  // file dialogs are answered from the script

  // The script's first line comes back as EV_KEY with VALUE1 'g'; its second line, box 0, makes
  // the message box give 0.
  mixed.windows->openMain(WIN_STYLE{}, zv::MENU_30001());
  WIN_MESSAGE m;
  ASSERT_EQ(mixed.events->wait(m), EV_KEY);
  EXPECT_EQ(m.VALUE1, 'g');
  EXPECT_EQ(mixed.boxes->messageBox(BoxButtons::OkCancel, BoxIcon::Exclamation, 1, "x", "t"), 0);
  EXPECT_NE(qt->windows().main(), nullptr);
}

TEST(QtKitWhole, GrabWritesTheWindowAsShownToAPng) {
  auto qt = testing::makeQtKit();
  QTemporaryDir dir;
  const std::string png = dir.filePath("shot.png").toStdString();
  // With no main window opened yet, grabWindow returns false.
  EXPECT_FALSE(qt->grabWindow(png));  // no window yet
  WIN_STYLE s;
  s.WIDTH = 400;
  s.HEIGHT = 310;
  qt->kit().windows->openMain(s, zv::MENU_30001());
  QtPlotWidget& plot = qt->windows().main()->plot();
  // The plot shows a blue picture made at its own size, so the grabbed file must match plot.size
  // and be qRgb(0, 0, 255) at its centre.
  plot.show([](const QSize& size) {
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::blue);
    return img;
  });
  ASSERT_TRUE(qt->grabWindow(png));
  const QImage back(QString::fromStdString(png));
  ASSERT_FALSE(back.isNull());
  EXPECT_EQ(back.size(), plot.size());
  EXPECT_EQ(back.pixel(back.width() / 2, back.height() / 2), qRgb(0, 0, 255));
  // Writing into a folder that does not exist makes grabWindow return false.
  EXPECT_FALSE(qt->grabWindow(dir.filePath("missing/shot.png").toStdString()));
}

}  // namespace
}  // namespace kit
