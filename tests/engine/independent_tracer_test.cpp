// Whole traces against the test's own tracer, written from the textbook
// matrices (hard-edge quadrupole, uniform-field solenoid with its fringe
// kicks, sector bend with dispersion, TRANSPORT's pole-face edge, rotation,
// thin lens) and the kick of a uniformly charged elliptical beam taken along
// the principal axes of the position ellipse found by its eigenvectors; and a
// magnetic ramp against an integration of the paraxial equations of a
// linearly rising axial field.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "engine/elements/magramp.h"
#include "engine/trace/follow.h"
#include "tests/engine/trace_bench.h"

namespace zv {
namespace {

using namespace testing_trace;

// One plane of x'' = -k x over l [m], k [1/m^2]: entries in m and 1/m.
void plane(Mat5& R, int i, double k, double l) {
  double c = 1.0, s = l, m21 = 0.0;
  if (k > 0) {
    const double r = std::sqrt(k);
    c = std::cos(r * l);
    s = std::sin(r * l) / r;
    m21 = -r * std::sin(r * l);
  } else if (k < 0) {
    const double r = std::sqrt(-k);
    c = std::cosh(r * l);
    s = std::sinh(r * l) / r;
    m21 = r * std::sinh(r * l);
  }
  R(i, i) = R(i + 1, i + 1) = c;
  R(i, i + 1) = s;
  R(i + 1, i) = m21;
}

struct OwnTracer {
  Mat5 S, M = Mat5::identity();
  double brho = 0.0, scl = 0.0, smax = 5.0, dir = 1.0;

  void apply(const Mat5& R) {
    S = R * S * transpose(R);
    M = R * M;
  }
  // Kick of strength k [mm mrad] for a uniform ellipse with the beam's
  // position ellipse; a correlation up to 0.001 mm^2 taken as upright.
  void spaceCharge(double k) {
    if (k == 0.0) return;
    const double a11 = S(1, 1), a33 = S(3, 3), a13 = S(1, 3);
    double ux = 1.0, uy = 0.0, l1 = a11, l2 = a33;
    if (std::abs(a13) > 0.001) {
      const double m = (a11 + a33) / 2, r = std::sqrt((a11 - a33) * (a11 - a33) / 4 + a13 * a13);
      l1 = m + r;
      l2 = m - r;
      ux = a13;
      uy = l1 - a11;
      const double n = std::hypot(ux, uy);
      ux /= n;
      uy /= n;
    }
    const double a = std::sqrt(l1), b = std::sqrt(l2);
    const double ka = k / (a * (a + b)), kb = k / (b * (a + b));
    Mat5 K = Mat5::identity();  // ka u u^T + kb v v^T on the positions, v = (-uy, ux)
    K(2, 1) = ka * ux * ux + kb * uy * uy;
    K(2, 3) = K(4, 1) = (ka - kb) * ux * uy;
    K(4, 3) = ka * uy * uy + kb * ux * ux;
    apply(K);
  }
  void steps(double L, double slack, const std::function<Mat5(double)>& half) {
    const int NS = static_cast<int>(std::trunc(L / smax + slack));
    if (NS <= 0) return;
    const double DL = dir * L / NS;
    const Mat5 H = half(DL / 2000.0);
    for (int i = 0; i < NS; ++i) {
      apply(H);
      spaceCharge(scl * DL);
      apply(H);
    }
  }
  void drift(double L) {
    steps(L, 0.9999, [](double l) {
      Mat5 R = Mat5::identity();
      R(1, 2) = R(3, 4) = l;
      return R;
    });
  }
  void quad(double G, double L) {
    const double k = G / brho;
    steps(L, 0.999, [k](double l) {
      Mat5 R = Mat5::identity();
      plane(R, 1, k, l);
      plane(R, 3, -k, l);
      return R;
    });
  }
  void solenoid(double B, double L, double entranceOff, double exitOff) {
    const double k = B * 1e-4 / brho;  // 1/m
    auto fringe = [&](double a) {
      Mat5 E = Mat5::identity();
      E(2, 3) = a;
      E(4, 1) = -a;
      apply(E);
    };
    if (std::trunc(L / smax + 0.999) <= 0) return;
    // The beam meets the exit first on the way back.
    if ((dir > 0 ? entranceOff : exitOff) != 1) fringe(k / 2);
    steps(L, 0.999, [k](double l) {  // x'' = k y', y'' = -k x'
      Mat5 R = Mat5::identity();
      const double t = k * l;
      R(1, 2) = R(3, 4) = std::sin(t) / k;
      R(1, 4) = (1 - std::cos(t)) / k;
      R(3, 2) = -(1 - std::cos(t)) / k;
      R(2, 2) = R(4, 4) = std::cos(t);
      R(2, 4) = std::sin(t);
      R(4, 2) = -std::sin(t);
      return R;
    });
    if ((dir > 0 ? exitOff : entranceOff) != 1) fringe(-k / 2);
  }
  void bend(double deg, double radius, double n) {
    const double rho = ((deg < 0) != (radius < 0)) ? -radius : radius;
    const double r = rho / 1000.0;
    steps(rho * deg * std::numbers::pi / 180.0, 0.999, [r, n](double l) {
      Mat5 R = Mat5::identity();
      const double kx = (1 - n) / (r * r);
      plane(R, 1, kx, l);
      plane(R, 3, n / (r * r), l);
      R(1, 5) = (1 - std::cos(std::sqrt(kx) * l)) / (r * kx);  // m per unit = mm per 1e-3
      R(2, 5) = std::sin(std::sqrt(kx) * l) / (r * std::sqrt(kx));
      return R;
    });
  }
  void edge(double deg, double radius, double gap) {
    const double b = deg * std::numbers::pi / 180.0, r = radius / 1000.0, G = gap / radius;
    const double psi = 0.45 * G * (1 + std::sin(b) * std::sin(b)) / std::cos(b) * (1 - 0.45 * 2.8 * G * std::tan(b));
    Mat5 E = Mat5::identity();
    E(2, 1) = dir * std::tan(b) / r;
    E(4, 3) = -dir * std::tan(b - psi) / r;
    apply(E);
  }
  void rotation(double deg) {
    const double t = dir * deg * std::numbers::pi / 180.0;
    Mat5 R = Mat5::identity();
    R(1, 1) = R(2, 2) = R(3, 3) = R(4, 4) = std::cos(t);
    R(1, 3) = R(2, 4) = std::sin(t);
    R(3, 1) = R(4, 2) = -std::sin(t);
    apply(R);
  }
  void lens(double fx, double fy) {
    Mat5 K = Mat5::identity();
    K(2, 1) = -dir / (fx / 1000.0);
    K(4, 3) = -dir / (fy / 1000.0);
    apply(K);
  }
};

double largest(const Mat5& m) {
  double s = 0.0;
  for (double v : m.m) s = std::max(s, std::abs(v));
  return s;
}

struct LineCase {
  const char* name;
  bool backward;
};
class OwnTracerLine : public ::testing::TestWithParam<LineCase> {};

// Every magnetic map, a tilted beam (after the solenoid and the rotations),
// unequal planes, a current change, momentum spread through a bend.
TEST_P(OwnTracerLine, TraceIsTheTextbookMapsWithSpaceCharge) {
  const std::vector<Elem> line{drift(37),
                               quad(12, 80),
                               drift(25.3),
                               {NT_DOUBLET, {-9, 60, 30, 0, 0}},
                               solenoid(2500, 130, 0, 1),
                               lens(300, -700),
                               rotation(17),
                               drift(44),
                               bend(25, 600, 0.3),
                               edge(12, 600, 30),
                               current(4),
                               {NT_TRIPLET, {7, 40, 20, -11, 70}},
                               solenoid(-1800, 95, 1, 0),
                               rotation(-40),
                               drift(60),
                               bend(-15, 800, 0)};
  Bench b(line);
  b.d.XI = 15.0;
  b.d.BEAMI = Vec1<double, 4>{{0.7, 0.15, -1.2, 0.22}};
  b.d.EMITI = Vec1<double, 2>{{5.0, 11.0}};
  b.d.DPOP = 1.5;
  const bool back = GetParam().backward;
  if (back) std::swap(b.d.N1, b.d.N2);
  FOLLOW(b.t, 0);

  OwnTracer m;
  m.S = uprightBeam(0.15, 0.7, 5.0, 0.22, -1.2, 11.0, 1.5);
  m.brho = b.brho();
  m.dir = back ? -1.0 : 1.0;
  const double T = b.d.W / b.d.ER, bg = std::sqrt(T * (T + 2));
  const double wavelength = 299.792458e6 / (b.d.FREQ * 1e6) * 1000.0;  // mm
  const double perMmPerMa = wavelength * 9e-8 / b.d.ER / (bg * bg * bg);
  double current = 15.0;
  const int n = static_cast<int>(line.size());
  for (int q = 0; q < n; ++q) {
    const Elem& e = line[static_cast<std::size_t>(back ? n - 1 - q : q)];
    const auto& a = e.a;
    m.scl = perMmPerMa * current;
    switch (e.type) {
      case NT_DRIFT: m.drift(a[0]); break;
      case NT_QUAD: m.quad(a[0], a[1]); break;
      case NT_DOUBLET: {
        const double g = back ? -a[0] : a[0];
        m.quad(g, a[1]);
        m.drift(a[2]);
        m.quad(-g, a[1]);
        break;
      }
      case NT_TRIPLET:
        m.quad(a[0], a[1]);
        m.drift(a[2]);
        m.quad(a[3], a[4]);
        m.drift(a[2]);
        m.quad(a[0], a[1]);
        break;
      case NT_SOLENOID: m.solenoid(a[0], a[1], a[2], a[3]); break;
      case NT_LENS: m.lens(a[0], a[1]); break;
      case NT_ROTATE: m.rotation(a[0]); break;
      case NT_BEND: m.bend(a[0], a[1], a[2]); break;
      case NT_EDGE: m.edge(a[0], a[1], a[2]); break;
      case NT_CURRENT: current += m.dir * a[0]; break;
      default: FAIL() << e.type;
    }
  }
  ASSERT_GT(std::abs(m.S(1, 3)), 0.001);  // the line ends with a tilted beam
  EXPECT_LT(maxAbsDiff(b.d.SIG, m.S), 1e-10 * largest(m.S));
  EXPECT_LT(maxAbsDiff(b.d.RM, m.M), 1e-10 * largest(m.M));
  EXPECT_DOUBLE_EQ(b.d.XIRUN, current);
}
INSTANTIATE_TEST_SUITE_P(Directions, OwnTracerLine,
                         ::testing::Values(LineCase{"forward", false}, LineCase{"backward", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// x'' = k y' + k'/2 y, y'' = -k x' - k'/2 x (s in m, k = B / Brho), by RK4.
Mat5 rampByIntegration(double B1, double B2, double Lmm, double brho, int n) {
  const double L = Lmm / 1000.0, k1 = B1 * 1e-4 / brho, kp = (B2 - B1) * 1e-4 / brho / L;
  using V = std::array<double, 4>;
  auto f = [&](double s, const V& u) {
    const double k = k1 + kp * s;
    return V{u[1], k * u[3] + kp / 2 * u[2], u[3], -k * u[1] - kp / 2 * u[0]};
  };
  auto plus = [](V a, const V& d, double w) {
    for (std::size_t i = 0; i < 4; ++i) a[i] += w * d[i];
    return a;
  };
  Mat5 M = Mat5::identity();
  const double h = L / n;
  for (int col = 1; col <= 4; ++col) {
    V v{};
    v[static_cast<std::size_t>(col - 1)] = 1.0;
    for (int i = 0; i < n; ++i) {
      const double s = i * h;
      const V a1 = f(s, v), a2 = f(s + h / 2, plus(v, a1, h / 2)), a3 = f(s + h / 2, plus(v, a2, h / 2)),
              a4 = f(s + h, plus(v, a3, h));
      for (std::size_t j = 0; j < 4; ++j) v[j] += h / 6 * (a1[j] + 2 * a2[j] + 2 * a3[j] + a4[j]);
    }
    for (int r = 1; r <= 4; ++r) M(r, col) = v[static_cast<std::size_t>(r - 1)];
  }
  return M;
}

struct RampCase {
  double smax, tol;  // the map's error falls as the step squared
};
class RampIntegration : public ::testing::TestWithParam<RampCase> {};

TEST_P(RampIntegration, RampIsTheRisingFieldAndBackwardItsInverse) {
  Bench b({});
  b.d.SMAX = GetParam().smax;
  b.atRest();
  const Vec1<double, 5> P{{500.0, 3000.0, 200.0, 0, 0}};
  MAGRAMP(b.t, P);
  EXPECT_LT(maxAbsDiff(b.d.RM, rampByIntegration(500, 3000, 200, b.brho(), 20000), 4), GetParam().tol);
  const Mat5 forward = b.d.RM;
  b.d.DIR = -1.0;
  b.d.RM = Mat5::identity();
  MAGRAMP(b.t, P);
  EXPECT_LT(maxAbsDiff(b.d.RM * forward, Mat5::identity()), 1e-13);
}
INSTANTIATE_TEST_SUITE_P(Steps, RampIntegration, ::testing::Values(RampCase{5.0, 5e-6}, RampCase{0.5, 5e-8}));

}  // namespace
}  // namespace zv
