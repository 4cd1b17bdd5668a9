// A traced FODO line drawn through the kit and rasterised: the picture a user
// sees after G, written to a PNG under the temporary folder for a look.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <filesystem>

#include "kit/qt/picture_raster.h"
#include "tests/support/fodo_graph.h"

namespace {

void ensureApp() {
  if (QCoreApplication::instance() != nullptr) return;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "test_qt";
  static char* argv[] = {name, nullptr};
  new QGuiApplication(argc, argv);
}

// Four FODO cells with 2 mA of protons at 0.9 MeV, starting near the cell's
// periodic ellipses (22 degrees a cell; alpha, beta from the cell's
// thick-lens matrices).
struct FodoGraph : zv::test::FodoGraph {
  FodoGraph() : zv::test::FodoGraph(4, 2.0) {
    d.BEAMI(1) = -1.005;
    d.BEAMI(2) = 0.671;
    d.BEAMI(3) = 1.305;
    d.BEAMI(4) = 0.902;
    d.EMITI(1) = d.EMITI(2) = 4.0;
    c.IWINWID = 1200;
    drawing.units(0, 0, 4000, 3100);
  }
  void trace() {
    zv::BKGND(p, 0);
    zv::FOLLOW(t, 1);
    zv::COPYPICTURE(p);
  }
};

// Pixels of a colour family inside a plot-unit box of the image.
int inked(const QImage& img, int x0, int x1, int y0, int y1, bool (*is)(QRgb)) {
  const double sx = img.width() / 4000.0, sy = img.height() / 3100.0;
  int n = 0;
  for (int y = static_cast<int>((3100 - y1) * sy); y < static_cast<int>((3100 - y0) * sy); ++y)
    for (int x = static_cast<int>(x0 * sx); x < static_cast<int>(x1 * sx); ++x) n += is(img.pixel(x, y)) ? 1 : 0;
  return n;
}
bool reddish(QRgb c) { return qRed(c) > 150 && qGreen(c) < 110 && qBlue(c) < 110; }
bool bluish(QRgb c) { return qBlue(c) > 150 && qRed(c) < 110 && qGreen(c) < 110; }

TEST(FodoPicture, EllipsesInTheirPanelsAndProfilesAlongTheLine) {
  ensureApp();
  FodoGraph g;
  g.trace();
  const QImage img = kit::rasterPicture(g.drawing.windowPicture(), QSize(1200, 930));
  const std::string path = (std::filesystem::temp_directory_path() / "zv_fodo_trace.png").string();
  ASSERT_TRUE(img.save(QString::fromStdString(path)));
  // x in red in the upper panels, y in blue in the lower ones, both columns.
  for (const int x0 : {100, 3000}) {
    EXPECT_GT(inked(img, x0, x0 + 900, 2125, 3025, reddish), 50) << x0;
    EXPECT_GT(inked(img, x0, x0 + 900, 1225, 2125, bluish), 50) << x0;
    EXPECT_EQ(inked(img, x0, x0 + 900, 2200, 2950, bluish), 0) << x0;
  }
  // The profiles: x above the axis, y below it, along the whole line.
  for (int x0 = 100; x0 < 3900; x0 += 950) {
    EXPECT_GT(inked(img, x0, x0 + 950, 640, 1175, reddish), 10) << x0;
    EXPECT_GT(inked(img, x0, x0 + 950, 75, 610, bluish), 5) << x0;
  }
}

}  // namespace
