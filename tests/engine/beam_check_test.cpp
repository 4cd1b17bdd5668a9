// Which starting matrices a trace refuses: rounding never, whether the
// program's own arithmetic left it (the end of a trace in a slot) or a file
// holds it at 8 digits, one term or one block at a time; a plane negative
// within the rounding allowance is traced without emittance; a matrix that
// cannot be a beam is refused with its line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "engine/model/beam_matrices.h"
#include "engine/trace/beam_check.h"
#include "engine/trace/follow.h"
#include "engine/trace/trace_end.h"
#include "tests/engine/trace_bench.h"

namespace zv {
namespace {

using namespace testing_trace;

// x as it is typed, or written by a save, with 8 significant digits.
double typed(double x) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.7e", x);
  return std::strtod(buf, nullptr);
}

Mat5 eachTyped(const Mat5& s) {
  Mat5 t;
  for (std::size_t n = 0; n < s.m.size(); ++n) t.m[n] = typed(s.m[n]);
  return t;
}

// Every term rounded at the 8th digit of the largest, as one fixed format for
// the whole matrix writes them.
Mat5 blockTyped(const Mat5& s) {
  double M = 0.0;
  for (double v : s.m) M = std::max(M, std::fabs(v));
  const double unit = std::pow(10.0, std::floor(std::log10(M)) - 7);
  Mat5 t;
  for (std::size_t n = 0; n < s.m.size(); ++n) t.m[n] = std::round(s.m[n] / unit) * unit;
  return t;
}

BeamFault faultOf(const Mat5& S) {
  ZELVANE_DATA d;
  d.IBS = 5;
  d.SIGI = S;
  return STARTINGBEAMFAULT(d);
}

std::string lineOf(const Mat5& S) {
  ZELVANE_DATA d;
  d.IBS = 5;
  d.SIGI = S;
  return beamFaultLine(d, STARTINGBEAMFAULT(d));
}

// A number from [0, 1) of the generator's next 53 bits, the same on every
// platform.
double unit(std::mt19937_64& g) { return static_cast<double>(g() >> 11) * 0x1.0p-53; }
double logUniform(std::mt19937_64& g, double lo, double hi) { return lo * std::pow(hi / lo, unit(g)); }

struct Plane {
  double alpha, beta, emittance;
};

// 20 000 beams, both planes of each with |alpha| from alpha/2 to alpha (of
// either sign), beta from 0.01 to 100 mm/mrad and an emittance from 0.1 to
// 100 mm mrad, typed to 8 digits: none refused, none without emittance,
// each plane's emittance that of its typed terms.
class RandomTypedBeams : public testing::TestWithParam<double> {};

TEST_P(RandomTypedBeams, AreNeitherRefusedNorWithoutEmittance) {
  const double alpha = GetParam();
  std::mt19937_64 g(20240611u + static_cast<std::uint64_t>(alpha));
  const auto plane = [&] {
    const double a = alpha * (0.5 + 0.5 * unit(g)) * (unit(g) < 0.5 ? -1.0 : 1.0);
    return Plane{a, logUniform(g, 0.01, 100.0), logUniform(g, 0.1, 100.0)};
  };
  int refused = 0, withoutEmittance = 0;
  for (int n = 0; n < 20000; ++n) {
    const Plane x = plane(), y = plane();
    Mat5 s;
    const auto put = [&s](int k, const Plane& p) {
      s(k, k) = p.beta * p.emittance;
      s(k, k + 1) = s(k + 1, k) = -p.alpha * p.emittance;
      s(k + 1, k + 1) = p.emittance * (1.0 + p.alpha * p.alpha) / p.beta;
    };
    put(1, x);
    put(3, y);
    s(5, 5) = 4.0 * unit(g);
    const Mat5 t = eachTyped(s);
    if (faultOf(t).kind != BeamFaultKind::None) ++refused;
    Vec1<double, 4> beam{};
    Vec1<double, 2> emit{};
    if (!twissOfTrace(t, beam, emit).both()) {
      ++withoutEmittance;
      continue;
    }
    // The determinant of the typed terms, in long double.
    for (int k : {1, 2}) {
      const int kk = 2 * k - 1;
      const long double det = static_cast<long double>(t(kk, kk)) * t(kk + 1, kk + 1) -
                              static_cast<long double>(t(kk, kk + 1)) * t(kk, kk + 1);
      const double want = std::sqrt(static_cast<double>(det));
      EXPECT_NEAR(emit(k), want, 1e-6 * want) << n << " plane " << k;
    }
  }
  EXPECT_EQ(refused, 0);
  EXPECT_EQ(withoutEmittance, 0);
}

INSTANTIATE_TEST_SUITE_P(Alpha, RandomTypedBeams, testing::Values(100.0, 1000.0));

// The end of a trace from a parallel y beam (upright x, y of size 0 and
// angle spread 1) through a drift, a thin lens of focal length fy in y only
// and a drift of 100 mm, which ends in y as a parallel beam of size
// (0.3 m)^2 with fy = L1 = 300 mm: the y plane has no emittance, its terms
// only the trace's rounding. Taken as a slot, as every term typed, or as one
// block rounded at the 8th digit of the largest: traced, never refused.
struct ParallelCase {
  const char* name;
  double L1, fy;
};

class ParallelYBeam : public testing::TestWithParam<ParallelCase> {};

TEST_P(ParallelYBeam, LeftByATraceIsTracedAsAPlaneWithoutEmittance) {
  const ParallelCase& p = GetParam();
  Bench b({drift(p.L1), lens(1e6, p.fy), drift(100.0)});
  b.d.W = 2.0;
  b.d.IBS = 5;
  b.d.SIGI = Mat5{};
  b.d.SIGI(1, 1) = 7.64;
  b.d.SIGI(2, 2) = 1.3089;
  b.d.SIGI(4, 4) = 1.0;
  ASSERT_TRUE(FOLLOW(b.t, 0).whole());
  EXPECT_LT(b.d.EMITO(2), 1e-6);
  const Mat5 end = b.d.SIG;
  for (const Mat5& m : {end, eachTyped(end), blockTyped(end)}) {
    EXPECT_EQ(faultOf(m).kind, BeamFaultKind::None) << lineOf(m);
    Bench c({drift(p.L1), lens(1e6, p.fy), drift(100.0)});
    c.d.W = 2.0;
    c.d.IBS = 20;
    c.d.WS(20) = 2.0;
    c.d.sigs(20) = m;
    c.d.hrm(20) = b.d.RM;
    const TraceResult r = FOLLOW(c.t, 0);
    ASSERT_TRUE(r.whole()) << traceEndLine(c.d, r);
    EXPECT_NEAR(c.d.EMITO(1), std::sqrt(7.64 * 1.3089), 1e-5);
    // At most what the rounding of the terms to 8 digits makes of 0:
    // sqrt(1e-7 x 7.8 mm^2 x 0.8 mm^2).
    EXPECT_LT(c.d.EMITO(2), 1e-3);
    for (double v : c.d.SIG.m) EXPECT_TRUE(std::isfinite(v));
  }
}

INSTANTIATE_TEST_SUITE_P(Lines, ParallelYBeam,
                         testing::Values(ParallelCase{"f300", 300.0, 300.0}, ParallelCase{"f611", 287.0, 611.0},
                                         ParallelCase{"f613", 287.0, 613.0}, ParallelCase{"f619", 287.0, 619.0}),
                         [](const auto& i) { return std::string(i.param.name); });

// The matrices of the two slots of the parallel beam as the program left
// them: the trace's own end (f = 300 mm, y exactly 0.09, 0, 0 but for
// rounding) and the file the save wrote of f = 613 mm with one format for
// the block (7 decimals of a determinant that is exactly 0). Both traced.
TEST(BeamCheck, TheSlotsOfTheParallelBeamAreTraced) {
  const Mat5 s = parallelYBeamEnd();
  EXPECT_EQ(faultOf(s).kind, BeamFaultKind::None) << lineOf(s);
  Mat5 f;
  f(1, 1) = 7.8344756;
  f(1, 2) = f(2, 1) = 0.4987221;
  f(2, 2) = 1.3081564;
  f(3, 3) = 0.1157232;
  f(3, 4) = f(4, 3) = 0.1809120;
  f(4, 4) = 0.2828227;
  EXPECT_EQ(faultOf(f).kind, BeamFaultKind::None) << lineOf(f);
  // The same beams far larger or smaller: the allowance scales with them.
  for (double scale : {0x1.0p-530, 1e-160, 1e140}) {
    Mat5 a = s, b = f;
    for (double& v : a.m) v *= scale;
    for (double& v : b.m) v *= scale;
    EXPECT_EQ(faultOf(a).kind, BeamFaultKind::None) << scale << lineOf(a);
    EXPECT_EQ(faultOf(b).kind, BeamFaultKind::None) << scale << lineOf(b);
  }
}

// A matrix that cannot be a beam is still refused: 1 x 1 - 1.01^2 = -0.0201.
TEST(BeamCheck, AnImpossibleMatrixIsRefusedWithItsLine) {
  Mat5 s;
  s(1, 1) = 7.64;
  s(2, 2) = 1.3089;
  s(3, 3) = s(4, 4) = 1.0;
  s(3, 4) = s(4, 3) = 1.01;
  EXPECT_EQ(faultOf(s).kind, BeamFaultKind::NegativeDeterminant);
  EXPECT_EQ(lineOf(s),
            " The y plane of SIGI has the determinant -0.0201: an emittance squared cannot be negative: nothing traced.");
}

// On each side of the allowances, with the largest term M = 1E7 mm^2, so
// that d = 1E-7 M = 1 and every product below is exact: in y s33 = 1E7,
// s44 = -1 (at -d), s34 = 3 gives 1E7 x -1 - 9 = -10000009, the allowance
// d (1E7 + 1 + 2 x 3 + 2 d) = 10000009 exactly; s34 = 4 gives -10000016
// against 10000011, and s34 = 3 + 2^-20 a determinant 6 x 2^-20 below
// an allowance 2 x 2^-20 above. In x, s11 = -1 is at -d (det -9 against 12).
struct Boundary {
  const char* name;
  double s11, s34;
  BeamFaultKind kind;
};

class AtTheAllowance : public testing::TestWithParam<Boundary> {};

TEST_P(AtTheAllowance, IsTracedAndJustBeyondRefused) {
  const Boundary& c = GetParam();
  Mat5 s;
  s(1, 1) = c.s11;
  s(2, 2) = 9.0;
  s(3, 3) = 1e7;
  s(3, 4) = s(4, 3) = c.s34;
  s(4, 4) = -1.0;
  s(5, 5) = 0.25;
  const BeamFault f = faultOf(s);
  EXPECT_EQ(f.kind, c.kind) << lineOf(s);
  if (c.kind == BeamFaultKind::None) {
    // Traced, both planes without emittance, nothing that is not finite.
    Vec1<double, 4> beam{{0.5, 2.0, -0.5, 3.0}};
    Vec1<double, 2> emit{{7.0, 8.0}};
    EXPECT_FALSE(twissOfTrace(s, beam, emit).x);
    EXPECT_EQ(emit, (Vec1<double, 2>{}));
    EXPECT_EQ(beam, (Vec1<double, 4>{{0.5, 2.0, -0.5, 3.0}}));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sides, AtTheAllowance,
    testing::Values(Boundary{"bothAtTheAllowance", -1.0, 3.0, BeamFaultKind::None},
                    Boundary{"determinantBeyond", -1.0, 4.0, BeamFaultKind::NegativeDeterminant},
                    Boundary{"determinantJustBeyond", -1.0, 3.0 + 0x1.0p-20, BeamFaultKind::NegativeDeterminant},
                    Boundary{"diagonalJustBeyond", std::nextafter(-1.0, -2.0), 3.0, BeamFaultKind::NegativeVariance},
                    Boundary{"diagonalInside", -0.5, 3.0, BeamFaultKind::None}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(BeamCheck, TheDeterminantBeyondItsAllowanceIsNamedWithItsValue) {
  Mat5 s;
  s(2, 2) = 9.0;
  s(3, 3) = 1e7;
  s(3, 4) = s(4, 3) = 4.0;
  s(4, 4) = -1.0;
  EXPECT_EQ(lineOf(s), " The y plane of SIGI has the determinant -1.0000016E+07: an emittance squared cannot be negative: "
                       "nothing traced.");
}

}  // namespace
}  // namespace zv
