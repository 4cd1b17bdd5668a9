/*
 * Checks the drawing primitives against the scripted kit's record: grid lines over a panel box,
 * centred rectangles, element boxes placed by the line scale, points and markers, and how ERACE
 * manages the picture that later drawing goes to. Each test reads the fresh record back as
 * segments or raw lines.
 */
#include "plot/primitives.h"

#include "tests/plot/plot_fixture.h"

namespace zv::test {
namespace {

struct GridCase {
  int nx, ny;
  std::vector<double> xs, ys;  // vertical lines at x, horizontal at y
};

class Grid : public PlotTest, public ::testing::WithParamInterface<GridCase> {};

// The panel box is IXY: 100 to 1000 in x, 2125 to 3025 in y. Each line spans the whole box at its
// position plus 0.5, while its ends are not shifted.
TEST_P(Grid, LinesOverThePanelBoxShiftedByHalfAUnit) {
  const GridCase& g = GetParam();
  d.IXY(1) = 100;
  d.IXY(2) = 1000;
  d.IXY(3) = 2125;
  d.IXY(4) = 3025;
  DGRID(p, g.nx, g.ny);
  std::vector<double> xs, ys;
  for (const Segment& s : segments()) {
    // Equal x ends mark a vertical line; every other segment counts as horizontal and is keyed by
    // its y.
    if (s.x0 == s.x1) {
      EXPECT_EQ(s.y0, 2125);
      EXPECT_EQ(s.y1, 3025);
      xs.push_back(s.x0);
    } else {
      EXPECT_EQ(s.x0, 100);
      EXPECT_EQ(s.x1, 1000);
      ys.push_back(s.y0);
    }
  }
  EXPECT_EQ(xs, g.xs);
  EXPECT_EQ(ys, g.ys);
}

// Two divisions of the 900-unit width give 100.5, 550.5 and 1000.5. 201 divisions leave only the
// two edges, and a zero or negative count draws none.
INSTANTIATE_TEST_SUITE_P(Cases, Grid,
                         ::testing::Values(GridCase{2, 2, {100.5, 550.5, 1000.5}, {2125.5, 2575.5, 3025.5}},
                                           GridCase{201, 0, {100.5, 1000.5}, {}}, GridCase{0, 0, {}, {}},
                                           GridCase{-3, 1, {}, {2125.5, 3025.5}},
                                           GridCase{3, 0, {100.5, 400.5, 700.5, 1000.5}, {}}));

// Half of 301 truncates to 150, so the corners are 500 ± 150 and 625 ± 100; the last line returns
// to the first corner.
TEST_F(PlotTest, BoxIsClosedAndCentredWithTruncatedHalves) {
  BOX(p, 500, 625, 301, 200);
  const std::vector<std::string> want{"colour 223", "move 350 525", "line 650 525",
                                      "line 650 725", "line 350 725", "line 350 525"};
  EXPECT_EQ(k.record.lines(), want);
}

TEST_F(PlotTest, ElementBoxWithEndsExchangedIsTheSameRectangle) {
  d.XCON = 2.0;
  d.IXL = 100;
  d.IYM = 625;
  CBOX(p, 100.0, 250.0);
  const auto a = segments();
  k.record.clear();
  CBOX(p, 250.0, 100.0);
  const auto b = segments();
  ASSERT_EQ(a.size(), 4u);
  ASSERT_EQ(b.size(), 4u);
  auto span = [](const std::vector<Segment>& s) {
    double lo = 1e9, hi = -1e9;
    for (const Segment& g : s) lo = std::min({lo, g.x0, g.x1}), hi = std::max({hi, g.x0, g.x1});
    return std::pair{lo, hi};
  };
  EXPECT_EQ(span(a), (std::pair{300.0, 600.0}));  // centre 350 + 100, width 300
  EXPECT_EQ(span(b), span(a));
}

// Any infinite or NaN XCON must still give finite x coordinates within the int range.
TEST_F(PlotTest, InfiniteOrNaNScalesAreClampedNotUndefined) {
  d.IXL = 100;
  d.IYM = 625;
  d.XCON = std::numeric_limits<double>::infinity();
  CBOX(p, 0.0, 1.0);
  d.XCON = std::nan("");
  CBOX(p, 0.0, 1.0);
  for (const Segment& s : segments()) {
    EXPECT_TRUE(std::isfinite(s.x0) && std::isfinite(s.x1));
    EXPECT_LE(std::abs(s.x0), 2147483648.0);
  }
}

// The charsize is sent only before the first hard-copy marker and is kept in SIZELAST.
TEST_F(PlotTest, PointIsAPixelOnScreenAndAMarkerInHardCopySizedOnce) {
  POINT(p, 10, 20);
  c.HARDCOPY = true;
  POINT(p, 30, 40);
  POINT(p, 50, 60);
  const std::vector<std::string> want{"point 10 20", "charsize 0.1 0.1", "marker 30 40 14", "marker 50 60 14"};
  EXPECT_EQ(k.record.lines(), want);
  EXPECT_EQ(d.SIZELAST, 0.1);
}

TEST_F(PlotTest, EraceMakesOnePictureWhileTheWindowKeepsItsSize) {
  // Before the first ERACE there is no picture: copying picture 0 does
  // nothing and drawing goes to the window.
  k.drawing.putPicture(c.IHANDLE);
  k.drawing.point(1, 1);
  EXPECT_EQ(k.drawing.windowPicture().ops.size(), 1u);

  // With the window unchanged, the second ERACE reuses picture 1, and IW takes the window's width
  // of 800.
  ERACE(p);
  ERACE(p);
  EXPECT_EQ(k.record.starting("picture create").size(), 1u);
  EXPECT_EQ(c.IHANDLE, 1);
  EXPECT_EQ(c.IW, 800);
  k.drawing.point(2, 2);
  EXPECT_EQ(k.drawing.picture(1)->ops.size(), 1u);

  // A new window width makes ERACE destroy the old picture and start an empty one under the next
  // handle.
  windows.width = 1024;
  ERACE(p);
  EXPECT_EQ(k.record.starting("picture destroy 1").size(), 1u);
  EXPECT_EQ(c.IHANDLE, 2);
  EXPECT_TRUE(k.drawing.picture(2)->ops.empty());
  EXPECT_EQ(k.drawing.picture(2)->width, 1024);
}

// A zero-sized window still gets a picture, which is kept and cleared until the window has a size
// again.
TEST_F(PlotTest, EraceOnAMinimisedWindowKeepsAUsablePicture) {
  windows.width = windows.height = 0;
  ERACE(p);  // no picture yet: one is made all the same
  ASSERT_NE(c.IHANDLE, 0);
  k.drawing.point(1, 1);
  EXPECT_EQ(k.drawing.picture(c.IHANDLE)->ops.size(), 1u);
  const int first = c.IHANDLE;
  ERACE(p);  // still minimised: the picture stays, cleared
  EXPECT_EQ(c.IHANDLE, first);
  EXPECT_TRUE(k.drawing.picture(first)->ops.empty());
  windows.width = 800;
  windows.height = 620;
  ERACE(p);  // restored: a picture of the window's size
  EXPECT_EQ(k.drawing.picture(c.IHANDLE)->width, 800);
}

}  // namespace
}  // namespace zv::test
