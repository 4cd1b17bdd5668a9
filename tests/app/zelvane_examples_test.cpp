// The bundled examples read without a box and trace to what their optics
// say, checked with the test's own 2x2 transfer matrices.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "tests/app/file_read_fixture.h"

namespace zv {
namespace {

struct M2 {
  double a, b, c, d;  // [[a, b], [c, d]], lengths in m
};
M2 operator*(const M2& x, const M2& y) {
  return {x.a * y.a + x.b * y.c, x.a * y.b + x.b * y.d, x.c * y.a + x.d * y.c, x.c * y.b + x.d * y.d};
}
M2 drift(double L) { return {1, L, 0, 1}; }
// A quadrupole of strength k [1/m^2] (positive focuses) and length L [m].
M2 quad(double k, double L) {
  const double s = std::sqrt(std::abs(k));
  if (k > 0) return {std::cos(s * L), std::sin(s * L) / s, -s * std::sin(s * L), std::cos(s * L)};
  return {std::cosh(s * L), std::sinh(s * L) / s, s * std::sinh(s * L), std::cosh(s * L)};
}
// Twiss (alpha, beta) carried by M from an upright ellipse of beta b0.
std::pair<double, double> carry(const M2& m, double b0) {
  const double g0 = 1.0 / b0;
  const double beta = m.a * m.a * b0 + m.b * m.b * g0;
  const double alpha = -(m.a * m.c * b0 + m.b * m.d * g0);
  return {alpha, beta};
}

class Examples : public testing::FileRead {
 protected:
  void read(const char* name) { FileRead::read(std::string(ZV_EXAMPLES) + "/" + name); }
};

TEST_F(Examples, TheDoubletFocusesBothPlanesToAWaist) {
  read("doublet_waist.zvx");
  trace();
  const ZELVANE_DATA& d = s_.p.D;
  const double W = 2.0, ER = 938.272;
  const double brho = std::sqrt(W * W + 2 * W * ER) / 299.792458;  // T m
  const double k1 = 4.0 / brho, k2 = -3.462 / brho;
  const M2 mx = drift(0.4675) * quad(k2, 0.1) * drift(0.05) * quad(k1, 0.1) * drift(0.2);
  const M2 my = drift(0.4675) * quad(-k2, 0.1) * drift(0.05) * quad(-k1, 0.1) * drift(0.2);
  const auto [ax, bx] = carry(mx, 2.0);
  const auto [ay, by] = carry(my, 2.0);
  EXPECT_NEAR(ax, 0.0, 2e-3);  // the file's numbers are rounded
  EXPECT_NEAR(ay, 0.0, 2e-3);
  EXPECT_NEAR(d.BEAMO(1), ax, 2e-3);
  EXPECT_NEAR(d.BEAMO(2), bx, 2e-3);
  EXPECT_NEAR(d.BEAMO(3), ay, 2e-3);
  EXPECT_NEAR(d.BEAMO(4), by, 1e-2);
}

TEST_F(Examples, TheFodoChannelWithoutCurrentIsMatched) {
  read("fodo.zvx");
  s_.p.D.XI = 0.0;
  trace();
  const ZELVANE_DATA& d = s_.p.D;
  // Four periods of a matched cell give the starting ellipses back.
  EXPECT_NEAR(d.BEAMO(1), 0.0, 2e-3);
  EXPECT_NEAR(d.BEAMO(2), 0.764, 2e-3);
  EXPECT_NEAR(d.BEAMO(3), 0.0, 2e-3);
  EXPECT_NEAR(d.BEAMO(4), 0.327, 2e-3);
}

TEST_F(Examples, TheBendTracesToFiniteEllipsesWithTheEmittanceKept) {
  read("bend_edges.zvx");
  trace();
  const ZELVANE_DATA& d = s_.p.D;
  for (int i = 1; i <= 4; ++i) EXPECT_TRUE(std::isfinite(d.BEAMO(i))) << i;
  EXPECT_NEAR(d.EMITO(2), 5.0, 1e-6);  // the vertical plane has no dispersion
}

}  // namespace
}  // namespace zv
