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
// A slot energy that leaves no momentum is refused before anything is
// traced: no NaN, and nothing of the slot taken.
TEST(FollowHoldSlot, EnergyWithoutMomentumIsRefused) {
  for (double T : {-1.0, -1.5, -0.5, 0.0}) {
    Bench b({drift(100), current(2.0), drift(50)});
    b.d.IBS = 20;
    b.d.WS(20) = T * b.d.ER;
    b.d.XXI(20) = 10.0;
    b.d.sigs(20) = uprightBeam(0.5, 0.2, 7.0, 0.4, -0.1, 6.0);
    b.d.hrm(20) = Mat5::identity();
    const TraceResult r = FOLLOW(b.t, 0);
    EXPECT_FALSE(r.traced) << T;
    EXPECT_EQ(r.stop, TraceStop::NoMomentum) << T;
    EXPECT_EQ(b.d.W, 0.9) << T;
    EXPECT_EQ(b.d.XI, 0.0) << T;
    EXPECT_EQ(b.d.SIG, Mat5{}) << T;
    EXPECT_EQ(b.d.RM, Mat5{}) << T;
  }
}

}  // namespace
}  // namespace zv
