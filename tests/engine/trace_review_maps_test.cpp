// Edge cases of the edge, wiggler and chromatic lens maps, checked against
// textbook forms and averages computed here.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/elements/bend.h"
#include "engine/elements/thin_lens.h"
#include "engine/elements/wiggler.h"
#include "tests/engine/trace_bench.h"

namespace zv {
namespace {

using namespace testing_trace;

struct EdgeCase {
  const char* name;
  double deg;
  bool kicks;
};
class EdgeAngle : public ::testing::TestWithParam<EdgeCase> {};

// tan(b) is unbounded at a right-angle pole face: no kick there, the
// textbook kick tan(b)/rho elsewhere.
TEST_P(EdgeAngle, KickIsTheTextbookOneOrNoneAtARightAngle) {
  const EdgeCase& k = GetParam();
  const double rho = 500.0;
  Bench b({});
  b.atRest(uprightBeam(1.0, 0.2, 5.0, 1.5, -0.3, 4.0));
  const Mat5 s0 = b.d.SIG;
  EDGE(b.t, Vec1<double, 5>{{k.deg, rho, 0, 0, 0}});
  const double kick = k.kicks ? std::tan(k.deg * std::numbers::pi / 180.0) * 1000.0 / rho : 0.0;
  EXPECT_NEAR(b.d.RM(2, 1), kick, 1e-12 * (1 + std::abs(kick))) << k.name;
  EXPECT_NEAR(b.d.RM(4, 3), -kick, 1e-12 * (1 + std::abs(kick))) << k.name;
  if (!k.kicks) {
    EXPECT_EQ(b.d.SIG, s0) << k.name;
  }
}
INSTANTIATE_TEST_SUITE_P(Angles, EdgeAngle,
                         ::testing::Values(EdgeCase{"plus90", 90.0, false}, EdgeCase{"minus90", -90.0, false},
                                           EdgeCase{"plus270", 270.0, false},
                                           EdgeCase{"rounded90", 90.0 + 1e-14, false},
                                           EdgeCase{"steep89", 89.0, true}, EdgeCase{"plain60", 60.0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EdgeMap, RightAngleWithGapGivesNoKickEither) {
  Bench b({});
  b.atRest(uprightBeam(1.0, 0.2, 5.0, 1.5, -0.3, 4.0));
  EDGE(b.t, Vec1<double, 5>{{90.0, 500.0, 20.0, 0, 0}});
  EXPECT_EQ(b.d.RM, Mat5::identity());
}

// A magnet longer than 2 RHO has no arc; the beam still crosses the element,
// over whole periods 2 (l + s) as without field.
TEST(Wiggler, MagnetLongerThanTwiceTheRadiusDriftsOverTheElement) {
  const double B = 50000.0, l = 60.0, s = 10.0, L = 280.0;
  Bench b({});
  b.atRest(uprightBeam(1.0, 0.2, 5.0, 1.5, -0.3, 4.0));
  const double RHO = b.brho() / B * 1.0e7;
  ASSERT_GT(l, 2.0 * RHO);
  WIGGLER(b.t, Vec1<double, 5>{{L, B, 20.0, l, s}});
  const double periods = std::trunc(L / (2.0 * (l + s)) + 0.5);
  const double path = periods * 2.0 * (l + s);  // mm
  Mat5 drift = Mat5::identity();
  drift(1, 2) = drift(3, 4) = path / 1000.0;
  EXPECT_LT(maxAbsDiff(b.d.RM, drift), 1e-14);
  EXPECT_NEAR(b.d.DIS, path, 1e-9);
}

// Mean of g(1/(1 + delta)) for delta uniform within +-w, by Simpson's rule.
template <class G>
double momentumAverage(double w, G g) {
  const int n = 2000;
  const double h = 2.0 * w / n;
  double sum = 0.0;
  for (int i = 0; i <= n; ++i) {
    const double f = 1.0 / (1.0 - w + i * h);
    sum += (i == 0 || i == n ? 1.0 : (i % 2 ? 4.0 : 2.0)) * g(f);
  }
  return sum * h / 3.0 / (2.0 * w);
}

// A thin lens of strength k/(1 + delta): the mean kick moves SIG12 by <k> SIG11
// and the spread of strengths adds var(k) SIG11^2 to the squared emittance.
TEST(ChromaticLens, EmittanceGrowthIsTheVarianceOfTheStrength) {
  const double s55 = 400.0;  // momentum spread +-2 %
  const double fx = 200.0, fy = -350.0;
  Bench b({});
  b.d.ICHROM = 1;
  b.atRest(uprightBeam(1.2, 0.4, 6.0, 0.8, -0.5, 4.0, std::sqrt(s55)));
  const Mat5 s0 = b.d.SIG;
  LENS(b.t, Vec1<double, 5>{{fx, fy, 0, 0, 0}});
  const double w = std::sqrt(s55) * 1e-3;
  const double mean = momentumAverage(w, [](double f) { return f; });
  const double var = momentumAverage(w, [](double f) { return f * f; }) - mean * mean;
  ASSERT_GT(var, 1e-4);
  const struct {
    int plane;
    double focal;
  } planes[] = {{1, fx}, {2, fy}};
  for (const auto& p : planes) {
    const int i = 2 * p.plane - 1;
    const double k = -1000.0 / p.focal;  // mrad/mm
    const double e0 = emittance(s0, p.plane), e1 = emittance(b.d.SIG, p.plane);
    const double growth = k * k * var * s0(i, i) * s0(i, i);
    EXPECT_NEAR(e1 * e1 - e0 * e0, growth, 1e-3 * growth) << p.plane;
    EXPECT_NEAR(b.d.SIG(i, i + 1), s0(i, i + 1) + k * mean * s0(i, i), 1e-6 * std::abs(k * s0(i, i))) << p.plane;
  }
}

}  // namespace
}  // namespace zv
