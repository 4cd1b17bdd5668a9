#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>

#include "kit/qt/picture_raster.h"

namespace {

void ensureApp() {
  if (QCoreApplication::instance() != nullptr) return;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "test_qt";
  static char* argv[] = {name, nullptr};
  new QGuiApplication(argc, argv);  // lives for the whole test run
}

bool dark(QRgb c) { return qGray(c) < 160; }

// Dark pixels inside and outside a pixel rectangle.
struct Ink {
  int inside = 0, outside = 0;
};
Ink inkAround(const QImage& img, const QRect& r) {
  Ink k;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (dark(img.pixel(x, y))) (r.contains(x, y) ? k.inside : k.outside)++;
  return k;
}

kit::PictureOp text(double x, double y, const std::string& s, double size = 0.5) {
  kit::PictureOp op;
  op.kind = kit::PictureOp::Kind::Text;
  op.x0 = x;
  op.y0 = y;
  op.text = s;
  op.colour = 223;
  op.charWidth = op.charHeight = size;
  return op;
}

TEST(PictureRaster, GlyphsStayInsideTheirCellsAtEverySize) {
  ensureApp();
  // Characters with ascenders, descenders and full width.
  for (const QSize size : {QSize(800, 620), QSize(1600, 1240), QSize(400, 310), QSize(1000, 500)}) {
    kit::Picture p;
    p.ops.push_back(text(1000, 1500, "Mgjy|W"));
    const QImage img = kit::rasterPicture(p, size);
    const double sx = size.width() / 4000.0, sy = size.height() / 3100.0;
    // The cells: 6 x 30 units wide from x 1000, 50 units high from y 1500 up.
    const QRect cells(QPoint(static_cast<int>(std::floor(1000 * sx)), static_cast<int>(std::floor((3100 - 1550) * sy))),
                      QPoint(static_cast<int>(std::ceil(1180 * sx)), static_cast<int>(std::ceil((3100 - 1500) * sy))));
    const Ink k = inkAround(img, cells);
    EXPECT_GT(k.inside, 0) << size.width();
    EXPECT_EQ(k.outside, 0) << size.width();
  }
}

TEST(PictureRaster, EveryCharacterOfAMonospacedTextHasItsOwnCell) {
  ensureApp();
  kit::Picture p;
  p.ops.push_back(text(0, 1500, "I I I"));  // blanks between: every other cell empty
  const QImage img = kit::rasterPicture(p, QSize(4000, 3100));  // one pixel a unit
  for (int cell = 0; cell < 5; ++cell) {
    const Ink k = inkAround(img, QRect(cell * 30, 3100 - 1550, 30, 50));
    if (cell % 2 == 0) {
      EXPECT_GT(k.inside, 0) << cell;
    } else {
      EXPECT_EQ(k.inside, 0) << cell;
    }
  }
}

TEST(PictureRaster, LinesMapPlotUnitsYUpOntoTheImage) {
  ensureApp();
  kit::Picture p;
  kit::PictureOp l;
  l.kind = kit::PictureOp::Kind::Line;
  l.x0 = 0;
  l.y0 = 2995;
  l.x1 = 4000;
  l.y1 = 2995;  // near the top, through the middle of pixel row 10
  l.colour = 159;
  p.ops.push_back(l);
  const QImage img = kit::rasterPicture(p, QSize(400, 310));
  const QRgb near = img.pixel(200, 10);
  EXPECT_GT(qRed(near), 150);
  EXPECT_LT(qGreen(near), 100);
  EXPECT_EQ(img.pixel(200, 300), qRgb(255, 255, 255));
  EXPECT_TRUE(kit::rasterPicture(p, QSize(0, 0)).isNull());
}

TEST(PictureRaster, ThePlotColoursStayDistinct) {
  // Colour indices 1, 2, 3, 5, 6 and 9 of the graph.
  const int used[] = {223, 159, 31, 64, 192, 129};
  for (int a : used)
    for (int b : used)
      if (a != b) {
        EXPECT_NE(kit::kitColour(a).rgb(), kit::kitColour(b).rgb()) << a << " " << b;
      }
}

}  // namespace
