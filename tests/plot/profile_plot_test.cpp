#include "plot/profile_plot.h"

#include <array>

#include "tests/plot/plot_fixture.h"
#include "tests/support/fodo_graph.h"

namespace zv::test {
namespace {

// A profile panel as the frame leaves it for YM = 25: YCON = 22 units per mm,
// 1 unit per mm along the line from x 100, the axis at 625.
class Profile : public PlotTest {
 protected:
  Profile() {
    d.YM = 25.0;
    d.YCON = 22.0;
    d.XCON = 1.0;
    d.IXL = 100;
    d.IYM = 625;
    d.IYPH = 550;
    d.NP1 = 1;
    d.NP2 = 5;
    d.IDASH = 1;
    d.IX_PCOM(1) = 100;
    d.IYX_PCOM(1) = d.IYY_PCOM(1) = 625;
  }
  // One step of length dl in element nel with half-widths x, y [mm].
  void step(int nel, double dl, double x, double y) {
    d.NEL = nel;
    d.PDIS += dl;
    d.SIG(1, 1) = x * x;
    d.SIG(3, 3) = y * y;
    d.SIG(5, 5) = 1.0;
    PLTPRO_DRAW(p);
  }
};

TEST_F(Profile, XEverySteppedYOnEveryOtherDrawnStepAcrossElements) {
  step(1, 10, 2.0, 1.0);
  step(1, 10, 2.0, 1.0);
  step(2, 10, 3.0, 1.5);  // the dash phase runs on into the next element
  const auto s = segments();
  // x: 3 segments in index 2; y: steps 1 and 3 in index 3.
  ASSERT_EQ(s.size(), 5u);
  EXPECT_EQ(s[0].colour, 159);
  EXPECT_EQ(s[0].x0, 100);
  EXPECT_EQ(s[0].x1, 110);
  EXPECT_EQ(s[0].y1, 625 + 44);  // 2 mm above the axis
  EXPECT_EQ(s[1].colour, 31);
  EXPECT_EQ(s[1].y1, 625 - 22);  // 1 mm below it
  EXPECT_EQ(s[2].colour, 159);  // step 2: x only
  EXPECT_EQ(s[3].colour, 159);
  EXPECT_EQ(s[3].y1, 625 + 66);
  EXPECT_EQ(s[4].colour, 31);
  EXPECT_EQ(s[4].x0, 120);
  EXPECT_EQ(s[4].y0, 625 - 22);
  EXPECT_EQ(s[4].y1, 625 - 33);
  EXPECT_EQ(d.IDASH, -1);
}

TEST_F(Profile, StepsWithinOnePlotUnitMergeIntoOneDashOfEachCurve) {
  // 1 unit a mm along the line, 22 a mm across. Steps inside one unit of x
  // become one vertical segment per curve over all the values they reach
  // (the pen's point before them included); such a run is one dash of the
  // y curve, drawn or not as the dash phase stands.
  struct Step {
    double dl, x, y;
  };
  for (const Step& s : {Step{0.25, 1.0, 1.0}, Step{0.25, 3.0, 2.0}, Step{0.25, 2.0, 0.5},  // run at 100: y drawn
                        Step{0.5, 2.0, 1.0},                                               // to 101: no y
                        Step{1.0, 1.0, 2.0},                                               // to 102: y
                        Step{0.25, 3.0, 1.5}, Step{0.25, 0.5, 0.5},                        // run at 102: no y
                        Step{1.0, 1.0, 1.0}})                                              // to 103: y
    step(1, s.dl, s.x, s.y);
  const int X = 159, Y = 31;
  const std::vector<std::array<int, 5>> want{
      {100, 625, 100, 691, X},  // x over 625 (the start), 647, 691, 669
      {100, 581, 100, 625, Y},  // y over 625, 603, 581, 614
      {100, 669, 101, 669, X},
      {101, 669, 102, 647, X},
      {101, 603, 102, 581, Y},
      {102, 636, 102, 691, X},  // x over 647, 691, 636; the y dash is off
      {102, 636, 103, 647, X},
      {102, 614, 103, 603, Y}};
  std::vector<std::array<int, 5>> got;
  for (const Segment& g : segments()) {
    std::array<int, 5> e{static_cast<int>(g.x0), static_cast<int>(g.y0), static_cast<int>(g.x1), static_cast<int>(g.y1), g.colour};
    if (e[0] == e[2] && e[1] > e[3]) std::swap(e[1], e[3]);  // a vertical run, from its low end
    got.push_back(e);
  }
  EXPECT_EQ(got, want);
}

TEST_F(Profile, ASkippedStepKeepsThePenSoTheNextSegmentBridgesIt) {
  step(1, 10, 2.0, 1.0);
  d.NEL = 1;
  d.PDIS += 10;
  d.SIG(1, 1) = -1.0;  // a beam with no meaning in this step
  PLTPRO_DRAW(p);
  EXPECT_EQ(d.IX_PCOM(1), 110);
  step(1, 10, 2.0, 1.0);
  const auto s = segments();
  ASSERT_EQ(s.size(), 3u);
  EXPECT_EQ(s[2].x0, 110);  // from the last drawn point over the skipped step
  EXPECT_EQ(s[2].x1, 130);
  d.SIG(1, 1) = std::nan("");
  PLTPRO_DRAW(p);
  EXPECT_EQ(segments().size(), 3u);
}

TEST_F(Profile, StepsOutsideTheRangeMoveThePenButDrawAndDashNothing) {
  step(7, 10, 2.0, 1.0);
  EXPECT_TRUE(segments().empty());
  EXPECT_EQ(d.IDASH, 1);
  EXPECT_EQ(d.IX_PCOM(1), 110);
}

TEST_F(Profile, ABeamWiderThanTheRangeRunsAlongTheEdges) {
  step(1, 10, 100.0, 100.0);
  const auto s = segments();
  EXPECT_EQ(s[0].y1, 625 + 550);
  EXPECT_EQ(s[1].y1, 625 - 550);
}

TEST_F(Profile, TheFirstMarkedStepSetsTheDefaultCentroidScale) {
  d.IDISC = 1;
  d.XC = 0.0;
  d.BEAMC(1) = 1.0;
  step(1, 10, 2.0, 1.0);
  EXPECT_DOUBLE_EQ(d.XC, 2.5);
  EXPECT_TRUE(hasText("100 1075    2.50 mm (def Centroid Scale)"));
  EXPECT_TRUE(hasText("100 150   -2.50 mm (def Centroid Scale)"));
  // 1 mm at a scale of 2.5 mm over the half height: 220 units above the axis.
  EXPECT_TRUE(hasText("85 829 +"));
  EXPECT_TRUE(hasText("95 829 +"));
  // Exactly on the panel's edge (2.5 mm: 550 units, the half height): no
  // mark; just inside it: one, in either direction.
  k.record.clear();
  d.BEAMC(1) = 2.5;
  step(1, 10, 2.0, 1.0);
  EXPECT_TRUE(texts().empty());
  d.BEAMC(1) = 0.0;
  d.BEAMC(3) = -2.5;
  step(1, 10, 2.0, 1.0);
  EXPECT_TRUE(texts().empty());
  d.BEAMC(3) = -2.4999;
  step(1, 10, 2.0, 1.0);
  EXPECT_TRUE(hasText("115 51 *"));
  k.record.clear();
  d.BEAMC(3) = 0.0;
  d.BEAMC(1) = 2.4999;
  step(1, 10, 2.0, 1.0);
  EXPECT_TRUE(hasText("125 1158 +"));
  k.record.clear();
  d.BEAMC(1) = 3.0;  // beyond the scale: no mark
  step(1, 10, 2.0, 1.0);
  EXPECT_TRUE(texts().empty());
  d.XC = -1.0;  // a negative scale: no marks at all
  d.BEAMC(1) = 1.0;
  step(1, 10, 2.0, 1.0);
  EXPECT_TRUE(texts().empty());
}

TEST_F(Profile, ABetaScaleRefreshesTheTwissParameters) {
  d.BXCON = 1.0;
  d.SIG(1, 2) = d.SIG(2, 1) = -0.5;
  d.SIG(2, 2) = 1.0;
  d.SIG(3, 4) = d.SIG(4, 3) = 0.0;
  d.SIG(4, 4) = 1.0;
  step(1, 10, 1.0, 1.0);  // x block (1, -0.5; -0.5, 1): e^2 = 0.75
  EXPECT_NEAR(d.EMITO(1), std::sqrt(0.75), 1e-12);
  EXPECT_NEAR(d.BEAMO(2), 1.0 / std::sqrt(0.75), 1e-12);
  EXPECT_NEAR(d.BEAMO(1), 0.5 / std::sqrt(0.75), 1e-12);
}

// A trace starts the profile pen at the starting beam's half-widths, limited
// to the panel's half height (550) as every later point is. With YM = 2 mm
// (1100 / 4 = 275 units per mm) the x half-width sqrt(8 x 2) = 4 mm would
// stand 1100 above the axis (625), beyond the panel's top at 1175; the y
// one, sqrt(2 x 0.5) = 1 mm, stands at 625 - 275 = 350.
TEST(ProfileStart, ThePensStartIsLimitedToThePanelsHalfHeight) {
  FodoGraph g(1, 0.0);
  g.d.BEAMI = {{0.0, 2.0, 0.0, 0.5}};
  g.d.EMITI = {{8.0, 2.0}};
  g.d.YM = 2.0;
  BKGND(g.p, 0);
  ASSERT_TRUE(FOLLOW(g.t, 1).whole());
  const auto& ops = g.drawing.target().ops;
  // The profile's first segments follow the left column's caption.
  auto it = std::find_if(ops.begin(), ops.end(), [](const kit::PictureOp& op) {
    return op.kind == kit::PictureOp::Kind::Text && op.text.rfind("Beam at NEL1=", 0) == 0;
  });
  ASSERT_NE(it, ops.end());
  const auto first = [&](int colour) {
    return *std::find_if(it, ops.end(), [&](const kit::PictureOp& op) {
      return op.kind == kit::PictureOp::Kind::Line && op.colour == colour;
    });
  };
  const kit::PictureOp x = first(g.d.COLOR[1]), y = first(g.d.COLOR[2]);
  EXPECT_EQ(x.x0, 100);
  EXPECT_EQ(x.y0, 1175);
  EXPECT_EQ(y.x0, 100);
  EXPECT_EQ(y.y0, 350);
  // No line leaves the profile panel upward (its top grid line is at 1175.5).
  for (const kit::PictureOp& op : ops) {
    if (op.kind == kit::PictureOp::Kind::Line && op.y0 <= 1175.5) {
      EXPECT_LE(op.y1, 1175.5) << op.x0 << " " << op.y0;
    }
  }
}

}  // namespace
}  // namespace zv::test
