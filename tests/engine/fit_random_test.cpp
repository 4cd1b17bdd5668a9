// The solver's uniform generator: the first draws after seeding from the
// state at load, exact multiples of 2^-47, and a state that runs on.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/fit/uniform_random.h"

namespace zv {
namespace {

constexpr double TWO47 = 140737488355328.0;

TEST(Duni, FirstDrawsAfterSeeding305FromTheStateAtLoad) {
  DUNI_STATE g;
  EXPECT_EQ(DUSTAR(g, 305), 305.0);
  const double want[3] = {112219145619319.0 / TWO47, 129969064154152.0 / TWO47, 116469496714283.0 / TWO47};
  for (double w : want) {
    const double u = DUNI(g);
    EXPECT_EQ(u, w);
    EXPECT_EQ(u * TWO47, std::floor(u * TWO47));  // an exact multiple of 2^-47
  }
  EXPECT_DOUBLE_EQ(want[0], 0.79736498733011985);
  EXPECT_DOUBLE_EQ(want[1], 0.92348574408271134);
  EXPECT_DOUBLE_EQ(want[2], 0.82756554827968642);
}

TEST(Duni, SeedingAgainRefillsTheTableButDoesNotRestart) {
  DUNI_STATE g;
  DUSTAR(g, 305);
  const double first = DUNI(g);
  DUNI(g);
  DUNI(g);
  const DUNI_STATE before = g;
  DUSTAR(g, 305);
  EXPECT_EQ(g.I, before.I);
  EXPECT_EQ(g.J, before.J);
  EXPECT_EQ(g.C, before.C);
  EXPECT_NE(DUNI(g), first);
  // The table depends on the seed's magnitude only.
  DUNI_STATE a, b;
  DUSTAR(a, 305);
  DUSTAR(b, -305);
  EXPECT_EQ(a.U, b.U);
  DUSTAR(b, 306);
  EXPECT_NE(a.U, b.U);
}

TEST(Duni, DrawsStayInTheUnitInterval) {
  DUNI_STATE g;
  DUSTAR(g, 12345);
  double lo = 1.0, hi = 0.0, sum = 0.0;
  for (int i = 0; i < 20000; ++i) {
    const double u = DUNI(g);
    ASSERT_GE(u, 0.0);
    ASSERT_LT(u, 1.0);
    lo = std::min(lo, u);
    hi = std::max(hi, u);
    sum += u;
  }
  EXPECT_LT(lo, 0.001);
  EXPECT_GT(hi, 0.999);
  EXPECT_NEAR(sum / 20000.0, 0.5, 0.01);
}

}  // namespace
}  // namespace zv
