// Symplecticity of the transfer matrix, conservation of emittance and
// reversibility of whole traces.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/trace/follow.h"
#include "tests/engine/trace_bench.h"

namespace zv {
namespace {

using namespace testing_trace;

const std::vector<Elem> kUncoupled{drift(80),       quad(25, 60),  drift(40), quad(-25, 60), bend(20, 400, 0.3),
                                   drift(50),       lens(300, -500), current(5), drift(70),
                                   {NT_TRIPLET, {20, 40, 30, -25, 80}}, drift(30)};
// Coupled, with field-free ends: every field switched on is switched off.
const std::vector<Elem> kCoupled{drift(40),         solenoid(2500, 120), rotation(25),  quad(20, 50),
                                 ramp(0, 1800, 90), solenoid(1800, 60, 1, 0), drift(30), ramp(0, -1200, 70),
                                 ramp(-1200, 0, 70), current(-4),   drift(60)};

// Determinant of plane p's diagonal 2x2 block: i = 2p - 1, so p = 1 takes rows and columns 1-2 (x)
// and p = 2 takes 3-4 (y). A value of 1 means the block keeps phase-space area, which the
// uncoupled test pairs with kept emittances.
double det2(const Mat5& m, int p) {
  const int i = 2 * p - 1;
  return m(i, i) * m(i + 1, i + 1) - m(i, i + 1) * m(i + 1, i);
}

// Every test starts from the same Twiss values and emittances 9 and 7, which are the numbers the
// EMITO checks below expect back.
void startBeam(Bench& b, double current) {
  b.d.XI = current;
  b.d.BEAMI = Vec1<double, 4>{{0.8, 0.6, -0.5, 0.4}};
  b.d.EMITI = Vec1<double, 2>{{9.0, 7.0}};
}

TEST(TraceSymmetry, UncoupledLineHasUnitBlocksAndKeepsItsEmittances) {
  // Current 0 and 15 both run, so the unit determinants and kept emittances must hold with space
  // charge as well as without.
  for (double current : {0.0, 15.0}) {
    Bench b(kUncoupled);
    startBeam(b, current);
    FOLLOW(b.t, 0);
    EXPECT_NEAR(det2(b.d.RM, 1), 1.0, 1e-11) << current;
    EXPECT_NEAR(det2(b.d.RM, 2), 1.0, 1e-11) << current;
    EXPECT_NEAR(b.d.EMITO(1), 9.0, 1e-9) << current;
    EXPECT_NEAR(b.d.EMITO(2), 7.0, 1e-9) << current;
  }
}

TEST(TraceSymmetry, CoupledLineWithFieldFreeEndsIsSymplectic) {
  for (double current : {0.0, 15.0}) {
    Bench b(kCoupled);
    startBeam(b, current);
    FOLLOW(b.t, 0);
    EXPECT_LT(symplecticError(b.d.RM), 1e-11) << current;
    // Guards against a pass by an uncoupled matrix: x must take more than 1e-3 in total from y and
    // y'.
    EXPECT_GT(std::abs(b.d.RM(1, 3)) + std::abs(b.d.RM(1, 4)), 1e-3);  // really coupled
  }
}

// A ramp on its own is symplectic in the canonical sense only between
// field-free ends: from 0 to B and back to 0.
TEST(TraceSymmetry, MagneticRampUpAndDownIsSymplectic) {
  Bench b({ramp(0, 3000, 100), ramp(3000, 0, 60)});
  startBeam(b, 10.0);
  FOLLOW(b.t, 0);
  EXPECT_LT(symplecticError(b.d.RM), 1e-12);
}

TEST(TraceSymmetry, ChromaticLensGrowsEmittanceForwardAndTakesItBackBackward) {
  Bench b({drift(50), lens(150, 200), drift(80), quad(30, 40), drift(20)});
  startBeam(b, 0.0);
  b.d.ICHROM = 1;
  b.d.DPOP = 5.0;
  FOLLOW(b.t, 0);
  // With ICHROM 1 and a momentum spread, the chromatic lens spreads the focusing, so both
  // emittances must grow by more than rounding.
  EXPECT_GT(b.d.EMITO(1), 9.0 * (1 + 1e-6));
  EXPECT_GT(b.d.EMITO(2), 7.0 * (1 + 1e-6));
  const Mat5 start = b.d.SIGI, fwd = b.d.RM;
  // The end beam becomes the start, and IBS 1 makes the trace start from SIGI; walking elements 5
  // back to 1 must undo the growth, return SIG to the first start and invert the forward RM.
  b.d.SIGI = b.d.SIG;
  b.d.IBS = 1;
  b.d.N1 = 5;
  b.d.N2 = 1;
  FOLLOW(b.t, 0);
  EXPECT_LT(symplecticError(b.d.RM), 1e-12);
  EXPECT_NEAR(b.d.EMITO(1), 9.0, 1e-9);
  EXPECT_NEAR(b.d.EMITO(2), 7.0, 1e-9);
  EXPECT_LT(maxAbsDiff(b.d.SIG, start), 1e-10);
  EXPECT_LT(maxAbsDiff(b.d.RM * fwd, Mat5::identity()), 1e-12);
}

struct ReverseCase {
  const char* name;
  std::vector<Elem> line;
  double current;
};
class Reversibility : public ::testing::TestWithParam<ReverseCase> {};

TEST_P(Reversibility, BackwardFromTheResultReturnsToTheStart) {
  const ReverseCase& k = GetParam();
  Bench b(k.line);
  startBeam(b, k.current);
  b.d.DPOP = 1.0;
  FOLLOW(b.t, 0);
  const Mat5 start = b.d.SIGI, fwd = b.d.RM;
  b.d.SIGI = b.d.SIG;
  b.d.XI = b.d.XIRUN;  // the end current starts the way back
  b.d.IBS = 1;
  // Swapping the range makes the second trace walk the same elements in reverse.
  std::swap(b.d.N1, b.d.N2);
  FOLLOW(b.t, 0);
  // Running back through the current steps must restore the starting current exactly.
  EXPECT_EQ(b.d.XIRUN, k.current);
  // The tolerance scales with 1 + start(2, 2), since the SIG entries differ widely in magnitude.
  EXPECT_LT(maxAbsDiff(b.d.SIG, start), 1e-10 * (1 + start(2, 2)));
  EXPECT_LT(maxAbsDiff(b.d.RM * fwd, Mat5::identity()), 1e-11);
}
INSTANTIATE_TEST_SUITE_P(
    Lines, Reversibility,
    ::testing::Values(ReverseCase{"uncoupled_with_current", kUncoupled, 12.0},
                      ReverseCase{"coupled_with_current", kCoupled, 12.0},
                      ReverseCase{"one_solenoid_flag", {drift(30), solenoid(2000, 100, 1, 0), drift(40)}, 8.0},
                      ReverseCase{"ramp", {drift(20), ramp(500, 2500, 150), drift(20)}, 8.0},
                      ReverseCase{"wiggler", {drift(20), {NT_WIGGLER, {400, 5000, 20, 40, 30}}, drift(20)}, 5.0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zv
