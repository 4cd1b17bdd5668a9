// Drawing on Qt: the window shows the picture put into it, scaled to its
// client area, draws directly when no picture is selected, clears, and its
// repaints queue no events.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "kit/qt/qt_main_window.h"
#include "kit/qt/qt_plot_widget.h"
#include "resources/menu_30001.h"
#include "tests/qt/qt_kit_app.h"

namespace kit {
namespace {

class QtDrawingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qt = testing::makeQtKit();
    qt->kit().windows->openMain(testing::mainStyle(0, 0, 400, 310), zv::MENU_30001());
    d().units(0, 0, 4000, 3100);
    testing::drain(*qt);
  }
  Drawing& d() { return *qt->kit().drawing; }
  QImage shown() { return qt->windows().main()->plot().grabImage(); }
  // Darkest grey level along row y (white 255, black 0).
  static int darkestInRow(const QImage& img, int y) {
    int least = 255;
    for (int x = 0; x < img.width(); ++x) least = std::min(least, qGray(img.pixel(x, y)));
    return least;
  }
  // A black horizontal line across the plot at height y (plot units).
  void line(double y) {
    d().colour(223);
    d().moveTo(0, y);
    d().lineTo(4000, y);
  }
  std::unique_ptr<QtKit> qt;
};

TEST_F(QtDrawingTest, APictureShowsOnlyOnceItIsPutAndThenScalesWithTheWindow) {
  const int h = d().createPicture(400, 310);
  d().selectPicture(h);
  line(3100.0 / 4);  // a quarter up from the bottom
  QImage img = shown();
  const int row = img.height() - 1 - img.height() / 4;
  EXPECT_EQ(darkestInRow(img, row), 255);  // drawn into the picture, not the window
  d().selectWindow();
  const int paints = qt->windows().main()->plot().paintCount();
  d().putPicture(h);
  // Painted before the put returns, so a copy in the middle of a long trace shows.
  EXPECT_GT(qt->windows().main()->plot().paintCount(), paints);
  d().selectPicture(h);
  img = shown();
  EXPECT_LT(darkestInRow(img, row), 128);
  EXPECT_EQ(darkestInRow(img, img.height() / 2), 255);

  qt->windows().main()->resize(700, 560);
  QCoreApplication::processEvents();
  img = shown();
  ASSERT_EQ(img.size(), qt->windows().main()->plot().size());
  EXPECT_LT(darkestInRow(img, img.height() - 1 - img.height() / 4), 128);
  EXPECT_EQ(darkestInRow(img, img.height() / 2), 255);
}

TEST_F(QtDrawingTest, PuttingAndRepaintingQueueNothing) {
  const int h = d().createPicture(400, 310);
  d().selectPicture(h);
  line(1550);
  for (int i = 0; i < 5; ++i) {
    d().selectWindow();
    d().putPicture(h);
    d().selectPicture(h);
    qt->windows().main()->plot().repaint();
    QCoreApplication::processEvents();
  }
  WIN_MESSAGE m;
  EXPECT_EQ(qt->events().peek(m), EV_NONE);
}

TEST_F(QtDrawingTest, PictureZeroDrawsIntoTheWindowAndPuttingItDoesNothing) {
  d().selectPicture(0);
  line(1550);
  QImage img = shown();
  EXPECT_LT(darkestInRow(img, img.height() / 2), 128);
  d().putPicture(0);
  img = shown();
  EXPECT_LT(darkestInRow(img, img.height() / 2), 128);
  qt->kit().windows->clear();
  img = shown();
  EXPECT_EQ(darkestInRow(img, img.height() / 2), 255);
}

TEST_F(QtDrawingTest, APictureGrabsToAPngAtTheSizeAsked) {
  const int h = d().createPicture(400, 310);
  d().selectPicture(h);
  line(1550);
  QTemporaryDir dir;
  const std::string png = dir.filePath("picture.png").toStdString();
  ASSERT_TRUE(qt->grabPicture(h, 800, 620, png));
  const QImage back(QString::fromStdString(png));
  ASSERT_EQ(back.size(), QSize(800, 620));
  EXPECT_LT(darkestInRow(back, 310), 128);
  EXPECT_FALSE(qt->grabPicture(h + 1, 800, 620, png));
}

}  // namespace
}  // namespace kit
