// The PMQ fringe shape and the summed gradient against the test's own
// evaluation of the shape and its own quadrature.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/elements/pmq_field.h"
#include "tests/engine/fields_line.h"

namespace zv {
namespace {

using namespace testing_fields;

struct FringeCase {
  double r1, r2, z;
};
class FringeIdentities : public ::testing::TestWithParam<FringeCase> {};

TEST_P(FringeIdentities, HalfAtTheEndAndAntisymmetricAboutIt) {
  const auto [r1, r2, z] = GetParam();
  EXPECT_DOUBLE_EQ(pmqFringe(0.0, r1, r2), 0.5);
  EXPECT_NEAR(pmqFringe(-z, r1, r2), 1.0 - pmqFringe(z, r1, r2), 1e-14);
  EXPECT_NEAR(pmqFringe(z, r1, r2), pmqShape(z, r1, r2), 1e-14);
  // Falls through the end: more field upstream than downstream.
  EXPECT_GT(pmqFringe(-z, r1, r2), pmqFringe(z, r1, r2));
}

INSTANTIATE_TEST_SUITE_P(Radii, FringeIdentities,
                         ::testing::Values(FringeCase{10, 20, 3}, FringeCase{10, 20, 25}, FringeCase{5, 5, 0.1},
                                           FringeCase{2, 30, 12}, FringeCase{20, 10, 40}));

TEST(PmqFringe, OneFarUpstreamZeroFarDownstream) {
  EXPECT_NEAR(pmqFringe(-2000.0, 10, 20), 1.0, 1e-9);
  EXPECT_NEAR(pmqFringe(2000.0, 10, 20), 0.0, 1e-9);
}

TEST(PmqFringe, NonPositiveRadiusIsTheHardEdge) {
  for (double r : {0.0, -3.0}) {
    EXPECT_EQ(pmqFringe(-1.0, r, 20), 1.0);
    EXPECT_EQ(pmqFringe(0.0, 10, r), 0.5);
    EXPECT_EQ(pmqFringe(1e-9, r, r), 0.0);
  }
  // The hard edge is the limit of a shrinking bore.
  EXPECT_NEAR(pmqFringe(1.0, 1e-6, 20), 0.0, 1e-5);
}

// One magnet: r_i = 10, r_o = 20, L = 50, with drifts around it.
class OneMagnet : public ::testing::Test {
 protected:
  static constexpr double Bp = 12.0;
  ZELVANE_DATA d = lineOf({drift(200), pmq(Bp, 50, 10, 20), drift(200)});
  double s = 200, e = 250;  // entrance and exit
  double expected(double z) const { return Bp * (pmqShape(z - e, 10, 20) - pmqShape(z - s, 10, 20)); }
};

TEST_F(OneMagnet, GradientAtTheMiddle) {
  d.NEL = 2;
  const double g = PMQG(d, 225.0);
  EXPECT_NEAR(g, expected(225.0), 1e-12);
  EXPECT_NEAR(g / Bp, 0.99402, 1e-5);  // a short magnet stays below B'
  EXPECT_LT(g, Bp);
}

TEST_F(OneMagnet, EffectiveLengthAgainstQuadratureOfTheShape) {
  // The sum stops 2.5 r_i beyond either end: integrate over that window.
  const double reach = 25.0, a = s - reach + 1e-9, b = e + reach - 1e-9;
  auto g = [&](double z) {
    d.NEL = z < s ? 1 : (z < e ? 2 : 3);
    return PMQG(d, z);
  };
  const double leff = (simpson(g, a, s, 2000) + simpson(g, s, e, 2000) + simpson(g, e, b, 2000)) / Bp;
  const double own = simpson([&](double z) { return expected(z); }, a, b, 20000) / Bp;
  EXPECT_NEAR(leff, own, 1e-7);
  EXPECT_NEAR(leff, 49.9613, 1e-3);  // the whole shape integrates to L = 50
  // Nothing beyond the reach.
  d.NEL = 3;
  EXPECT_EQ(PMQG(d, e + reach), 0.0);
  EXPECT_GT(PMQG(d, e + reach - 1e-6), 0.0);
  d.NEL = 1;
  EXPECT_EQ(PMQG(d, s - reach), 0.0);
}

TEST_F(OneMagnet, SameGradientWhateverTheCurrentElementOrFirstEllipse) {
  for (int nel : {1, 2, 3})
    for (int nel1 : {1, 3}) {
      d.NEL = nel;
      d.NEL1 = nel1;
      EXPECT_NEAR(PMQG(d, 240.0), expected(240.0), 1e-12) << nel << " " << nel1;
    }
}

TEST(PmqGradient, LongMagnetReachesItsGradientInsideAndHalfAtItsEnds) {
  ZELVANE_DATA d = lineOf({drift(50), pmq(-8.0, 400, 5, 12), drift(50)});
  d.NEL = 2;
  EXPECT_NEAR(PMQG(d, 250.0), -8.0, 1e-6);
  EXPECT_NEAR(PMQG(d, 50.0), -4.0, 1e-6);
  EXPECT_NEAR(PMQG(d, 450.0), -4.0, 1e-6);
}

TEST(PmqGradient, OverlappingMagnetsAddTheirShapes) {
  ZELVANE_DATA d = lineOf({drift(100), pmq(10, 40, 8, 16), drift(15), pmq(-10, 40, 8, 16), drift(100)});
  // Each magnet counts while the point is less than 2.5 r_i = 20 mm beyond it.
  auto magnet = [](double z, double grad, double in, double out) {
    if (z - out >= 20.0 || in - z >= 20.0) return 0.0;
    return grad * (pmqShape(z - out, 8, 16) - pmqShape(z - in, 8, 16));
  };
  auto own = [&](double z) { return magnet(z, 10, 100, 140) + magnet(z, -10, 155, 195); };
  for (double z : {120.0, 141.0, 147.5, 150.0, 160.0, 180.0}) {
    d.NEL = z < 140 ? 2 : (z < 155 ? 3 : 4);
    EXPECT_NEAR(PMQG(d, z), own(z), 1e-12) << z;
  }
  // In the gap both tails count, with opposite signs: zero at the middle.
  d.NEL = 3;
  EXPECT_NEAR(PMQG(d, 147.5), 0.0, 1e-12);
}

TEST(PmqGradient, FirstMagnetOutOfReachEndsTheSum) {
  // A wide magnet upstream whose reach covers the point, then a narrow one
  // whose reach does not: the narrow one ends the sum toward the start.
  ZELVANE_DATA d = lineOf({pmq(10, 20, 30, 40), drift(5), pmq(10, 5, 2, 3), drift(30)});
  d.NEL = 4;
  const double z = 30.0 + 10.0;  // 10 mm past the narrow magnet, reach 5
  EXPECT_EQ(PMQG(d, z), 0.0);
  // Without the narrow magnet the wide one is seen there.
  ZELVANE_DATA w = lineOf({pmq(10, 20, 30, 40), drift(5), drift(5), drift(30)});
  w.NEL = 4;
  EXPECT_GT(PMQG(w, z), 0.1);
}

TEST(PmqGradient, ZeroRadiusMagnetIsAHardEdgeWithoutNan) {
  ZELVANE_DATA d = lineOf({drift(10), pmq(5, 20, 0, 10), drift(10)});
  d.NEL = 2;
  EXPECT_EQ(PMQG(d, 20.0), 5.0);
  d.NEL = 3;
  EXPECT_EQ(PMQG(d, 31.0), 0.0);
  ZELVANE_DATA n = lineOf({drift(10), pmq(5, 20, -4, -1), drift(10)});
  n.NEL = 1;
  EXPECT_TRUE(std::isfinite(PMQG(n, 9.0)));
}

}  // namespace
}  // namespace zv
