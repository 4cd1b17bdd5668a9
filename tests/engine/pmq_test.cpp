// The PMQ element and the drifts in its fringe field, traced, against the
// test's own integration of the ray equation through the summed field.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/elements/drift_fringe.h"
#include "engine/elements/pmq_field.h"
#include "tests/engine/fields_trace.h"

namespace zv {
namespace {

using namespace testing_fields;

void expectMat2Near(const Mat2& a, const Mat2& b, double tol) {
  EXPECT_NEAR(a.m11, b.m11, tol);
  EXPECT_NEAR(a.m12, b.m12, tol);
  EXPECT_NEAR(a.m21, b.m21, tol);
  EXPECT_NEAR(a.m22, b.m22, tol);
}

TEST(PmqTrace, WeakMagnetAgainstTheRayEquationThroughItsField) {
  // 60 mm drift, magnet B' = 1 T/m, L = 50, r 10/20 (field summed 25 mm
  // beyond its ends), 60 mm drift.
  FieldTrace f({drift(60), pmq(1.0, 50, 10, 20), drift(60)});
  f.d.PQSMAX = 0.25;
  f.trace(1, 3);
  const double kPerG = 1e-6 / f.brho(f.d.W);  // 1/mm^2 per T/m
  auto g = [&](double z) { return 1.0 * (pmqShape(z - 110, 10, 20) - pmqShape(z - 60, 10, 20)); };
  const int n = 4000;
  auto fieldFree = focusingMatrix([](double) { return 0.0; }, 0, 35, n);
  auto inX = focusingMatrix([&](double z) { return kPerG * g(z); }, 35, 135, n);
  auto inY = focusingMatrix([&](double z) { return -kPerG * g(z); }, 35, 135, n);
  const Mat2 mx = fieldFree * inX * fieldFree, my = fieldFree * inY * fieldFree;
  EXPECT_LT(mx.m21, -1e-4);  // focuses x at all, and measurably
  expectMat2Near(f.xBlock(), mx, 2e-7);
  expectMat2Near(f.yBlock(), my, 2e-7);
  EXPECT_NEAR(f.d.DIS, 170.0, 1e-9);
}

TEST(PmqTrace, ForwardThenBackwardReturnsTheBeam) {
  FieldTrace f({drift(30), pmq(40.0, 60, 8, 18), drift(5), pmq(-40.0, 60, 8, 18), drift(30)});
  f.trace(1, 5);
  const Mat5 start = f.d.SIGI;
  f.d.SIGI = f.d.SIG;
  f.trace(5, 1, 1);
  expectBeamReturned(f.d.SIG, start);
  EXPECT_NEAR(f.d.DIS, 0.0, 1e-9);
}

// Steps of 2.5 mm in the magnet and in the drifts that touch it; SMAX beyond
// the reach.
TEST(PmqTrace, FringeRegionsAreSteppedWithPqsmax) {
  FieldTrace f({drift(100), pmq(10, 50, 10, 20), drift(100), drift(100)});
  f.trace(1, 4);
  EXPECT_EQ(f.steps.stepsIn(0, 100), 40);
  EXPECT_EQ(f.steps.stepsIn(100, 150), 20);
  EXPECT_EQ(f.steps.stepsIn(150, 250), 40);
  EXPECT_EQ(f.steps.stepsIn(250, 350), 20);
}

TEST(PmqTrace, DriftAfterAMagnetBeforeTheFirstEllipseIsStillAFringeRegion) {
  FieldTrace f({drift(100), pmq(10, 50, 10, 20), drift(100), drift(100)});
  f.trace(1, 4, 0, 3);
  EXPECT_EQ(f.steps.stepsIn(150, 250), 40);
}

TEST(PmqTrace, PqsmaxAboveSmaxUsesSmax) {
  FieldTrace f({drift(100), pmq(10, 50, 10, 20), drift(100)});
  f.d.PQSMAX = 10.0;
  f.trace(1, 3);
  EXPECT_EQ(f.steps.stepsIn(0, 100), 20);
  EXPECT_EQ(f.steps.stepsIn(100, 150), 10);
}

TEST(PmqTrace, ZeroLengthMagnetDoesNothing) {
  FieldTrace f({drift(10), pmq(10, 0, 10, 20), drift(10)});
  f.trace(2, 2);
  EXPECT_TRUE(f.steps.ends.empty());
  EXPECT_EQ(f.d.RM, Mat5::identity());
}

TEST(PmqTrace, ZeroRadiusMagnetTracesWithoutNan) {
  FieldTrace f({drift(10), pmq(10, 20, 0, 0), drift(10)});
  f.trace(1, 3);
  for (int i = 1; i <= 5; ++i)
    for (int j = 1; j <= 5; ++j) EXPECT_TRUE(std::isfinite(f.d.SIG(i, j)));
  EXPECT_LT(f.d.RM(2, 1), 0.0);  // a hard-edge quadrupole, focusing x
}

}  // namespace
}  // namespace zv
