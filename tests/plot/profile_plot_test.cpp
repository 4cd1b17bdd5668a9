#include "plot/profile_plot.h"

#include "tests/plot/plot_fixture.h"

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

}  // namespace
}  // namespace zv::test
