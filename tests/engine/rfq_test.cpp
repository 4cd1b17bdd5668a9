// RFQ cells and ramped sections, traced, against the test's own integration
// of the equations of motion in the RF quadrupole field.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <utility>

#include "engine/step/space_charge.h"
#include "tests/engine/fields_trace.h"

namespace zv {
namespace {

using namespace testing_fields;

constexpr double pi = std::numbers::pi;

Elem rfq(double vOverR2, double av, double cl, double phaseDeg, double type) {
  return {NT_RFQ, {vOverR2, av, cl, phaseDeg, type}};
}
Elem rfqb(double b1, double b2, double cl, double phaseDeg, double type) {
  return {NT_RFQB, {b1, b2, cl, phaseDeg, type}};
}

// A 100 keV proton at 425 MHz: beta lambda about 10.3 mm.
constexpr double W0 = 0.1;
struct Particle {
  double gam, beta, betaLambda;
};
Particle particle(const FieldTrace& f, double w) {
  const double gam = 1 + w / f.d.ER, beta = std::sqrt(1 - 1 / (gam * gam));
  return {gam, beta, beta * f.d.WAVEL};
}

std::vector<Elem> cells(int n, const Elem& cell) { return std::vector<Elem>(static_cast<std::size_t>(n), cell); }

// The cells' 18 steps per half period leave a phase error of a few 1e-3 in
// these strongly focusing rows (the exact integration here converges to it
// as the steps shrink); an area error would show in the determinant.
void expectCloseToTheMotion(const Mat2& a, const Mat2& b) {
  EXPECT_NEAR(a.m11, b.m11, 0.01);
  EXPECT_NEAR(a.m12, b.m12, 1e-4);  // mm/mrad
  EXPECT_NEAR(a.m21, b.m21, 0.01 * std::abs(b.m21) + 0.01);
  EXPECT_NEAR(a.m22, b.m22, 0.01);
  EXPECT_NEAR(a.det(), 1.0, 1e-11);
}

struct PhaseCase {
  const char* name;
  double type;
  double lengthInBetaLambda;
  double offsetDeg;
  int cellsInRow;
};
class RfPhase : public ::testing::TestWithParam<PhaseCase> {};

// The phase follows the particle: 2 pi per beta lambda, plus each cell's
// offset.
TEST_P(RfPhase, AdvancesByTheFlightTimeAndTheOffsets) {
  const PhaseCase& p = GetParam();
  FieldTrace probe({drift(1)}, W0);
  const double bl = particle(probe, W0).betaLambda;
  FieldTrace f(cells(p.cellsInRow, rfq(0, 0, p.lengthInBetaLambda * bl, p.offsetDeg, p.type)), W0);
  f.trace(1, p.cellsInRow);
  const double perCell = 2 * pi * p.lengthInBetaLambda + p.offsetDeg * pi / 180;
  EXPECT_NEAR(f.d.PHI, p.cellsInRow * perCell, 1e-11);
}

INSTANTIATE_TEST_SUITE_P(Cells, RfPhase,
                         ::testing::Values(PhaseCase{"StandardHalfPeriod", 0, 0.5, 0, 1},
                                           PhaseCase{"StandardWithOffset", 1, 0.5, 30, 3},
                                           PhaseCase{"FringeCell", 2, 0.75, -10, 2},
                                           PhaseCase{"EntryFringe", -3, 1.0, 0, 1}),
                         [](const ::testing::TestParamInfo<PhaseCase>& i) { return std::string(i.param.name); });

// Ten standard cells without acceleration: x'' = -K sin(phi(z)) x with
// K = (q V / r0^2) / (m c^2 beta^2 gamma), phi = 2 pi z / (beta lambda).
class VaneFocusing : public ::testing::Test {
 protected:
  static constexpr double vOverR2 = 8.0;  // kV/mm^2
  FieldTrace probe{{drift(1)}, W0};
  Particle p = particle(probe, W0);
  double K = vOverR2 / 1000 / probe.d.ER / (p.beta * p.beta * p.gam);
  Elem cell = rfq(vOverR2, 0, p.betaLambda / 2, 0, 0);
};

TEST_F(VaneFocusing, RowOfCellsAgainstTheEquationOfMotion) {
  FieldTrace f(cells(10, cell), W0);
  f.trace(1, 10);
  const double len = 5 * p.betaLambda;
  auto kx = [&](double z) { return K * std::sin(2 * pi * z / p.betaLambda); };
  const Mat2 mx = focusingMatrix(kx, 0, len, 20000);
  const Mat2 my = focusingMatrix([&](double z) { return -kx(z); }, 0, len, 20000);
  expectCloseToTheMotion(f.xBlock(), mx);
  expectCloseToTheMotion(f.yBlock(), my);
  EXPECT_NEAR(f.d.WW, W0, 0.0);
}

TEST_F(VaneFocusing, PhaseAdvanceOfTheSmoothApproximation) {
  // Weak focusing, 40 cells: 20 periods of beta lambda. The smooth
  // approximation gives sigma = K (beta lambda)^2 / (2 sqrt 2 pi) per period.
  const double weak = 2.0;
  const double k = weak / 1000 / probe.d.ER / (p.beta * p.beta * p.gam);
  const double sigma = k * p.betaLambda * p.betaLambda / (2 * std::sqrt(2.0) * pi);
  ASSERT_LT(20 * sigma, pi);  // the advance over the row stays below half a turn
  FieldTrace f(cells(40, rfq(weak, 0, p.betaLambda / 2, 0, 0)), W0);
  f.trace(1, 40);
  const double cx = (f.d.RM(1, 1) + f.d.RM(2, 2)) / 2, cy = (f.d.RM(3, 3) + f.d.RM(4, 4)) / 2;
  EXPECT_NEAR(std::acos(cx) / 20, sigma, 0.02 * sigma);
  EXPECT_NEAR(std::acos(cy) / 20, sigma, 0.02 * sigma);
}

// Cells that do not accelerate, with both terms of the RF quadrupole field:
// the vane term V/r0^2 and the radial term of the accelerating potential
// (A V / 2) s(Z), whose Laplace term near the axis is -(r^2 / 4) times its
// second derivative, so x'' = -(q / (m c^2 beta^2 gamma)) sin(phi) x times
//   x: V/r0^2 v(Z) + SGN (A V / 4) (-s''(Z))     y: -V/r0^2 v(Z) + SGN (A V / 4) (-s''(Z)).
// Standard cell (k = pi / CL): v = 1, s = cos kZ. Fringe cell (k = pi / 2CL):
// both shaped, v = s = 0.75 (cos kZ + cos 3kZ / 3), zero at the far end.
// Z runs from 0 to CL, or from -CL to 0 with SGN = -1 when A(5) < 0.
struct CellCase {
  const char* name;
  double type;
  double lengthInBetaLambda;
};
class CellFields : public ::testing::TestWithParam<CellCase> {};

TEST_P(CellFields, VaneAndRfTermsThroughARowOfCellsAgainstTheEquationOfMotion) {
  const CellCase& c = GetParam();
  FieldTrace probe({drift(1)}, W0);
  const Particle p = particle(probe, W0);
  const double cl = c.lengthInBetaLambda * p.betaLambda, vOverR2 = 1.0, av = 12.0, offsetDeg = 25.0;
  const int n = 3;
  FieldTrace f(cells(n, rfq(vOverR2, av, cl, offsetDeg, c.type)), W0);
  f.trace(1, n);
  EXPECT_EQ(f.d.WW, W0);  // none of these cells accelerates

  const bool fringe = std::abs(c.type) >= 2;
  const double k = fringe ? pi / (2 * cl) : pi / cl, sgn = c.type < 0 ? -1.0 : 1.0;
  const double perVolt = 1.0 / 1000 / probe.d.ER / (p.beta * p.beta * p.gam);  // 1/mm^2 per kV/mm^2
  const auto shape = [&](double Z) { return fringe ? 0.75 * (std::cos(k * Z) + std::cos(3 * k * Z) / 3) : std::cos(k * Z); };
  const auto minusCurvature = [&](double Z) {
    return fringe ? 0.75 * k * k * (std::cos(k * Z) + 3 * std::cos(3 * k * Z)) : k * k * std::cos(k * Z);
  };
  Mat2 mx{1, 0, 0, 1}, my{1, 0, 0, 1};
  for (int i = 0; i < n; ++i) {
    const double z0 = i * cl, phi0 = (i + 1) * offsetDeg * pi / 180 + i * 2 * pi * cl / p.betaLambda;
    const auto strength = [&](double z, double vaneSign) {
      const double zl = z - z0, Z = c.type < 0 ? zl - cl : zl;
      const double sp = std::sin(phi0 + 2 * pi * zl / p.betaLambda);
      return perVolt * sp * (vaneSign * vOverR2 * (fringe ? shape(Z) : 1.0) + sgn * av / 4 * minusCurvature(Z));
    };
    mx = focusingMatrix([&](double z) { return strength(z, 1.0); }, z0, z0 + cl, 4000) * mx;
    my = focusingMatrix([&](double z) { return strength(z, -1.0); }, z0, z0 + cl, 4000) * my;
  }
  for (const auto& [got, want] : {std::pair{f.xBlock(), mx}, std::pair{f.yBlock(), my}}) {
    EXPECT_NEAR(got.m11, want.m11, 2e-3);
    EXPECT_NEAR(got.m12, want.m12, 1e-5);  // mm/mrad
    EXPECT_NEAR(got.m21, want.m21, 0.01 * std::abs(want.m21) + 0.01);  // mrad/mm
    EXPECT_NEAR(got.m22, want.m22, 2e-3);
  }
}

INSTANTIATE_TEST_SUITE_P(Cells, CellFields,
                         ::testing::Values(CellCase{"Standard", 0, 0.5}, CellCase{"StandardEntrySide", -0.5, 0.5},
                                           CellCase{"ExitFringe", 2, 0.75}, CellCase{"EntryFringe", -2, 0.75}),
                         [](const ::testing::TestParamInfo<CellCase>& i) { return std::string(i.param.name); });

TEST(RfqAcceleration, CellGainsQuarterPiAvCosPhi) {
  FieldTrace probe({drift(1)}, 2.0);
  const Particle p = particle(probe, 2.0);
  const double av = 10.0;  // kV, a small gain: beta stays nearly constant
  for (double phi0 : {0.0, 60.0, -45.0}) {
    FieldTrace f({rfq(0, av, p.betaLambda / 2, phi0, 1)}, 2.0);
    f.trace(1, 1);
    // Close to it: the phase slips a little as the particle speeds up.
    EXPECT_NEAR(f.d.WW - 2.0, pi / 4 * av / 1000 * std::cos(phi0 * pi / 180), 1e-3 * av / 1000) << phi0;
  }
  // The same cell integrated here, phase slip with the gain included:
  // dW/dz = (k A V / 2) sin(k z) sin(phi), dphi/dz = 2 pi / (beta(W) lambda).
  const double cl = p.betaLambda / 2, k = pi / cl;
  double w = 2.0, phi = 0.0;
  const int n = 4000;
  const double h = cl / n;
  auto rhs = [&](double z, double ww, double ph, double& dw, double& dph) {
    const double g = 1 + ww / probe.d.ER;
    dw = k * av / 1000 / 2 * std::sin(k * z) * std::sin(ph);
    dph = 2 * pi / (std::sqrt(1 - 1 / (g * g)) * probe.d.WAVEL);
  };
  for (int i = 0; i < n; ++i) {
    const double z = i * h;
    double a1, b1, a2, b2, a3, b3, a4, b4;
    rhs(z, w, phi, a1, b1);
    rhs(z + h / 2, w + h / 2 * a1, phi + h / 2 * b1, a2, b2);
    rhs(z + h / 2, w + h / 2 * a2, phi + h / 2 * b2, a3, b3);
    rhs(z + h, w + h * a3, phi + h * b3, a4, b4);
    w += h / 6 * (a1 + 2 * a2 + 2 * a3 + a4);
    phi += h / 6 * (b1 + 2 * b2 + 2 * b3 + b4);
  }
  FieldTrace f({rfq(0, av, cl, 0, 1)}, 2.0);
  f.trace(1, 1);
  EXPECT_NEAR(f.d.WW, w, 1e-7);
  EXPECT_NEAR(f.d.PHI, phi, 1e-6);
}

TEST(RfqAcceleration, NoGainWithoutAccelerationAndLossInAnEntryCell) {
  FieldTrace probe({drift(1)}, 2.0);
  const Particle p = particle(probe, 2.0);
  FieldTrace zero({rfq(5, 50, p.betaLambda / 2, 0, 0)}, 2.0);
  zero.trace(1, 1);
  EXPECT_EQ(zero.d.WW, 2.0);
  FieldTrace up({rfq(0, 10, p.betaLambda / 2, 0, 1)}, 2.0), down({rfq(0, 10, p.betaLambda / 2, 0, -1)}, 2.0);
  up.trace(1, 1);
  down.trace(1, 1);
  EXPECT_GT(up.d.WW, 2.0);
  EXPECT_NEAR(down.d.WW - 2.0, -(up.d.WW - 2.0), 2e-5);  // slipping the other way
}

// Ramped sections: the focusing constant B / lambda^2 runs from B1 at the
// start to B2 at the end; x'' = -(B(z) / lambda^2 / (beta^2 gamma)) sin(phi) x.
struct RampCase {
  const char* name;
  double b1, b2, type;
};
class RampedSection : public ::testing::TestWithParam<RampCase> {};

TEST_P(RampedSection, FocusingRunsFromItsStartToItsEndValue) {
  const RampCase& r = GetParam();
  FieldTrace probe({drift(1)}, W0);
  const Particle p = particle(probe, W0);
  const double cl = 4 * p.betaLambda, lam = probe.d.WAVEL;
  // The profile of the parameter from z = 0 to CL.
  auto b = [&](double z) {
    const double u = z / cl;
    if (r.type != 1) return r.b1 + (r.b2 - r.b1) * u;
    if (r.b1 < r.b2) return r.b1 + (r.b2 - r.b1) * std::pow(std::sin(pi / 2 * u), 3);
    return r.b2 + (r.b1 - r.b2) * std::pow(std::cos(pi / 2 * u), 3);
  };
  EXPECT_DOUBLE_EQ(b(0), r.b1);
  EXPECT_NEAR(b(cl), r.b2, 1e-12);
  auto kx = [&](double z) {
    return b(z) / (lam * lam) / (p.beta * p.beta * p.gam) * std::sin(2 * pi * z / p.betaLambda + pi / 3);
  };
  FieldTrace f({rfqb(r.b1, r.b2, cl, 60, r.type)}, W0);
  f.trace(1, 1);
  expectCloseToTheMotion(f.xBlock(), focusingMatrix(kx, 0, cl, 20000));
  expectCloseToTheMotion(f.yBlock(), focusingMatrix([&](double z) { return -kx(z); }, 0, cl, 20000));
}

INSTANTIATE_TEST_SUITE_P(Profiles, RampedSection,
                         ::testing::Values(RampCase{"Constant", 4, 4, 0}, RampCase{"ConstantShaped", 4, 4, 1},
                                           RampCase{"LinearUp", 1, 6, 0}, RampCase{"LinearDown", 6, 1, 2},
                                           RampCase{"ShapedUp", 1, 6, 1}, RampCase{"ShapedDown", 6, 1, 1}),
                         [](const ::testing::TestParamInfo<RampCase>& i) { return std::string(i.param.name); });

// A backward trace starts its phase at 0 again, so it retraces the forward
// one where the phases meet: sections of whole beta lambdas without offset.
TEST(RampedSection, BackwardTraceReturnsTheBeam) {
  for (double type : {0.0, 1.0}) {
    FieldTrace probe({drift(1)}, W0);
    const double cl = 4 * particle(probe, W0).betaLambda;
    FieldTrace f({rfqb(1, 6, cl / 2, 0, type), rfqb(6, 2, cl / 2, 0, type)}, W0);
    f.trace(1, 2);
    const Mat5 start = f.d.SIGI;
    f.d.SIGI = f.d.SIG;
    f.trace(2, 1, 1);
    expectBeamReturned(f.d.SIG, start, 4);
  }
}

// Space charge in a cell: SCON I XL / (beta^2 gamma) per step in an RFQ cell,
// SCON I XL / (beta gamma)^3 in a ramped section, each step a drift of half
// the step on either side of the kick.
class CellSpaceCharge : public ::testing::Test {
 protected:
  static constexpr double current = 5.0;  // mA
  Mat5 handStepped(FieldTrace& f, double cl, int ns, double over) {
    ZELVANE_DATA d = f.d;
    INSIG(d);
    d.SIG = d.SIGI;
    const double xl = cl / ns, scon = std::abs(d.Q) * d.WAVEL * 9.0e-8 / d.ER;
    for (int i = 0; i < ns; ++i) {
      DTRANS(d, xl / 2);
      SPCHG(d, scon * current * xl / over);
      DTRANS(d, xl / 2);
    }
    return d.SIG;
  }
};

TEST_F(CellSpaceCharge, RfqCellDividesByBetaSquaredGamma) {
  FieldTrace f({rfq(0, 0, 5.0, 0, 0)}, W0);
  const Particle p = particle(f, W0);
  f.d.XI = current;
  f.trace(1, 1);
  const Mat5 cell = handStepped(f, 5.0, 18, p.beta * p.beta * p.gam);
  const Mat5 cubed = handStepped(f, 5.0, 18, std::pow(p.beta * p.gam, 3));
  for (int i = 1; i <= 4; ++i) EXPECT_NEAR(f.d.SIG(i, i), cell(i, i), 1e-12 * cell(i, i));
  // The two strengths differ by beta gamma^2, here about 68 times.
  EXPECT_GT(std::abs(f.d.SIG(2, 2) - cubed(2, 2)), 0.1 * cubed(2, 2));
}

TEST_F(CellSpaceCharge, RampedSectionDividesByBetaGammaCubed) {
  FieldTrace f({rfqb(0, 0, 5.0, 0, 0)}, W0);
  const Particle p = particle(f, W0);
  f.d.XI = current;
  f.trace(1, 1);
  const int ns = static_cast<int>(std::lround(5.0 * 36 / p.betaLambda));
  const Mat5 sec = handStepped(f, 5.0, ns, std::pow(p.beta * p.gam, 3));
  for (int i = 1; i <= 4; ++i) EXPECT_NEAR(f.d.SIG(i, i), sec(i, i), 1e-12 * sec(i, i));
}

// A PMQ's tail reaching into the cells: every step adds the summed gradient
// at its midpoint, x'' = -G(z) / (B rho) x.
TEST(RfqWithPmq, CellsFeelTheSummedGradient) {
  for (const Elem& cell : {rfq(0, 0, 25, 0, 0), rfqb(0, 0, 25, 0, 0)}) {
    FieldTrace f({pmq(20.0, 50, 10, 20), cell}, 2.0);
    f.trace(2, 2);
    const double kPerG = 1e-6 / f.brho(2.0);
    auto k = [&](double z) { return kPerG * 20.0 * (pmqShape(z - 50, 10, 20) - pmqShape(z, 10, 20)); };
    const Mat2 m = focusingMatrix(k, 50, 75, 5000);
    EXPECT_LT(m.m21, -0.1);
    // within the midpoint rule of 18 or 20 steps over the falling tail
    EXPECT_NEAR(f.xBlock().m21, m.m21, 4e-3 * std::abs(m.m21));
    EXPECT_NEAR(f.xBlock().m11, m.m11, 2e-4);
    EXPECT_NEAR(f.yBlock().m21, -m.m21, 4e-3 * std::abs(m.m21));
  }
}

TEST(RfqGuards, CellsThatCannotFollowTheRfOnlyAddTheirOffset) {
  for (const Elem& e : {rfq(5, 5, 0, 30, 0), rfq(5, 5, -3, 30, 1), rfq(5, 5, 0.1, 30, 2), rfqb(2, 3, 0, 30, 1)}) {
    FieldTrace f({e}, W0);
    f.trace(1, 1);
    EXPECT_NEAR(f.d.PHI, pi / 6, 1e-15);
    EXPECT_EQ(f.d.RM, Mat5::identity());
    EXPECT_TRUE(f.steps.ends.empty());
  }
}

// Without a wavelength (FREQ 0 or below, as a file without FREQ leaves it)
// an RF cell cannot follow the RF: a trace over one is refused, not passed
// over; one that does not reach the cell runs.
TEST(RfqGuards, CellsWithoutAWavelengthRefuseTheTrace) {
  struct Case {
    double FREQ;
    const char* line;
  };
  for (const Elem& cell : {rfq(5, 5, 5, 0, 0), rfqb(2, 3, 5, 0, 1)})
    for (const Case& k : {Case{0.0, " FREQ=0.0 gives the RFQ cells no wavelength: nothing traced."},
                          Case{-425.0, " FREQ=-425.0 gives the RFQ cells no wavelength: nothing traced."}}) {
      FieldTrace f({drift(10), cell, drift(20)}, W0);
      f.d.FREQ = k.FREQ;
      f.d.WAVEL = k.FREQ != 0.0 ? 1000.0 * f.c.CLIGHT / k.FREQ : 0.0;
      for (const auto& [from, to] : {std::pair{1, 3}, std::pair{3, 1}}) {
        f.trace(from, to);
        const TraceResult r = TRACECHECK(f.d, f.c);
        EXPECT_FALSE(r.traced) << cell.type << " " << from;
        EXPECT_EQ(traceEndLine(f.d, r), k.line) << cell.type << " " << from;
        EXPECT_FALSE(f.d.TRACED);
        EXPECT_TRUE(f.steps.ends.empty());
      }
      f.trace(3, 3);  // the drift after the cell alone
      EXPECT_TRUE(f.d.TRACED);
      EXPECT_NEAR(f.d.RM(1, 2), 0.020, 1e-15);
    }
}

}  // namespace
}  // namespace zv
