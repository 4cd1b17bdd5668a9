#include "engine/step/reference_particle.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

namespace zv {
namespace {

// Beta gamma, gamma and v/c of a kinetic energy against the same formulas in
// long double, whose range holds T (T + 2) for every finite double T.
TEST(Kinematics, BetaGammaAndVOverCStayFiniteForEveryFiniteEnergy) {
  constexpr double ER = 938.272;
  struct Case {
    double W;
    const char* what;
  };
  const Case cases[] = {
      {2.0, "an ordinary proton"},
      {0.511, "a slow electron-like ratio"},
      {ER * 1.0e154, "T (T + 2) just inside the range"},
      {ER * 1.5e154, "T (T + 2) just past the range"},
      {1.0e300, "a typed 1e300"},
      {DBL_MAX, "the largest energy"},
      {-1.0e100, "a negative energy, T (T + 2) in range"},
      {-1.0e300, "a negative energy, T (T + 2) past the range"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Kinematics k = kinematicsOf(c.W, ER);
    const long double T = static_cast<long double>(c.W / ER);
    const long double bg = std::sqrt(T * (T + 2.0L)), gam = T + 1.0L;
    ASSERT_TRUE(std::isfinite(k.BG));
    ASSERT_TRUE(std::isfinite(k.GAM));
    EXPECT_NEAR(k.BG / static_cast<double>(bg), 1.0, 1e-15);
    EXPECT_NEAR(k.GAM / static_cast<double>(gam), 1.0, 1e-15);
    EXPECT_NEAR(k.BETA, static_cast<double>(bg / gam), 1e-15);
    EXPECT_LE(std::fabs(k.BETA), 1.0);
  }
}

TEST(Kinematics, AnEnergyOf1e300MeVHasVOverCOne) {
  const Kinematics k = kinematicsOf(1.0e300, 938.272);
  // 1e300 / 938.272, to 8 digits; beta gamma and gamma differ far below that.
  EXPECT_NEAR(k.BG / 1.0657890e297, 1.0, 5e-8);
  EXPECT_NEAR(k.GAM / 1.0657890e297, 1.0, 5e-8);
  EXPECT_EQ(k.BETA, 1.0);
}

// v/c never passes 1, where the rounding of beta gamma and gamma could put
// their ratio a unit past it (at 1.9452567789984322e19 MeV, say), nor is it
// a NaN where W / ER itself leaves the range of numbers.
TEST(Kinematics, VOverCNeverPassesOne) {
  EXPECT_LE(kinematicsOf(1.9452567789984322e19, 938.272).BETA, 1.0);
  for (double W = 1e-20; W < 1e308; W *= 1.0001) {
    const double beta = kinematicsOf(W, 938.272).BETA;
    ASSERT_LE(beta, 1.0) << W;
    ASSERT_GE(beta, 0.0) << W;
  }
  const Kinematics k = kinematicsOf(1.0e300, 1.0e-10);
  EXPECT_EQ(k.BETA, 1.0);
  EXPECT_TRUE(std::isinf(k.BG) && k.BG > 0.0);
}

}  // namespace
}  // namespace zv
