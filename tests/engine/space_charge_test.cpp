// Linear space charge against the KV envelope equations, integrated here.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/elements/drift.h"
#include "engine/elements/rotate.h"
#include "engine/step/space_charge.h"
#include "tests/engine/kv_envelope.h"
#include "tests/engine/trace_bench.h"

namespace zv {
namespace {

using namespace testing_trace;

struct KvCase {
  const char* name;
  double bx, ax, ex, by, ay, ey;
};
class KvDrift : public ::testing::TestWithParam<KvCase> {};

TEST_P(KvDrift, EnvelopeErrorFallsAsTheStepSquared) {
  const KvCase& k = GetParam();
  const Mat5 s0 = uprightBeam(k.bx, k.ax, k.ex, k.by, k.ay, k.ey);
  const double L = 600.0;
  double errs[3];
  const double steps[3] = {20.0, 10.0, 5.0};
  for (int i = 0; i < 3; ++i) {
    Bench b({});
    b.d.XI = 20.0;
    b.d.SMAX = steps[i];
    b.atRest(s0);
    DRIFT(b.t, L);
    const double SCL = b.d.SCON * 20.0 / std::pow(b.d.BG, 3);
    const double a0 = std::sqrt(s0(1, 1)), b0 = std::sqrt(s0(3, 3));
    const Envelope e = kvDrift({a0, s0(1, 2) / a0, b0, s0(3, 4) / b0}, 1000.0 * SCL, k.ex, k.ey, L / 1000.0, 20000);
    errs[i] = std::hypot(std::sqrt(b.d.SIG(1, 1)) - e.a, std::sqrt(b.d.SIG(3, 3)) - e.b);
    // The space charge matters here: the beam is visibly larger than without it.
    Bench free({});
    free.atRest(s0);
    DRIFT(free.t, L);
    EXPECT_GT(std::sqrt(b.d.SIG(1, 1)) - std::sqrt(free.d.SIG(1, 1)), 100 * errs[0]) << k.name;
  }
  EXPECT_NEAR(errs[0] / errs[1], 4.0, 0.4) << k.name;
  EXPECT_NEAR(errs[1] / errs[2], 4.0, 0.4) << k.name;
}
INSTANTIATE_TEST_SUITE_P(Beams, KvDrift,
                         ::testing::Values(KvCase{"round", 1.0, 0.5, 9.0, 1.0, 0.5, 9.0},
                                           KvCase{"elliptic", 1.2, 0.8, 9.0, 0.3, -0.4, 4.0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SpaceCharge, TiltedBeamIsKickedInItsOwnFrame) {
  const Mat5 s0 = uprightBeam(1.2, 0.8, 9.0, 0.3, -0.4, 4.0);
  Bench up({});
  up.d.XI = 20.0;
  up.atRest(s0);
  DRIFT(up.t, 400.0);
  Bench tilted({});
  tilted.d.XI = 20.0;
  tilted.atRest(s0);
  ROTATE(tilted.t, 30.0);
  ASSERT_GT(std::abs(tilted.d.SIG(1, 3)), 0.001);
  DRIFT(tilted.t, 400.0);
  ROTATE(tilted.t, -30.0);
  EXPECT_LT(maxAbsDiff(tilted.d.SIG, up.d.SIG), 1e-11);
  EXPECT_LT(maxAbsDiff(tilted.d.RM, up.d.RM), 1e-11);
}

// A small beam strongly tilted (SIG11 = SIG33 = 0.001 mm^2, correlation 0.9,
// so |SIG13| = 0.0009 lies under the absolute 0.001 mm^2) must be kicked along
// its principal axes: the same as the upright beam rotated into place, and its
// principal widths must follow the KV envelopes.
TEST(SpaceCharge, SmallTiltedBeamIsKickedAlongItsPrincipalAxes) {
  // Principal variances 0.001 (1 +- 0.9): 0.0019 and 0.0001 mm^2.
  const double ex = 0.01, ey = 0.002;
  const Mat5 s0 = uprightBeam(0.0019 / ex, 0.0, ex, 0.0001 / ey, 0.0, ey);
  const double L = 20.0, current = 0.5;
  Bench up({});
  up.d.XI = current;
  up.d.SMAX = 0.25;
  up.atRest(s0);
  DRIFT(up.t, L);

  Bench tilted({});
  tilted.d.XI = current;
  tilted.d.SMAX = 0.25;
  tilted.atRest(s0);
  ROTATE(tilted.t, 45.0);
  ASSERT_NEAR(tilted.d.SIG(1, 1), 0.001, 1e-15);
  ASSERT_NEAR(tilted.d.SIG(3, 3), 0.001, 1e-15);
  ASSERT_NEAR(std::abs(tilted.d.SIG(1, 3)), 0.0009, 1e-15);
  DRIFT(tilted.t, L);
  ROTATE(tilted.t, -45.0);
  EXPECT_LT(maxAbsDiff(tilted.d.SIG, up.d.SIG), 1e-12 * up.d.SIG(2, 2));
  EXPECT_LT(maxAbsDiff(tilted.d.RM, up.d.RM), 1e-9);

  const double SCL = up.d.SCON * current / std::pow(up.d.BG, 3);
  const Envelope e = kvDrift({std::sqrt(0.0019), 0.0, 0.01, 0.0}, 1000.0 * SCL, ex, ey, L / 1000.0, 20000);
  EXPECT_NEAR(std::sqrt(tilted.d.SIG(1, 1)), e.a, 1e-4 * e.a);
  EXPECT_NEAR(std::sqrt(tilted.d.SIG(3, 3)), e.b, 1e-4 * e.b);
  // The space charge matters: the minor axis grows well beyond the free drift.
  const double freeB = std::sqrt(s0(3, 3) + s0(4, 4) * L * L * 1e-6);
  EXPECT_GT(e.b - freeB, 0.1 * freeB);
}

TEST(SpaceCharge, KickOfARoundBeamAndItsSignBackward) {
  ZELVANE_DATA d;
  d.SIG = uprightBeam(1.0, 0.0, 4.0, 1.0, 0.0, 4.0);  // half-widths 2 and 2
  d.RM = Mat5::identity();
  SPCHG(d, 8.0);
  EXPECT_DOUBLE_EQ(d.RM(2, 1), 1.0);
  EXPECT_DOUBLE_EQ(d.RM(4, 3), 1.0);
  SPCHG(d, -8.0);
  EXPECT_DOUBLE_EQ(d.RM(2, 1), 0.0);
}

TEST(SpaceCharge, FlatOrBrokenBeamStaysFinite) {
  ZELVANE_DATA d;
  d.SIG = uprightBeam(1.0, 0.0, 4.0, 1.0, 0.0, 4.0);
  d.SIG(3, 3) = d.SIG(4, 4) = 0.0;  // no height
  d.RM = Mat5::identity();
  SPCHG(d, 8.0);
  EXPECT_DOUBLE_EQ(d.RM(2, 1), 2.0);  // the kick of a flat beam, 8 / (2 * 2)
  EXPECT_EQ(d.RM(4, 3), 0.0);
  d.SIG(1, 1) = -1.0;
  SPCHG(d, 8.0);
  for (double v : d.SIG.m) EXPECT_TRUE(std::isfinite(v));
}

TEST(SpaceCharge, NoCurrentLeavesTheHalfStepsOnly) {
  Bench b({});
  b.atRest(uprightBeam(1.0, 0.5, 9.0, 1.0, 0.5, 9.0));
  DRIFT(b.t, 100.0);
  EXPECT_NEAR(b.d.RM(1, 2), 0.1, 1e-15);
  EXPECT_EQ(b.d.RM(2, 1), 0.0);
}

}  // namespace
}  // namespace zv
