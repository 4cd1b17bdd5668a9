// The mismatch factor and its residuals against the overlap formula
// computed here, and the command O on a drift whose end ellipse is known.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/fit/mismatch.h"
#include "tests/engine/fit_bench.h"

namespace zv {
namespace {

using namespace testing_trace;

TEST(Msmtch, FactorsOfKnownEllipsePairs) {
  struct Case {
    AlphaBeta beam, target;
    double factor;
  } cases[] = {
      {{0.7, 3.0}, {0.7, 3.0}, 0.0},
      {{0.0, 2.0}, {0.0, 1.0}, std::sqrt(2.0) - 1.0},                // beta ratio 2: 0.414214
      {{0.0, 1.0}, {0.0, 2.0}, std::sqrt(2.0) - 1.0},
      {{1.0, 1.0}, {0.0, 1.0}, (1.0 + std::sqrt(5.0)) / 2.0 - 1.0},  // 0.618034
      {{-0.4, 0.8}, {1.3, 2.5}, mismatch({-0.4, 0.8}, {1.3, 2.5})},
  };
  for (const Case& c : cases) {
    double F[2] = {9.0, 9.0};
    EXPECT_NEAR(MSMTCH(c.beam, c.target, F), c.factor, 1e-12) << c.beam.beta << " " << c.target.beta;
  }
  EXPECT_NEAR(cases[1].factor, 0.414214, 5e-7);
  EXPECT_NEAR(cases[3].factor, 0.618034, 5e-7);
}

TEST(Msmtch, ResidualsOfAlphaAndBeta) {
  struct Case {
    AlphaBeta beam, target;
    double F1, F2;
  } cases[] = {
      {{0.5, 3.0}, {2.0, 1.5}, -0.75, 1.0},   // |AF| > 1: the alpha residual is relative
      {{0.5, 1.0}, {0.8, 4.0}, -0.3, -3.0},   // beta residual over the smaller beta
      {{0.25, 2.0}, {-1.0, 2.0}, 1.25, 0.0},  // |AF| = 1: absolute
  };
  for (const Case& c : cases) {
    double F[2] = {9.0, 9.0};
    MSMTCH(c.beam, c.target, F);
    EXPECT_NEAR(F[0], c.F1, 1e-15);
    EXPECT_NEAR(F[1], c.F2, 1e-15);
  }
}

TEST(Msmtch, ABetaThatIsNotPositiveHasNoFactor) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const AlphaBeta pairs[][2] = {{{0.0, 0.0}, {0.0, 1.0}},
                                {{0.0, 1.0}, {0.0, 0.0}},
                                {{0.3, -2.0}, {0.0, 1.0}},
                                {{0.0, 1.0}, {0.1, -0.5}},
                                {{0.0, nan}, {0.0, 1.0}}};
  for (const auto& p : pairs) {
    double F[2] = {9.0, 8.0};
    EXPECT_EQ(MSMTCH(p[0], p[1], F), -1.0);
    EXPECT_EQ(F[0], 9.0);
    EXPECT_EQ(F[1], 8.0);
  }
}

// One drift of 1000 mm: the end ellipse of (alpha, beta) by the drift matrix.
struct DriftO : FitBench {
  static constexpr double m[2][2] = {{1.0, 1.0}, {0.0, 1.0}};
  DriftO() : FitBench({drift(1000.0)}) {
    d.BEAMI = Vec1<double, 4>{{0.5, 2.0, -0.3, 1.5}};
    d.EMITI = Vec1<double, 2>{{9.0, 4.0}};
  }
  Twiss2 endOf(int k) const { return transported(m, {d.BEAMI(2 * k - 1), d.BEAMI(2 * k)}); }
  std::string text(double v) {
    FINDFMATS(fd, {v}, 4);
    return fd.valtext(1);
  }
  const std::vector<std::string>& O() {
    screen.lines.clear();
    MMFAC(f, fd);
    return screen.lines;
  }
};

TEST(Mmfac, FactorLinesByType) {
  DriftO b;
  const Twiss2 x = b.endOf(1), y = b.endOf(2);
  b.d.BEAMF = Vec1<double, 4>{{-1.2, 3.5, 0.4, 2.0}};
  const double fx = mismatch(x, {-1.2, 3.5}), fy = mismatch(y, {0.4, 2.0});
  b.d.MT = 3;
  EXPECT_EQ(b.O(), std::vector<std::string>{" MMFx=" + b.text(fx)});
  b.d.MT = 4;
  EXPECT_EQ(b.O(), std::vector<std::string>{" MMFy=" + b.text(fy)});
  b.d.MT = 5;
  EXPECT_EQ(b.O(), std::vector<std::string>{" MMFx=" + b.text(fx) + ", y=" + b.text(fy)});
  b.d.MT = 6;
  EXPECT_TRUE(b.O().empty());
  // Types 1 and 2 compare the end with the start (upright for type 2).
  b.d.MT = 1;
  EXPECT_EQ(b.O(), std::vector<std::string>{" MMFx=" + b.text(mismatch(x, {0.5, 2.0})) + ", y=" +
                                            b.text(mismatch(y, {-0.3, 1.5}))});
  EXPECT_EQ(b.d.BEAMF, b.d.BEAMI);
  b.d.MT = 2;
  EXPECT_EQ(b.O(), std::vector<std::string>{" MMFx=" + b.text(mismatch(x, {0.0, 2.0})) + ", y=" +
                                            b.text(mismatch(y, {0.0, 1.5}))});
  EXPECT_EQ(b.d.BEAMF(1), 0.0);
  EXPECT_EQ(b.d.BEAMF(4), 1.5);
  // The factor of the end beam of this drift is far from 0: the line has teeth.
  EXPECT_GT(fx, 0.1);
}

TEST(Mmfac, ATraceTheStepBoundRefusesGivesTheRefusalAndNoFactor) {
  DriftO b;
  b.d.MT = 5;
  b.d.BEAMF = Vec1<double, 4>{{-1.2, 3.5, 0.4, 2.0}};
  // The drift of 1000 mm at SMAX = 5E-5 is 2E7 steps.
  ASSERT_EQ(b.d.A(1, 1), 1000.0);
  b.d.SMAX = 5e-5;
  EXPECT_EQ(b.O(), std::vector<std::string>{
                       " The trace would take 2.0E+07 steps (SMAX=5.0E-05): the most is 1.0E+07. Raise SMAX."});
}

TEST(Mmfac, NoBetaGivesTheErrorLineForEitherPlane) {
  const std::vector<std::string> error{" Error in mismatch calculation (Beta=0)"};
  {  // Type 3 fits x only, yet a zero y target is an error, not the x factor.
    DriftO b;
    b.d.MT = 3;
    b.d.BEAMF = Vec1<double, 4>{{-1.2, 3.5, 0.4, 0.0}};
    EXPECT_EQ(b.O(), error);
  }
  {  // A negative target beta.
    DriftO b;
    b.d.MT = 5;
    b.d.BEAMF = Vec1<double, 4>{{-1.2, -3.5, 0.4, 2.0}};
    EXPECT_EQ(b.O(), error);
  }
  {  // A zero target beta is an error even where the other plane has no emittance.
    DriftO b;
    b.d.MT = 5;
    b.d.EMITI(1) = 0.0;
    b.d.BEAMF = Vec1<double, 4>{{-1.2, 3.5, 0.4, 0.0}};
    EXPECT_EQ(b.O(), error);
  }
}

// A plane without emittance has no ellipse at the end, so no factor: "n.a."
// in its place, for each type and either plane; the other plane's factor is
// that of its own end ellipse against its target.
TEST(Mmfac, APlaneWithoutEmittanceHasNoFactor) {
  struct Case {
    const char* what;
    int MT;
    bool x, y;  // the planes with emittance
    const char* line;  // X and Y stand for the factors' texts
  };
  const Case cases[] = {
      {"type 3, no y", 3, true, false, " MMFx=X"},
      {"type 3, no x", 3, false, true, " MMFx=n.a."},
      {"type 4, no y", 4, true, false, " MMFy=n.a."},
      {"type 4, no x", 4, false, true, " MMFy=Y"},
      {"type 5, no y", 5, true, false, " MMFx=X, y=n.a."},
      {"type 5, no x", 5, false, true, " MMFx=n.a., y=Y"},
      {"type 5, neither", 5, false, false, " MMFx=n.a., y=n.a."},
      {"type 1, no y", 1, true, false, " MMFx=X, y=n.a."},
      {"type 2, no x", 2, false, true, " MMFx=n.a., y=Y"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DriftO b;
    b.d.MT = c.MT;
    b.d.BEAMF = Vec1<double, 4>{{-1.2, 3.5, 0.4, 2.0}};
    if (!c.x) b.d.EMITI(1) = 0.0;
    if (!c.y) b.d.EMITI(2) = 0.0;
    const Twiss2 tx = c.MT == 1 ? Twiss2{0.5, 2.0} : c.MT == 2 ? Twiss2{0.0, 2.0} : Twiss2{-1.2, 3.5};
    const Twiss2 ty = c.MT == 1 ? Twiss2{-0.3, 1.5} : c.MT == 2 ? Twiss2{0.0, 1.5} : Twiss2{0.4, 2.0};
    std::string want = c.line;
    if (const auto at = want.find('X'); at != std::string::npos) want.replace(at, 1, b.text(mismatch(b.endOf(1), tx)));
    if (const auto at = want.find('Y'); at != std::string::npos) want.replace(at, 1, b.text(mismatch(b.endOf(2), ty)));
    EXPECT_EQ(b.O(), std::vector<std::string>{want});
  }
}

TEST(Mmfac, ATraceThatCannotRunOrStopsShort) {
  {  // No step length: the line before any trace, BEAMF as it was.
    DriftO b;
    b.d.MT = 1;
    b.d.SMAX = -5.0;
    const auto BEAMF = b.d.BEAMF;
    EXPECT_EQ(b.O(), std::vector<std::string>{" SMAX=-5.0 gives no step length: set SMAX above 0 mm (5 is usual)."});
    EXPECT_EQ(b.d.BEAMF, BEAMF);
    EXPECT_FALSE(b.d.TRACED);
  }
  {  // A beam that is no longer finite has no end ellipse to compare: where it stopped, no factor.
    FitBench b({drift(100.0), lens(1e-300, 1e-300), drift(100.0)});
    b.d.MT = 5;
    b.d.BEAMF = Vec1<double, 4>{{-1.2, 3.5, 0.4, 2.0}};
    MMFAC(b.f, b.fd);
    EXPECT_EQ(b.screen.lines,
              std::vector<std::string>{" The beam is no longer finite after element 2 (Lens): the trace stops there."});
  }
}
}  // namespace
}  // namespace zv
