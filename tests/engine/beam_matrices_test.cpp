// The sigma/transfer-matrix primitives against matrices worked by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/model/beam_matrices.h"

namespace zv {
namespace {

// Builds a drift of the given length in mm; the transfer terms (1,2) and (3,4) are the length in
// metres, so 250 mm gives 0.25 and 1000 mm gives 1.
Mat5 driftMatrix(double mm) {
  Mat5 m = Mat5::identity();
  m(1, 2) = m(3, 4) = mm / 1000.0;
  return m;
}

// A beam with every correlation present, dispersion terms included.
Mat5 coupledBeam() {
  // The rows are symmetric, so every sigma and transfer product built from this beam can also be
  // checked for symmetry; the loop below copies them to the matrix's 1-based indices.
  const double v[5][5] = {{4.0, -1.2, 0.3, 0.1, 0.8},
                          {-1.2, 2.5, -0.2, 0.05, 0.6},
                          {0.3, -0.2, 3.0, 0.9, -0.4},
                          {0.1, 0.05, 0.9, 1.7, 0.35},
                          {0.8, 0.6, -0.4, 0.35, 1.1}};
  Mat5 s;
  for (int i = 1; i <= 5; ++i)
    for (int j = 1; j <= 5; ++j) s(i, j) = v[i - 1][j - 1];
  return s;
}

// Compares term by term and names the (row, column) that fails, so a wrong coupling or dispersion
// term is identified directly.
void expectNear(const Mat5& a, const Mat5& b, double tol) {
  for (int i = 1; i <= 5; ++i)
    for (int j = 1; j <= 5; ++j) EXPECT_NEAR(a(i, j), b(i, j), tol) << "(" << i << "," << j << ")";
}

// Exact equality, not a tolerance: transferring with the identity must leave SIG and the
// accumulated RM bit for bit as they were.
TEST(BeamMatrices, IdentityTransferChangesNothing) {
  ZELVANE_DATA d;
  d.SIG = coupledBeam();
  d.RM = driftMatrix(250.0);
  Mat5 id;
  SETIDM(id);
  RSRT(d, id);
  EXPECT_EQ(d.SIG, coupledBeam());
  EXPECT_EQ(d.RM, driftMatrix(250.0));
}

// From a unit beam, one metre of drift gives sigma11 = 1 + 1^2 = 2 and sigma12 = sigma21 = L = 1,
// while sigma22 stays 1; y follows in the same way.
TEST(BeamMatrices, RsrtIsMSigMTransposeAndAccumulatesRm) {
  ZELVANE_DATA d;
  d.SIG = Mat5{};
  for (int i = 1; i <= 5; ++i) d.SIG(i, i) = 1.0;
  d.RM = Mat5::identity();
  RSRT(d, driftMatrix(1000.0));
  // One metre of drift on a unit beam: sigma11 = 1 + L^2, sigma12 = L.
  EXPECT_DOUBLE_EQ(d.SIG(1, 1), 2.0);
  EXPECT_DOUBLE_EQ(d.SIG(1, 2), 1.0);
  EXPECT_DOUBLE_EQ(d.SIG(2, 1), 1.0);
  EXPECT_DOUBLE_EQ(d.SIG(2, 2), 1.0);
  EXPECT_DOUBLE_EQ(d.SIG(3, 3), 2.0);
  EXPECT_DOUBLE_EQ(d.SIG(3, 4), 1.0);
  EXPECT_DOUBLE_EQ(d.RM(1, 2), 1.0);
  EXPECT_DOUBLE_EQ(d.RM(3, 4), 1.0);
  // Half a metre more multiplies the new drift onto the RM already held, so RM(1,2) = 1 + 0.5.
  RSRT(d, driftMatrix(500.0));
  EXPECT_DOUBLE_EQ(d.RM(1, 2), 1.5);  // drifts add
}

struct DriftCase {
  const char* name;
  double mm;
};
class DriftAgreement : public ::testing::TestWithParam<DriftCase> {};

// The fast drift must be the full transfer with the drift matrix, including
// the x-delta and y-delta terms a beam after a bend carries.
TEST_P(DriftAgreement, DtransEqualsRsrtWithTheDriftMatrix) {
  // Both copies start from the same coupled SIG and an RM with dispersion and x-y terms, so any
  // term that DTRANS dropped would show in either matrix.
  ZELVANE_DATA viaFull, viaFast;
  viaFull.SIG = viaFast.SIG = coupledBeam();
  Mat5 rm = Mat5::identity();
  rm(1, 5) = 0.7;
  rm(2, 5) = -0.3;
  rm(3, 1) = 0.2;
  rm(4, 5) = 0.45;
  viaFull.RM = viaFast.RM = rm;
  RSRT(viaFull, driftMatrix(GetParam().mm));
  DTRANS(viaFast, GetParam().mm);
  expectNear(viaFast.SIG, viaFull.SIG, 1e-12);
  expectNear(viaFast.RM, viaFull.RM, 1e-12);
  // The fast path must keep SIG exactly symmetric, not just within the 1e-12 tolerance.
  for (int i = 1; i <= 5; ++i)
    for (int j = 1; j <= 5; ++j) EXPECT_EQ(viaFast.SIG(i, j), viaFast.SIG(j, i));
}
// A negative and a zero length are included; zero must leave both matrices as they were.
INSTANTIATE_TEST_SUITE_P(Lengths, DriftAgreement,
                         ::testing::Values(DriftCase{"metre", 1000.0}, DriftCase{"backward", -37.5},
                                           DriftCase{"zero", 0.0}),
                         [](const auto& info) { return std::string(info.param.name); });

// A beam whose only term is the angle-dispersion correlation: one metre moves it into position,
// sigma15 = L x sigma25 = 1, and RM(1,5) = L x RM(2,5) = 2.
TEST(BeamMatrices, DtransCarriesDispersionIntoPosition) {
  ZELVANE_DATA d;
  d.SIG = Mat5{};
  d.SIG(2, 5) = d.SIG(5, 2) = 1.0;
  d.RM = Mat5::identity();
  d.RM(2, 5) = 2.0;
  DTRANS(d, 1000.0);
  EXPECT_DOUBLE_EQ(d.SIG(1, 5), 1.0);
  EXPECT_DOUBLE_EQ(d.SIG(5, 1), 1.0);
  EXPECT_DOUBLE_EQ(d.RM(1, 5), 2.0);
}

TEST(BeamMatrices, ThinKickTouchesOnlyTheAngleRowsAndColumns) {
  ZELVANE_DATA d;
  d.SIG = coupledBeam();
  d.RM = Mat5::identity();
  // A zero kick must change nothing, exactly.
  RSRTI(d, Vec1<double, 2>{{0.0, 0.0}});
  EXPECT_EQ(d.SIG, coupledBeam());

  const double k = -1000.0 / 250.0;  // focusing lens of 250 mm
  // Only x gets the kick; the expected result is the full product with a thin-lens matrix whose
  // (2,1) term is -4.
  RSRTI(d, Vec1<double, 2>{{k, 0.0}});
  Mat5 kick = Mat5::identity();
  kick(2, 1) = k;
  const Mat5 expected = kick * coupledBeam() * transpose(kick);
  expectNear(d.SIG, expected, 1e-12);
  for (int i = 1; i <= 5; ++i)
    for (int j = 1; j <= 5; ++j) {
      // Terms outside row and column 2 must be left exactly as they were, not merely recomputed to
      // the same value.
      if (i != 2 && j != 2) {
        EXPECT_EQ(d.SIG(i, j), coupledBeam()(i, j));
      }
    }
  // With RM starting at the identity, the kick's own term is what accumulates.
  EXPECT_DOUBLE_EQ(d.RM(2, 1), k);
  EXPECT_EQ(d.RM(1, 1), 1.0);
}

TEST(BeamMatrices, DiagonalScalingScalesAnglesTwiceInSigmaOnceInRm) {
  ZELVANE_DATA d;
  d.SIG = coupledBeam();
  d.RM = driftMatrix(100.0);
  const double b = 0.8;
  // Diagonal factors (1, b, 1, b, 1) scale SIG(i,j) by b_i x b_j, so terms between two angles take
  // b^2 and terms between an angle and a position take b; RM is only scaled by row, so RM(2,2) = b
  // while row 1's drift term 0.1 stays.
  RSRTD(d, Vec1<double, 5>{{1.0, b, 1.0, b, 1.0}});
  EXPECT_DOUBLE_EQ(d.SIG(2, 2), 2.5 * b * b);
  EXPECT_DOUBLE_EQ(d.SIG(1, 2), -1.2 * b);
  EXPECT_DOUBLE_EQ(d.SIG(2, 4), 0.05 * b * b);
  EXPECT_DOUBLE_EQ(d.SIG(1, 3), 0.3);
  EXPECT_DOUBLE_EQ(d.RM(2, 2), b);
  EXPECT_DOUBLE_EQ(d.RM(1, 2), 0.1);
}

TEST(BeamMatrices, InsigThenTwissGivesBackTheEllipses) {
  ZELVANE_DATA d;
  d.BEAMI = Vec1<double, 4>{{1.3, 0.42, -0.7, 2.5}};
  d.EMITI = Vec1<double, 2>{{9.0, 4.5}};
  // The momentum spread enters SIGI(5,5) as its square, 1.5^2 = 2.25, and the planes stay
  // uncoupled.
  d.DPOP = 1.5;
  INSIG(d);
  EXPECT_DOUBLE_EQ(d.SIGI(5, 5), 2.25);
  EXPECT_EQ(d.SIGI(1, 3), 0.0);
  Vec1<double, 4> beam{};
  Vec1<double, 2> emit{};
  // The round trip through TWISS gives back alpha, beta and emittance for both planes to 1e-12.
  const TwissPlanes set = TWISS(d.SIGI, beam, emit);
  EXPECT_TRUE(set.both());
  for (int i = 1; i <= 4; ++i) EXPECT_NEAR(beam(i), d.BEAMI(i), 1e-12);
  EXPECT_NEAR(emit(1), 9.0, 1e-12);
  EXPECT_NEAR(emit(2), 4.5, 1e-12);
}

TEST(BeamMatrices, InsigOfAnUprightRoundEllipse) {
  ZELVANE_DATA d;
  d.BEAMI = Vec1<double, 4>{{0.0, 1.0, 0.0, 1.0}};
  d.EMITI = Vec1<double, 2>{{4.0, 4.0}};
  // alpha 0, beta 1, emittance 4: sigma11 = beta x eps = 4, sigma22 = eps (1 + alpha^2) / beta =
  // 4, sigma12 = -alpha x eps = 0.
  INSIG(d);
  EXPECT_EQ(d.SIGI(1, 1), 4.0);
  EXPECT_EQ(d.SIGI(2, 2), 4.0);
  EXPECT_EQ(d.SIGI(1, 2), -0.0);
}

TEST(BeamMatrices, InsigWithZeroBetaLeavesAPointNotAnInfinity) {
  ZELVANE_DATA d;
  d.BEAMI = Vec1<double, 4>{{0.5, 0.0, 0.0, 1.0}};
  d.EMITI = Vec1<double, 2>{{4.0, 4.0}};
  // With beta 0 the x plane is left entirely at 0 instead of dividing by beta for sigma22; the y
  // plane is built normally.
  INSIG(d);
  EXPECT_EQ(d.SIGI(1, 1), 0.0);
  EXPECT_EQ(d.SIGI(2, 2), 0.0);
  EXPECT_EQ(d.SIGI(1, 2), 0.0);
  EXPECT_EQ(d.SIGI(3, 3), 4.0);
}

TEST(BeamMatrices, TwissKeepsAPlaneWithoutAreaAndSaysSo) {
  Mat5 s;
  s(3, 3) = 4.0;
  s(4, 4) = 1.0;
  s(3, 4) = s(4, 3) = 1.0;
  Vec1<double, 4> beam{{7.0, 8.0, 0.0, 0.0}};
  Vec1<double, 2> emit{{6.0, 0.0}};
  // x is all zero and keeps the values given; y has determinant 4 x 1 - 1 = 3, so eps = sqrt 3,
  // beta = 4 / eps and alpha = -1 / eps.
  const TwissPlanes set = TWISS(s, beam, emit);
  EXPECT_FALSE(set.x);
  EXPECT_TRUE(set.y);
  EXPECT_EQ(beam(1), 7.0);
  EXPECT_EQ(beam(2), 8.0);
  EXPECT_EQ(emit(1), 6.0);
  EXPECT_DOUBLE_EQ(emit(2), std::sqrt(3.0));
  EXPECT_DOUBLE_EQ(beam(4), 4.0 / std::sqrt(3.0));
  EXPECT_DOUBLE_EQ(beam(3), -1.0 / std::sqrt(3.0));
}

// Planes whose products of two terms leave the range of numbers, built
// from their Twiss values at scales from 1E-200 to 1E200 (an emittance of
// 1E-200 mm mrad has terms whose products underflow to 0, one of 1E200
// terms whose products overflow): TWISS gives back the Twiss values and
// the emittance, as it does at ordinary scales. x and y differ.
struct RangeCase {
  const char* name;
  double ax, bx, ex, ay, by, ey;
};

class TwissOutOfRange : public testing::TestWithParam<RangeCase> {};

TEST_P(TwissOutOfRange, GivesTheEmittanceTheTermsHold) {
  const RangeCase& c = GetParam();
  // Dispersion is 0; the matrix comes from the same Twiss values that are checked below, to a
  // relative 1e-10.
  const Mat5 s = SIGMAOFTWISS(Vec1<double, 4>{{c.ax, c.bx, c.ay, c.by}}, Vec1<double, 2>{{c.ex, c.ey}}, 0.0);
  Vec1<double, 4> beam{};
  Vec1<double, 2> emit{};
  ASSERT_TRUE(TWISS(s, beam, emit).both());
  EXPECT_NEAR(emit(1), c.ex, 1e-10 * c.ex);
  EXPECT_NEAR(emit(2), c.ey, 1e-10 * c.ey);
  EXPECT_NEAR(beam(1), c.ax, 1e-10 * std::fabs(c.ax));
  EXPECT_NEAR(beam(2), c.bx, 1e-10 * c.bx);
  EXPECT_NEAR(beam(3), c.ay, 1e-10 * std::fabs(c.ay));
  EXPECT_NEAR(beam(4), c.by, 1e-10 * c.by);
}

INSTANTIATE_TEST_SUITE_P(
    Scales, TwissOutOfRange,
    testing::Values(RangeCase{"tiny", 1.5, 0.764, 1e-200, -3.0, 0.327, 2e-180},
                    RangeCase{"subnormalProducts", -0.5, 2.0, 3e-160, 2.0, 0.5, 7e-155},
                    RangeCase{"huge", 1.5, 0.764, 1e200, -3.0, 0.327, 4e180},
                    RangeCase{"hugeAndOrdinary", 120.0, 1.2345678, 1e160, 0.25, 3.0, 10.0}),
    [](const auto& i) { return std::string(i.param.name); });

// A plane with a negative determinant and one with a determinant of exactly
// 0 stay untouched at those scales too.
TEST(BeamMatrices, TwissOutOfRangeKeepsAPlaneWithoutArea) {
  // The x determinant overflows if computed directly, and the y one cancels to 0 (4e-600 -
  // 4e-600); neither plane may change beam or emit.
  Mat5 s;
  s(1, 1) = 4e200;
  s(2, 2) = 1e200;
  s(1, 2) = s(2, 1) = 2.5e200;  // 4 x 1 - 6.25 < 0, scaled by 1E400
  s(3, 3) = 1e-300;
  s(4, 4) = 4e-300;
  s(3, 4) = s(4, 3) = 2e-300;  // exactly 0
  Vec1<double, 4> beam{{7.0, 8.0, 9.0, 10.0}};
  Vec1<double, 2> emit{{6.0, 5.0}};
  const TwissPlanes set = TWISS(s, beam, emit);
  EXPECT_FALSE(set.x);
  EXPECT_FALSE(set.y);
  EXPECT_EQ(beam, (Vec1<double, 4>{{7.0, 8.0, 9.0, 10.0}}));
  EXPECT_EQ(emit, (Vec1<double, 2>{{6.0, 5.0}}));
}

TEST(BeamMatrices, CalsigHalfWidthsAndCorrelations) {
  ZELVANE_DATA d;
  d.SIG = Mat5{};
  d.SIG(1, 1) = 4.0;
  d.SIG(2, 2) = 9.0;
  d.SIG(3, 3) = 1.0;
  d.SIG(4, 4) = 1.0;
  d.SIG(1, 2) = d.SIG(2, 1) = -3.0;  // correlation -0.5
  Mat5 smm;
  // The diagonal takes the square roots, 2 and 3; the upper triangle takes sigma12 / sqrt(sigma11
  // x sigma22) = -3 / 6.
  CALSIG(d, smm);
  EXPECT_EQ(smm(1, 1), 2.0);
  EXPECT_EQ(smm(2, 2), 3.0);
  EXPECT_EQ(smm(5, 5), 0.0);
  EXPECT_DOUBLE_EQ(smm(1, 2), -0.5);
  EXPECT_EQ(smm(2, 1), 0.0);  // lower triangle stays empty
  EXPECT_EQ(smm(1, 5), 0.0);  // no spread: no correlation, no NaN
  // Row 4 has spread 1 but row 5 has none, so the correlation term must be 0 rather than 0/0.
  EXPECT_FALSE(std::isnan(smm(4, 5)));
}

}  // namespace
}  // namespace zv
