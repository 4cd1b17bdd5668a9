// Transfer matrices of the element maps against the textbook hard-edge
// forms, in the units of the beam vector (mm, mrad, 1e-3): M(1,2) in m,
// M(2,1) in 1/m, M(1,5) in m, M(2,5) dimensionless.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/elements/bend.h"
#include "engine/elements/drift.h"
#include "engine/elements/magramp.h"
#include "engine/elements/quad.h"
#include "engine/elements/rotate.h"
#include "engine/elements/solenoid.h"
#include "engine/elements/thin_lens.h"
#include "engine/elements/wiggler.h"
#include "tests/engine/trace_bench.h"

namespace zv {
namespace {

using namespace testing_trace;

// 2x2 block of a transfer matrix in plane p (1 x, 2 y) from (c, s, -s/.. ).
void expectBlock(const Mat5& M, int p, double m11, double m12, double m21, double m22, double tol) {
  const int i = 2 * p - 1;
  EXPECT_NEAR(M(i, i), m11, tol);
  EXPECT_NEAR(M(i, i + 1), m12, tol);
  EXPECT_NEAR(M(i + 1, i), m21, tol * 1e3);
  EXPECT_NEAR(M(i + 1, i + 1), m22, tol);
}

// Textbook quadrupole block of strength k [1/m^2] over L [m].
void expectQuadBlock(const Mat5& M, int p, double k, double L) {
  if (k > 0) {
    const double r = std::sqrt(k);
    expectBlock(M, p, std::cos(r * L), std::sin(r * L) / r, -r * std::sin(r * L), std::cos(r * L), 1e-12);
  } else {
    const double r = std::sqrt(-k);
    expectBlock(M, p, std::cosh(r * L), std::sinh(r * L) / r, r * std::sinh(r * L), std::cosh(r * L), 1e-12);
  }
}

TEST(ElementMaps, DriftAndThinLens) {
  Bench b({});
  b.atRest();
  DRIFT(b.t, 250.0);
  expectBlock(b.d.RM, 1, 1, 0.25, 0, 1, 1e-15);
  expectBlock(b.d.RM, 2, 1, 0.25, 0, 1, 1e-15);
  b.atRest();
  LENS(b.t, Vec1<double, 5>{{200.0, -400.0, 0, 0, 0}});
  EXPECT_DOUBLE_EQ(b.d.RM(2, 1), -5.0);  // focusing, 1/f in 1/m
  EXPECT_DOUBLE_EQ(b.d.RM(4, 3), 2.5);   // negative focal length defocuses
  // Fy = 0: no kick in y, whatever came before.
  b.atRest();
  LENS(b.t, Vec1<double, 5>{{100.0, 0.0, 0, 0, 0}});
  EXPECT_DOUBLE_EQ(b.d.RM(2, 1), -10.0);
  EXPECT_EQ(b.d.RM(4, 3), 0.0);
}

struct QuadCase {
  double gradient, charge;
};
class QuadMatrix : public ::testing::TestWithParam<QuadCase> {};

TEST_P(QuadMatrix, HardEdgeBothPlanes) {
  Bench b({});
  b.d.Q = GetParam().charge;
  b.atRest();
  const double L = 80.0;
  QUAD(b.t, GetParam().gradient, L);
  const double k = GetParam().gradient / b.brho();  // 1/m^2, focusing x when positive
  expectQuadBlock(b.d.RM, 1, k, L / 1000.0);
  expectQuadBlock(b.d.RM, 2, -k, L / 1000.0);
  EXPECT_EQ(b.d.RM(1, 3), 0.0);
}
INSTANTIATE_TEST_SUITE_P(SignsAndCharges, QuadMatrix,
                         ::testing::Values(QuadCase{20.0, 1.0}, QuadCase{-20.0, 1.0}, QuadCase{20.0, -1.0},
                                           QuadCase{-35.0, -2.0}));

TEST(ElementMaps, QuadWithoutGradientIsDrift) {
  Bench b({});
  b.atRest();
  QUAD(b.t, 0.0, 120.0);
  expectBlock(b.d.RM, 1, 1, 0.12, 0, 1, 1e-15);
  expectBlock(b.d.RM, 2, 1, 0.12, 0, 1, 1e-15);
}

// Hard-edge solenoid with both fringe kicks, K = B / (2 Brho), C = cos KL,
// S = sin KL. Convention: a positive field turns x' toward +y at the
// entrance (x' += K y, y' -= K x), so the beam rotates clockwise seen
// along +z for a positive field and charge.
TEST(ElementMaps, SolenoidWithBothEdgesIsTextbook) {
  Bench b({});
  b.atRest();
  const double B = 2000.0, L = 150.0;
  SOLENOID(b.t, Vec1<double, 5>{{B, L, 0, 0, 0}});
  const double K = B * 1e-4 / (2.0 * b.brho()), l = L / 1000.0;
  const double C = std::cos(K * l), S = std::sin(K * l);
  const double T[4][4] = {{C * C, S * C / K, S * C, S * S / K},
                          {-K * S * C, C * C, -K * S * S, S * C},
                          {-S * C, -S * S / K, C * C, S * C / K},
                          {K * S * S, -S * C, -K * S * C, C * C}};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(b.d.RM(i + 1, j + 1), T[i][j], 1e-12) << i + 1 << "," << j + 1;
}

// Without edges: the helix of a uniform field, integrated here with RK4
// (x'' = k y', y'' = -k x', s in m).
TEST(ElementMaps, SolenoidWithoutEdgesIsTheUniformFieldHelix) {
  Bench b({});
  b.atRest();
  const double B = 3000.0, L = 100.0;
  SOLENOID(b.t, Vec1<double, 5>{{B, L, 1, 1, 0}});
  const double k = B * 1e-4 / b.brho();
  for (int col = 1; col <= 4; ++col) {
    std::array<double, 4> v{};
    v[static_cast<std::size_t>(col - 1)] = 1.0;
    auto f = [k](const std::array<double, 4>& u) {
      return std::array<double, 4>{u[1], k * u[3], u[3], -k * u[1]};
    };
    const int n = 2000;
    const double h = L / 1000.0 / n;
    for (int s = 0; s < n; ++s) {
      auto add = [](std::array<double, 4> a, const std::array<double, 4>& d, double w) {
        for (int i = 0; i < 4; ++i) a[static_cast<std::size_t>(i)] += w * d[static_cast<std::size_t>(i)];
        return a;
      };
      const auto k1 = f(v), k2 = f(add(v, k1, h / 2)), k3 = f(add(v, k2, h / 2)), k4 = f(add(v, k3, h));
      for (std::size_t i = 0; i < 4; ++i) v[i] += h / 6 * (k1[i] + 2 * k2[i] + 2 * k3[i] + k4[i]);
    }
    for (int row = 1; row <= 4; ++row) EXPECT_NEAR(b.d.RM(row, col), v[static_cast<std::size_t>(row - 1)], 1e-10);
  }
}

TEST(ElementMaps, SolenoidsBackToBackWithFlagsHaveNoKickAtTheJoint) {
  Bench b({});
  b.atRest();
  SOLENOID(b.t, Vec1<double, 5>{{2000.0, 60.0, 0, 1, 0}});
  SOLENOID(b.t, Vec1<double, 5>{{2000.0, 90.0, 1, 0, 0}});
  const Mat5 split = b.d.RM;
  b.atRest();
  SOLENOID(b.t, Vec1<double, 5>{{2000.0, 150.0, 0, 0, 0}});
  EXPECT_LT(maxAbsDiff(split, b.d.RM), 1e-13);
}

struct BendCase {
  double n;
};
class SectorBend : public ::testing::TestWithParam<BendCase> {};

TEST_P(SectorBend, TextbookWithDispersion) {
  Bench b({});
  b.atRest();
  const double deg = 30.0, rho = 500.0, n = GetParam().n;
  BEND(b.t, Vec1<double, 4>{{deg, rho, n, 0}});
  const double r = rho / 1000.0, L = r * deg * std::numbers::pi / 180.0;
  const double kx = std::sqrt(1.0 - n) / r, ky = std::sqrt(n) / r;
  const double cx = std::cos(kx * L), sx = std::sin(kx * L);
  expectBlock(b.d.RM, 1, cx, sx / kx, -kx * sx, cx, 1e-12);
  if (n == 0.0)
    expectBlock(b.d.RM, 2, 1, L, 0, 1, 1e-12);
  else
    expectBlock(b.d.RM, 2, std::cos(ky * L), std::sin(ky * L) / ky, -ky * std::sin(ky * L), std::cos(ky * L), 1e-12);
  EXPECT_NEAR(b.d.RM(1, 5), (1.0 - cx) / (r * kx * kx), 1e-12);  // m per 1e-3 = mm
  EXPECT_NEAR(b.d.RM(2, 5), sx / (r * kx), 1e-12);
  EXPECT_EQ(b.d.RM(5, 1), 0.0);
  EXPECT_EQ(b.d.RM(5, 5), 1.0);
}
INSTANTIATE_TEST_SUITE_P(FieldIndex, SectorBend, ::testing::Values(BendCase{0.0}, BendCase{0.5}));

TEST(ElementMaps, BendSignOfRadiusFollowsTheAngle) {
  Bench b({});
  b.atRest();
  BEND(b.t, Vec1<double, 4>{{-20.0, 400.0, 0.0, 0}});
  const Mat5 a = b.d.RM;
  b.atRest();
  BEND(b.t, Vec1<double, 4>{{-20.0, -400.0, 0.0, 0}});
  EXPECT_LT(maxAbsDiff(a, b.d.RM), 1e-15);
  EXPECT_LT(a(1, 5), 0.0);  // bent the other way
}

// The dispersion of a sector bend of angle t at radius r [mm] with field
// index n, without current: RM(1,5) = r (1 - cos(k t)) / (1000 (1 - n)) [mm
// per 1e-3], RM(2,5) = sin(k t) / k, k = sqrt(1 - n); at n = 1 the limits
// r t^2 / 2000 and t; above 1, k = sqrt(n - 1) and cosh, sinh. A negative
// angle bends the other way: both terms change sign. The values from
// Python's math module. Two radii, since at 1 m a radius in m reads the
// same as one in mm per 1000. At n = 1 the horizontal plane is a drift of
// the arc r t and the vertical one a focusing of k = 1 / r.
TEST(ElementMaps, BendDispersionWithFieldIndex) {
  struct Case {
    double deg, rho, n, r15, r25;
  };
  const double t = std::numbers::pi / 6.0;
  for (const Case& c : {Case{30.0, 1000.0, 1.0, 0.1370778389, 0.5235987756},
                        Case{30.0, 1000.0, 0.5, 0.1355191151, 0.5117181987},
                        Case{30.0, 2000.0, 1.0, 0.2741556778, 0.5235987756},
                        Case{30.0, 2000.0, 0.5, 0.2710382302, 0.5117181987},
                        Case{-30.0, 2000.0, 0.5, -0.2710382302, -0.5117181987},
                        Case{-30.0, 1000.0, 1.0, -0.1370778389, -0.5235987756},
                        Case{30.0, 2000.0, 1.5, 0.2773017449, 0.5356433301}}) {
    Bench b({});
    b.atRest();
    BEND(b.t, Vec1<double, 4>{{c.deg, c.rho, c.n, 0}});
    const std::string what = std::to_string(c.deg) + " deg, rho " + std::to_string(c.rho) + ", n " + std::to_string(c.n);
    EXPECT_NEAR(b.d.RM(1, 5), c.r15, 1e-9) << what;
    EXPECT_NEAR(b.d.RM(2, 5), c.r25, 1e-9) << what;
    EXPECT_EQ(b.d.RM(3, 5), 0.0) << what;
    EXPECT_EQ(b.d.RM(4, 5), 0.0) << what;
    if (c.n == 1.0) {
      const double r = c.rho / 1000.0;  // m
      expectBlock(b.d.RM, 1, 1, r * t, 0, 1, 1e-12);
      expectBlock(b.d.RM, 2, std::cos(t), r * std::sin(t), -std::sin(t) / r, std::cos(t), 1e-12);
    }
  }
}

TEST(ElementMaps, BendIndexOutsideRangeStaysFinite) {
  for (double n : {-0.5, 1.0, 1.5}) {
    Bench b({});
    b.atRest();
    BEND(b.t, Vec1<double, 4>{{30.0, 500.0, n, 0}});
    for (double v : b.d.RM.m) EXPECT_TRUE(std::isfinite(v)) << n;
    EXPECT_NEAR(b.d.RM(1, 1) * b.d.RM(2, 2) - b.d.RM(1, 2) * b.d.RM(2, 1), 1.0, 1e-12);
  }
}

TEST(ElementMaps, EdgeWithAndWithoutGap) {
  Bench b({});
  b.atRest();
  const double beta = 15.0 * std::numbers::pi / 180.0, rho = 600.0;
  EDGE(b.t, Vec1<double, 5>{{15.0, rho, 0, 0, 0}});
  EXPECT_NEAR(b.d.RM(2, 1), std::tan(beta) / (rho / 1000.0), 1e-12);
  EXPECT_NEAR(b.d.RM(4, 3), -std::tan(beta) / (rho / 1000.0), 1e-12);
  // With a gap: TRANSPORT's fringe correction psi with K1 = 0.45, K2 = 2.8.
  b.atRest();
  const double g = 40.0;
  EDGE(b.t, Vec1<double, 5>{{15.0, rho, g, 0, 0}});
  const double G = g / rho;
  const double psi = 0.45 * G * (1 + std::sin(beta) * std::sin(beta)) / std::cos(beta) * (1 - 0.45 * 2.8 * G * std::tan(beta));
  EXPECT_NEAR(b.d.RM(2, 1), std::tan(beta) / (rho / 1000.0), 1e-12);
  EXPECT_NEAR(b.d.RM(4, 3), -std::tan(beta - psi) / (rho / 1000.0), 1e-12);
  // No radius: no kick, no NaN.
  b.atRest();
  EDGE(b.t, Vec1<double, 5>{{15.0, 0.0, g, 0, 0}});
  EXPECT_EQ(b.d.RM, Mat5::identity());
}

TEST(ElementMaps, RotationByNinetyDegreesExchangesThePlanes) {
  Bench b({});
  b.atRest(uprightBeam(1.0, 0.0, 4.0, 2.0, 0.0, 1.0));
  ROTATE(b.t, 90.0);
  EXPECT_NEAR(b.d.RM(1, 3), 1.0, 1e-15);   // x_new = y
  EXPECT_NEAR(b.d.RM(3, 1), -1.0, 1e-15);  // y_new = -x
  EXPECT_NEAR(b.d.SIG(1, 1), 2.0, 1e-14);
  EXPECT_NEAR(b.d.SIG(3, 3), 4.0, 1e-14);
  b.d.DIR = -1.0;
  ROTATE(b.t, 90.0);
  EXPECT_LT(maxAbsDiff(b.d.RM, Mat5::identity()), 1e-15);
}

// Multiplies M by the textbook matrix of each wiggler part in order.
TEST(ElementMaps, WigglerIsItsPeriodsOfEdgesBendsAndDrifts) {
  Bench b({});
  b.atRest();
  const double L = 400.0, B = 5000.0, gap = 20.0, l = 40.0, s = 30.0;
  WIGGLER(b.t, Vec1<double, 5>{{L, B, gap, l, s}});
  const double rho = b.brho() / (B * 1e-4);  // m
  const double alpha = 2.0 * std::asin(l / 1000.0 / 2.0 / rho);
  const double arc = rho * alpha, period = 2 * (arc + s / 1000.0);
  const int periods = static_cast<int>(std::trunc(L / 1000.0 / period + 0.5));
  ASSERT_GE(periods, 2);
  auto driftM = [](double len) { Mat5 m = Mat5::identity(); m(1, 2) = m(3, 4) = len; return m; };
  auto bendM = [](double r, double a) {
    Mat5 m = Mat5::identity();
    m(1, 1) = m(2, 2) = std::cos(a);
    m(1, 2) = r * std::sin(a);
    m(2, 1) = -std::sin(a) / r;
    m(3, 4) = r * a;
    m(1, 5) = r * (1 - std::cos(a));
    m(2, 5) = std::sin(a);
    return m;
  };
  auto edgeM = [gap](double r, double be) {
    const double G = gap / 1000.0 / std::abs(r) * (r < 0 ? -1 : 1);
    const double psi = 0.255 * G * (1 + std::sin(be) * std::sin(be)) / std::cos(be) * (1 - 0.255 * 2.8 * G * std::tan(be));
    Mat5 m = Mat5::identity();
    m(2, 1) = std::tan(be) / r;
    m(4, 3) = -std::tan(be - psi) / r;
    return m;
  };
  Mat5 M = Mat5::identity();
  for (int p = 0; p < periods; ++p) {
    M = edgeM(rho, alpha / 2) * M;
    M = bendM(rho, alpha) * M;
    M = edgeM(rho, alpha / 2) * M;
    M = driftM(s / 1000.0) * M;
    M = edgeM(rho, alpha / 2) * M;
    M = bendM(-rho, -alpha) * M;
    M = edgeM(rho, alpha / 2) * M;
    M = driftM(s / 1000.0) * M;
  }
  EXPECT_LT(maxAbsDiff(b.d.RM, M), 1e-11);
}

TEST(ElementMaps, WigglerShorterThanHalfAPeriodDoesNothing) {
  Bench b({});
  b.atRest();
  WIGGLER(b.t, Vec1<double, 5>{{50.0, 5000.0, 20.0, 40.0, 30.0}});
  EXPECT_EQ(b.d.RM, Mat5::identity());
}

// Without current the matrices do not depend on the step length.
TEST(ElementMaps, MatricesWithoutCurrentDoNotDependOnTheStep) {
  const std::vector<std::function<void(TraceContext&)>> maps{
      [](TraceContext& t) { DRIFT(t, 173.0); },
      [](TraceContext& t) { QUAD(t, 25.0, 97.0); },
      [](TraceContext& t) { QUAD(t, -25.0, 97.0); },
      [](TraceContext& t) { SOLENOID(t, Vec1<double, 5>{{2500.0, 133.0, 0, 0, 0}}); },
      [](TraceContext& t) { BEND(t, Vec1<double, 4>{{25.0, 350.0, 0.4, 0}}); },
      [](TraceContext& t) { DOUBLET(t, Vec1<double, 5>{{30.0, 60.0, 25.0, 0, 0}}); },
      [](TraceContext& t) { TRIPLET(t, Vec1<double, 5>{{30.0, 40.0, 20.0, -35.0, 70.0}}); },
  };
  for (std::size_t i = 0; i < maps.size(); ++i) {
    Bench b({});
    b.d.SMAX = 5.0;
    b.atRest();
    maps[i](b.t);
    const Mat5 coarse = b.d.RM;
    b.d.SMAX = 0.37;
    b.atRest();
    maps[i](b.t);
    EXPECT_LT(maxAbsDiff(coarse, b.d.RM), 1e-12) << "map " << i;
  }
}

TEST(ElementMaps, DoubletForwardThenBackwardReturns) {
  Bench b({});
  const Mat5 s0 = uprightBeam(0.5, 1.0, 9.0, 0.3, -0.5, 9.0);
  b.atRest(s0);
  DOUBLET(b.t, Vec1<double, 5>{{30.0, 60.0, 25.0, 0, 0}});
  b.d.DIR = -1.0;
  DOUBLET(b.t, Vec1<double, 5>{{30.0, 60.0, 25.0, 0, 0}});
  EXPECT_LT(maxAbsDiff(b.d.SIG, s0), 1e-12 * s0(4, 4));
  EXPECT_LT(maxAbsDiff(b.d.RM, Mat5::identity()), 1e-12);
}

TEST(ElementMaps, RampWithEqualFieldsIsTheSolenoidBody) {
  Bench b({});
  b.atRest();
  MAGRAMP(b.t, Vec1<double, 5>{{1500.0, 1500.0, 120.0, 0, 0}});
  const Mat5 rampM = b.d.RM;
  b.atRest();
  SOLENOID(b.t, Vec1<double, 5>{{1500.0, 120.0, 1, 1, 0}});
  EXPECT_LT(maxAbsDiff(rampM, b.d.RM), 1e-13);
}

// From 0 to B the ramp's kicks add up to the entrance kick of a solenoid of
// field B: a ramp over a vanishing length is that kick.
TEST(ElementMaps, ShortRampIsTheSolenoidEdgeKick) {
  Bench b({});
  b.atRest();
  MAGRAMP(b.t, Vec1<double, 5>{{0.0, 2000.0, 0.01, 0, 0}});  // one step
  const double k = 2000.0 * 1e-4 / b.brho();
  EXPECT_NEAR(b.d.RM(2, 3), k / 2, 1e-6);
  EXPECT_NEAR(b.d.RM(4, 1), -k / 2, 1e-6);
}

}  // namespace
}  // namespace zv
