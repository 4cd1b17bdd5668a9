// The trace's start from a hold slot whose energy leaves no usable particle.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/trace/follow.h"
#include "tests/engine/trace_bench.h"

namespace zv {
namespace {

using namespace testing_trace;

// A slot energy of -ER makes GAM = 0 (and BG = 0): the particle has no
// momentum and every derived quantity stays finite; below -ER, GAM < 0.
TEST(FollowHoldSlot, EnergyWithoutMomentumGivesNoNaN) {
  for (double T : {-1.0, -1.5, -0.5}) {
    Bench b({drift(100), current(2.0), drift(50)});
    b.d.IBS = 20;
    b.d.WS(20) = T * b.d.ER;
    b.d.XXI(20) = 10.0;
    b.d.sigs(20) = uprightBeam(0.5, 0.2, 7.0, 0.4, -0.1, 6.0);
    b.d.hrm(20) = Mat5::identity();
    FOLLOW(b.t, 0);
    EXPECT_EQ(b.d.BG, 0.0) << T;
    EXPECT_EQ(b.d.BETA, 0.0) << T;
    EXPECT_DOUBLE_EQ(b.d.GAM, T + 1.0) << T;
    for (double v : b.d.SIG.m) EXPECT_TRUE(std::isfinite(v)) << T;
    for (double v : b.d.RM.m) EXPECT_TRUE(std::isfinite(v)) << T;
  }
}

}  // namespace
}  // namespace zv
