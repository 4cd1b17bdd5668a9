// The column element traced with the drifts its field reaches: the energy
// gain against the test's own integral of the field, the focusing against
// the test's own integration of the paraxial ray equation, the phase-space
// areas, the backward trace and the charge.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "tests/engine/fields_trace.h"

namespace zv {
namespace {

using namespace testing_fields;

constexpr double pi = std::numbers::pi;

// The field law of one column from s to e, radii r1, r2, gain keV: the two
// ends' rises f(u) = u / (u^2 + 1) + atan u, its slope, and its integral
// through d/du (u atan u) = f(u).
struct Col {
  double s, e, r1, r2, keV;
  double con() const { return keV / (e - s) / pi; }
  static double f(double u) { return u / (u * u + 1) + std::atan(u); }
  static double df(double u) { return 2 / ((u * u + 1) * (u * u + 1)); }
  double ez(double z) const { return con() * (f((z - s) / r1) - f((z - e) / r2)); }
  double dez(double z) const { return con() * (df((z - s) / r1) / r1 - df((z - e) / r2) / r2); }
  double integral(double a, double b) const {
    auto g = [](double u) { return u * std::atan(u); };
    return con() * (r1 * (g((b - s) / r1) - g((a - s) / r1)) - r2 * (g((b - e) / r2) - g((a - e) / r2)));
  }
};

// 40 mm (4 r1) before the column, the column, 80 mm (4 r2) after it, two
// field-free drifts: the field is counted over [0, 320].
class ColumnLine : public ::testing::Test {
 protected:
  static constexpr double W0 = 0.05;  // MeV, a slow beam that the gain changes much
  Col col{40, 240, 10, 20, 100};
  FieldTrace f{{drift(40), column(200, 100, 10, 20), drift(80), drift(50), drift(50)}, W0};
  double gainMeV() const { return col.integral(0, 320) / 1000.0; }
};

TEST_F(ColumnLine, GainIsTheIntegralOfTheFieldWithinReach) {
  f.trace(1, 5);
  // Within the error of the steps' midpoint rule, (h^2 / 24) [EZ'] per stretch.
  EXPECT_NEAR(f.d.WW - W0, gainMeV(), 3e-6);
  EXPECT_NEAR(f.d.WW - W0, 0.1, 0.003);  // close to A(2) / 1000: the tails are left out
  const double t = f.d.WW / f.d.ER;
  EXPECT_NEAR(f.d.BG, std::sqrt(t * (t + 2)), 1e-12);
}

TEST_F(ColumnLine, AreasShrinkAsBetaGammaGrows) {
  f.trace(1, 5);
  const double bg0 = std::sqrt(W0 / f.d.ER * (W0 / f.d.ER + 2));
  EXPECT_NEAR(f.xBlock().det(), bg0 / f.d.BG, 1e-12);
  EXPECT_NEAR(f.yBlock().det(), bg0 / f.d.BG, 1e-12);
  Vec1<double, 4> beam{};
  Vec1<double, 2> emit{};
  TWISS(f.d.SIG, beam, emit);
  EXPECT_NEAR(emit(1) * f.d.BG, f.d.EMITI(1) * bg0, 1e-10);
  EXPECT_NEAR(emit(2) * f.d.BG, f.d.EMITI(2) * bg0, 1e-10);
}

TEST_F(ColumnLine, FocusingFollowsTheParaxialRayEquation) {
  f.trace(1, 5);
  // x'' = -(gamma' / (beta^2 gamma)) x' - (gamma'' / (2 beta^2 gamma)) x with
  // gamma from the integrated field.
  const double er = f.d.ER;
  auto gam = [&](double z) { return 1 + (W0 + col.integral(0, std::min(z, 320.0)) / 1000) / er; };
  auto b2g = [&](double z) {
    const double g = gam(z);
    return (1 - 1 / (g * g)) * g;
  };
  auto a = [&](double z) { return z > 320 ? 0.0 : col.ez(z) / 1000 / er / b2g(z); };
  auto b = [&](double z) { return z > 320 ? 0.0 : col.dez(z) / 1000 / er / (2 * b2g(z)); };
  const Mat2 m = rayMatrix(a, b, 0, 420, 8400);
  EXPECT_GT(std::abs(m.m21), 1e-3);  // the column lens is felt
  const Mat2 x = f.xBlock(), y = f.yBlock();
  EXPECT_NEAR(x.m11, m.m11, 2e-4);
  EXPECT_NEAR(x.m12, m.m12, 2e-4);
  EXPECT_NEAR(x.m21, m.m21, 2e-4 * std::abs(m.m21));
  EXPECT_NEAR(x.m22, m.m22, 2e-4);
  EXPECT_EQ(y.m11, x.m11);
  EXPECT_EQ(y.m21, x.m21);
}

TEST_F(ColumnLine, BackwardTraceRestoresEnergyAndBeam) {
  f.trace(1, 5);
  const Mat5 start = f.d.SIGI;
  f.d.W = f.d.WW;
  f.d.SIGI = f.d.SIG;
  f.trace(5, 1, 1);
  EXPECT_NEAR(f.d.WW, W0, 1e-13);
  expectBeamReturned(f.d.SIG, start);
}

TEST_F(ColumnLine, ChargeTwoGainsTheSameAndIsFocusedTheSame) {
  f.trace(1, 5);
  const Mat5 rm1 = f.d.RM;
  const double w1 = f.d.WW;
  FieldTrace two{{drift(40), column(200, 100, 10, 20), drift(80), drift(50), drift(50)}, W0};
  two.d.Q = 2.0;
  two.trace(1, 5);
  EXPECT_DOUBLE_EQ(two.d.WW, w1);
  for (int i = 1; i <= 5; ++i)
    for (int j = 1; j <= 5; ++j) EXPECT_NEAR(two.d.RM(i, j), rm1(i, j), 1e-14);
}

TEST_F(ColumnLine, StepsAreATenthOfTheRadiiNearTheColumn) {
  f.trace(1, 5);
  EXPECT_EQ(f.steps.stepsIn(0, 40), 40);     // ends at the entrance: r1 / 10
  EXPECT_EQ(f.steps.stepsIn(40, 240), 200);  // the column: r1 / 10
  EXPECT_EQ(f.steps.stepsIn(240, 320), 40);  // after the exit: r2 / 10
  EXPECT_EQ(f.steps.stepsIn(320, 370), 25);  // its gap of 80 is just within reach
  EXPECT_EQ(f.steps.stepsIn(370, 420), 10);  // out of reach: SMAX
}

TEST_F(ColumnLine, GainDoesNotDependOnTheFirstEllipseElement) {
  f.trace(1, 5, 0, 4);  // the column lies before NEL1
  EXPECT_NEAR(f.d.WW - W0, gainMeV(), 3e-6);
  EXPECT_EQ(f.steps.stepsIn(240, 320), 40);
}

// The elements after the column that its field reaches: a ramp or a PMQ
// without field in place of the drift changes nothing; with their fields they
// focus, and the gain goes on the same.
TEST_F(ColumnLine, RampAndPmqInTheFieldTakeTheEnergyStep) {
  f.trace(1, 5);
  const Mat5 rm = f.d.RM;
  const double w = f.d.WW;
  for (const Elem& e : {magramp(0, 0, 80), pmq(0, 80, 10, 20)}) {
    FieldTrace g({drift(40), column(200, 100, 10, 20), e, drift(50), drift(50)}, W0);
    g.trace(1, 5);
    EXPECT_NEAR(g.d.WW, w, 1e-14);
    for (int i = 1; i <= 5; ++i)
      for (int j = 1; j <= 5; ++j) EXPECT_NEAR(g.d.RM(i, j), rm(i, j), 1e-12 * (1 + std::abs(rm(i, j))));
    EXPECT_EQ(g.steps.stepsIn(240, 320), 40);
  }
  for (const Elem& e : {magramp(300, 900, 80), pmq(2.0, 80, 10, 20)}) {
    FieldTrace g({drift(40), column(200, 100, 10, 20), e, drift(50), drift(50)}, W0);
    g.trace(1, 5);
    EXPECT_NEAR(g.d.WW, w, 1e-14);
    EXPECT_GT(std::abs(g.d.RM(2, 1) - rm(2, 1)) + std::abs(g.d.RM(2, 3)), 1e-4);
  }
}

TEST(ColumnTrace, SolenoidWithoutGainIsABodyWithoutEdgeKicks) {
  // A uniform field B over L: the beam turns by k L / 2 about the axis and is
  // focused inside, with no fringe kicks: x'' = k y', y'' = -k x'.
  FieldTrace f({column(100, 0, 10, 10, 2000.0)}, 1.0);
  f.trace(1, 1);
  const double k = 2000.0 * 1e-4 / f.brho(1.0) / 1000.0;  // 1/mm
  const double th = k * 100.0;
  EXPECT_NEAR(f.d.WW, 1.0, 0.0);
  EXPECT_NEAR(f.d.RM(1, 2), std::sin(th) / k / 1000.0, 1e-12);
  EXPECT_NEAR(f.d.RM(1, 4), (1 - std::cos(th)) / k / 1000.0, 1e-12);
  EXPECT_NEAR(f.d.RM(2, 2), std::cos(th), 1e-12);
  EXPECT_NEAR(f.d.RM(2, 4), std::sin(th), 1e-12);
  EXPECT_NEAR(f.d.RM(2, 1), 0.0, 1e-15);  // no edge kick
}

TEST(ColumnTrace, ColumnsWithoutRadiiOrLengthTraceWithoutNan) {
  FieldTrace f({drift(10), column(50, 30, 0, 0), drift(10), column(0, 30, 5, 5), drift(10)}, 0.5);
  f.trace(1, 5);
  for (int i = 1; i <= 5; ++i)
    for (int j = 1; j <= 5; ++j) EXPECT_TRUE(std::isfinite(f.d.SIG(i, j)));
  EXPECT_NEAR(f.d.WW, 0.53, 1e-12);  // sharp edges: the whole gain inside the first
}

}  // namespace
}  // namespace zv
