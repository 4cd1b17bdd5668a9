// Matching and fitting end to end on small lines: matched beams with current
// against the periodic KV envelope integrated here, matched beams on an
// accelerating line against the column's own energy gain, fits against
// targets computed with the test's own matrices, couplings, every failure
// text, the restore command, the bells, N's lines and the progress lines.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <regex>
#include <thread>

#include "engine/fit/match_driver.h"
#include "engine/fit/match_objective.h"
#include "tests/engine/fit_bench.h"
#include "tests/engine/kv_envelope.h"

namespace zv {
namespace {

using namespace testing_trace;

// The periodic (alpha, beta) of a cell without current.
Twiss2 periodic(const M2& c) {
  const double cs = (c.m[0][0] + c.m[1][1]) / 2.0;
  double s = std::sqrt(1.0 - cs * cs);
  if (c.m[0][1] < 0.0) s = -s;
  return {(c.m[0][0] - c.m[1][1]) / (2.0 * s), c.m[0][1] / s};
}

// The perveance term 2K = 1000 SCL of the bench's beam with current I [mA]:
// SCL = |Q| WAVEL 9e-8 / ER * I / (beta gamma)^3.
double twoK(const ZELVANE_DATA& d, double I) {
  const double T = d.W / d.ER;
  const double bg = std::sqrt(T * (T + 2.0));
  return 1000.0 * std::abs(d.Q) * d.WAVEL * 9.0e-8 / d.ER * I / (bg * bg * bg);
}

Envelope envelopeOf(Twiss2 x, Twiss2 y, double ex, double ey) {
  const double a = std::sqrt(x.beta * ex), b = std::sqrt(y.beta * ey);
  return {a, -x.alpha * ex / a, b, -y.alpha * ey / b};
}

constexpr int M = 13, N = 14, RESTORE = -31;

// ---- Types 1 and 2 with current ----

// M of type MT with current I, fine steps and a tight tolerance.
void matchWithCurrent(FitBench& b, int MT, double I, double ex, double ey, const Vec1<double, 4>& start) {
  b.d.XI = I;
  b.d.SMAX = 1.0;
  b.d.EMITI = Vec1<double, 2>{{ex, ey}};
  b.d.MT = MT;
  b.d.NIT = 40;
  b.d.DELTA = 1e-10;
  b.d.BEAMI = start;
  b.command(M);
}

TEST(Matching, Type1WithCurrentGivesThePeriodicKvEnvelope) {
  const double f = 400.0, L = 300.0, I = 8.0;
  FitBench b({lens(f, -f), drift(L), lens(-f, f), drift(L)});
  matchWithCurrent(b, 1, I, 5.0, 3.0, Vec1<double, 4>{{0.5, 1.0, -0.5, 0.6}});
  // The test's own periodic envelope, from the periodic ellipses without current.
  const M2 cx = M2::lens(f).then(M2::drift(L)).then(M2::lens(-f)).then(M2::drift(L));
  const M2 cy = M2::lens(-f).then(M2::drift(L)).then(M2::lens(f)).then(M2::drift(L));
  const Twiss2 x0 = periodic(cx), y0 = periodic(cy);
  const KvCell cell{{{true, f, -f, 0}, {false, 0, 0, L}, {true, -f, f, 0}, {false, 0, 0, L}}, twoK(b.d, I), 5.0, 3.0};
  const Envelope e = cell.periodic(envelopeOf(x0, y0, 5.0, 3.0));
  const double bx = betaOf(e.a, 5.0), ax = alphaOf(e.a, e.ap, 5.0);
  const double by = betaOf(e.b, 3.0), ay = alphaOf(e.b, e.bp, 3.0);
  EXPECT_NEAR(b.d.BEAMI(2), bx, 1e-6 * bx);
  EXPECT_NEAR(b.d.BEAMI(1), ax, 1e-6 * (1.0 + std::abs(ax)));
  EXPECT_NEAR(b.d.BEAMI(4), by, 1e-6 * by);
  EXPECT_NEAR(b.d.BEAMI(3), ay, 1e-6 * (1.0 + std::abs(ay)));
  // The current matters: the matched beam is far from the one without it.
  EXPECT_GT(std::abs(bx / x0.beta - 1.0), 0.05);
  EXPECT_GT(std::abs(by / y0.beta - 1.0), 0.05);
  EXPECT_LE(b.d.FC, 1e-10);
  EXPECT_EQ(b.screen.count("bell"), 2);
}

TEST(Matching, Type2WithCurrentGivesTheUprightPeriodicEnvelope) {
  // A symmetric cell, half lenses at both ends: the periodic ellipses there are upright.
  const double f = 350.0, L = 250.0, I = 6.0;
  FitBench b({lens(2 * f, -2 * f), drift(L), lens(-f, f), drift(L), lens(2 * f, -2 * f)});
  matchWithCurrent(b, 2, I, 4.0, 6.0, Vec1<double, 4>{{0.0, 1.0, 0.0, 0.5}});
  // Type 2 keeps three conditions in NC (listed and saved so), while its two
  // variables, the betas, are solved on their two beta residuals.
  EXPECT_EQ(b.d.NC, 3);
  EXPECT_EQ(b.d.NV, 2);
  const M2 cx = M2::lens(2 * f).then(M2::drift(L)).then(M2::lens(-f)).then(M2::drift(L)).then(M2::lens(2 * f));
  const M2 cy = M2::lens(-2 * f).then(M2::drift(L)).then(M2::lens(f)).then(M2::drift(L)).then(M2::lens(-2 * f));
  const KvCell cell{{{true, 2 * f, -2 * f, 0}, {false, 0, 0, L}, {true, -f, f, 0}, {false, 0, 0, L}, {true, 2 * f, -2 * f, 0}},
                    twoK(b.d, I),
                    4.0,
                    6.0};
  const Envelope e = cell.periodic(envelopeOf(periodic(cx), periodic(cy), 4.0, 6.0));
  ASSERT_NEAR(e.ap, 0.0, 1e-9);
  ASSERT_NEAR(e.bp, 0.0, 1e-9);
  EXPECT_EQ(b.d.BEAMI(1), 0.0);
  EXPECT_EQ(b.d.BEAMI(3), 0.0);
  EXPECT_NEAR(b.d.BEAMI(2), betaOf(e.a, 4.0), 1e-6 * betaOf(e.a, 4.0));
  EXPECT_NEAR(b.d.BEAMI(4), betaOf(e.b, 6.0), 1e-6 * betaOf(e.b, 6.0));
  EXPECT_GT(std::abs(betaOf(e.a, 4.0) / periodic(cx).beta - 1.0), 0.05);
}

// ---- Types 1 and 2 on an accelerating line ----

// A cell of lens, column, lens and drift: the DC column of 500 keV lies
// between drifts of four aperture radii, which hold the whole field the
// column is given. The beam leaving the cell is matched when its ellipses
// have the starting alphas and the starting betas grown by the ratio of beta
// gamma at the end to that at the start: the same beam size, as the
// emittance shrinks by the inverse ratio.
struct Accelerating : FitBench {
  static constexpr double L = 200.0, keV = 500.0, r = 10.0;
  Accelerating()
      : FitBench({lens(250.0, -300.0), drift(4 * r), {NT_COLUMN, {L, keV, r, r, 0}}, drift(4 * r), lens(-320.0, 260.0),
                  drift(300.0)}) {}
  // beta gamma after the column over that before it, the gain being the
  // integral of the axial field (V / pi)(f(u1) - f(u2)), f(u) = u / (u^2 + 1)
  // + atan u, from 4 r before the entrance to 4 r after the exit; the
  // integral of f is u atan u.
  double betaGammaRatio() const {
    const auto F = [](double u) { return u * std::atan(u); };
    const double V = keV / L;  // kV/mm
    const double in = r * (F((L + 4 * r) / r) - F(-4.0)), out = r * (F(4.0) - F((-4 * r - L) / r));
    const double gain = V / std::numbers::pi * (in - out) / 1000.0;  // MeV
    const auto bg = [this](double w) { return std::sqrt(w / d.ER * (w / d.ER + 2.0)); };
    return bg(d.W + gain) / bg(d.W);
  }
};

TEST(Matching, Type1OnAnAcceleratingLineScalesBothTargetBetas) {
  Accelerating b;
  b.d.MT = 1;
  b.d.NIT = 40;
  b.d.DELTA = 1e-10;
  b.d.BEAMI = Vec1<double, 4>{{0.3, 0.9, -0.4, 0.7}};
  b.command(M);
  const double k = b.betaGammaRatio();
  ASSERT_GT(k, 1.2);
  EXPECT_LE(b.d.FC, 1e-10);
  EXPECT_NEAR(b.d.BEAMO(2) / b.d.BEAMI(2), k, 2e-4 * k);
  EXPECT_NEAR(b.d.BEAMO(4) / b.d.BEAMI(4), k, 2e-4 * k);
  EXPECT_NEAR(b.d.BEAMO(1), b.d.BEAMI(1), 1e-6);
  EXPECT_NEAR(b.d.BEAMO(3), b.d.BEAMI(3), 1e-6);
}

TEST(Matching, Type2OnAnAcceleratingLineScalesBothTargetBetas) {
  // The target of one trial point: upright ellipses with the trial betas,
  // each grown by the same ratio.
  Accelerating b;
  b.d.MT = 2;
  b.d.NC = 3;
  b.d.NV = 2;
  b.d.X = Vec1<double, 4>{{0.8, 1.3, 1.0, 0.0}};
  ASSERT_EQ(FUNC(b.f, fitStart(b.d, b.d.NC)), FuncOutcome::Accepted);
  const double k = b.betaGammaRatio();
  EXPECT_NEAR(b.d.BEAMF(2), 0.8 * k, 2e-4 * k);
  EXPECT_NEAR(b.d.BEAMF(4), 1.3 * k, 2e-4 * k);
  EXPECT_EQ(b.d.BEAMF(1), 0.0);
  EXPECT_EQ(b.d.BEAMF(3), 0.0);
}

// ---- Types 3 to 5: targets from the test's own matrices ----

TEST(Matching, Type3FitsADriftLengthToTheXTarget) {
  FitBench b({drift(400.0)});
  b.d.BEAMI = Vec1<double, 4>{{0.2, 0.8, -0.1, 1.2}};
  const Twiss2 t = transported(M2::drift(600.0).m, {0.2, 0.8});
  b.d.BEAMF = Vec1<double, 4>{{t.alpha, t.beta, 0.0, 0.0}};  // y is not fitted: its target is never read
  b.d.MT = 3;
  b.d.DELTA = 1e-12;
  b.slot(1, 1, 1);
  const auto& lines = b.command(M);
  EXPECT_EQ(b.d.NC, 2);
  EXPECT_EQ(b.d.NV, 1);
  EXPECT_NEAR(b.d.A(1, 1), 600.0, 1e-4);
  EXPECT_EQ(lines.front(), "POSITN");
  EXPECT_EQ(lines[1], "Matching...  (NIT=10)");
  EXPECT_EQ(b.screen.count("bell"), 2);
}

TEST(Matching, Type4FitsALensToTheYTarget) {
  FitBench b({lens(300.0, 700.0), drift(500.0)});
  b.d.BEAMI = Vec1<double, 4>{{0.3, 1.5, -0.4, 0.9}};
  const Twiss2 t = transported(M2::lens(450.0).then(M2::drift(500.0)).m, {-0.4, 0.9});
  b.d.BEAMF = Vec1<double, 4>{{0.0, 0.0, t.alpha, t.beta}};
  b.d.MT = 4;
  b.d.DELTA = 1e-12;
  b.slot(1, 2, 1);
  b.command(M);
  EXPECT_NEAR(b.d.A(2, 1), 450.0, 1e-4);
  EXPECT_EQ(b.d.A(1, 1), 300.0);
}

TEST(Matching, Type5FitsFourLensStrengthsToBothPlanes) {
  FitBench b({lens(450.0, -550.0), drift(500.0), lens(-550.0, 400.0), drift(500.0)});
  b.d.BEAMI = Vec1<double, 4>{{0.1, 1.1, -0.2, 0.7}};
  const M2 mx = M2::lens(400.0).then(M2::drift(500.0)).then(M2::lens(-500.0)).then(M2::drift(500.0));
  const M2 my = M2::lens(-600.0).then(M2::drift(500.0)).then(M2::lens(450.0)).then(M2::drift(500.0));
  const Twiss2 tx = transported(mx.m, {0.1, 1.1}), ty = transported(my.m, {-0.2, 0.7});
  b.d.BEAMF = Vec1<double, 4>{{tx.alpha, tx.beta, ty.alpha, ty.beta}};
  b.d.MT = 5;
  b.d.NIT = 30;
  b.slot(1, 1, 1);
  b.slot(2, 2, 1);
  b.slot(3, 1, 3);
  b.slot(4, 2, 3);
  b.command(M);
  EXPECT_EQ(b.d.NV, 4);
  EXPECT_NEAR(b.d.A(1, 1), 400.0, 1e-3);
  EXPECT_NEAR(b.d.A(2, 1), -600.0, 1e-3);
  EXPECT_NEAR(b.d.A(1, 3), -500.0, 1e-3);
  EXPECT_NEAR(b.d.A(2, 3), 450.0, 1e-3);
  EXPECT_LE(b.d.FC, 5e-5);
}

TEST(Matching, Type5WithTwoVariablesWorksInTheLeastSquaresSense) {
  // Four conditions, two variables; a slot with parameter 0 before them is skipped.
  FitBench b({lens(350.0, -800.0), drift(700.0)});
  b.d.BEAMI = Vec1<double, 4>{{0.0, 1.3, 0.5, 0.6}};
  const Twiss2 tx = transported(M2::lens(420.0).then(M2::drift(700.0)).m, {0.0, 1.3});
  const Twiss2 ty = transported(M2::lens(-650.0).then(M2::drift(700.0)).m, {0.5, 0.6});
  b.d.BEAMF = Vec1<double, 4>{{tx.alpha, tx.beta, ty.alpha, ty.beta}};
  b.d.MT = 5;
  b.d.DELTA = 1e-12;
  b.slot(1, 0, 1);
  b.slot(2, 1, 1);
  b.slot(3, 2, 1);
  const auto& lines = b.command(M);
  EXPECT_EQ(b.d.NC, 4);
  EXPECT_EQ(b.d.NV, 2);
  EXPECT_NEAR(b.d.A(1, 1), 420.0, 1e-4);
  EXPECT_NEAR(b.d.A(2, 1), -650.0, 1e-4);
  // Progress lines show FC and the first NV residuals.
  EXPECT_EQ(lines[2].size(), 11u + 2u * 13u);
}

// ---- Couplings ----

// lens 1, drift 2, lens 3, drift 4, edge 5; x fitted at the end.
struct Coupled : FitBench {
  Coupled() : FitBench({lens(500.0, -500.0), drift(300.0), lens(-400.0, 400.0), drift(200.0), edge(10.0, 1000.0, 20.0)}) {
    d.BEAMI = Vec1<double, 4>{{0.0, 1.0, 0.0, 1.0}};
    d.BEAMF = Vec1<double, 4>{{0.0, 1.0, 0.0, 1.0}};
    d.MT = 3;
    d.NC = 2;
    d.NV = 1;
  }
  // FUNC at X(1) = v from the values the line has now.
  FuncOutcome at(double v, const FitStart& s) {
    d.X(1) = v;
    return FUNC(f, s);
  }
};

TEST(Couplings, DriftAndOtherParametersDirectAndInverse) {
  struct Case {
    const char* name;
    int c, ce, ck;
    double v, want;
  } cases[] = {
      {"drift direct", 1, 4, 1, 550.0, 250.0},                 // 200 + (550 - 500)
      {"drift inverse", 1, 4, -1, 550.0, 150.0},               // 200 - (550 - 500)
      {"lens direct", 2, 3, 1, 550.0, 400.0 * 550.0 / 500.0},  // the ratio to the variable stays
      {"lens inverse", 2, 3, -1, 550.0, 400.0 * 500.0 / 550.0},  // the product stays
  };
  for (const Case& c : cases) {
    Coupled b;
    b.slot(1, 1, 1, c.c, c.ce, c.ck);
    const FitStart s = fitStart(b.d, 2);
    EXPECT_EQ(b.at(c.v, s), FuncOutcome::Accepted) << c.name;
    EXPECT_EQ(b.d.A(1, 1), c.v) << c.name;
    EXPECT_NEAR(b.d.A(c.c, c.ce), c.want, 1e-12) << c.name;
    // Each evaluation depends on its own point alone.
    b.at(700.0, s);
    b.at(c.v, s);
    EXPECT_NEAR(b.d.A(c.c, c.ce), c.want, 1e-12) << c.name;
  }
}

TEST(Couplings, PointsOutOfRangeChangeNothing) {
  struct Case {
    const char* name;
    int p, e, c, ce, ck;
    double v;
  } cases[] = {
      {"coupled drift negative", 1, 1, 1, 4, -1, 800.0},  // 200 - 300
      {"inverse to zero", 1, 1, 2, 3, -1, 0.0},
      {"negative drift", 1, 2, 0, 0, 0, -1.0},
      {"edge angle beyond 89", 1, 5, 0, 0, 0, 89.5},
      {"not finite", 1, 1, 1, 4, 1, std::nan("")},
  };
  for (const Case& c : cases) {
    Coupled b;
    b.slot(1, c.p, c.e, c.c, c.ce, c.ck);
    const FitStart s = fitStart(b.d, 2);
    ASSERT_EQ(b.at(1.1 * s.V0(1), s), FuncOutcome::Accepted) << c.name;
    const auto before = b.d.A.v;
    b.screen.lines.clear();
    EXPECT_EQ(b.at(c.v, s), FuncOutcome::Rejected) << c.name;
    EXPECT_EQ(b.d.JF, 1);
    EXPECT_EQ(b.d.FC, 0.0);
    EXPECT_EQ(b.d.A.v, before) << c.name;
    EXPECT_TRUE(b.screen.lines.empty()) << c.name;  // no progress line for a rejected point
  }
  // The angle limit holds for the edge's angle only: its radius may be anything.
  Coupled b;
  b.slot(1, 2, 5);
  b.d.A(2, 5) = 500.0;
  const FitStart s = fitStart(b.d, 2);
  EXPECT_EQ(b.at(150.0, s), FuncOutcome::Accepted);
  EXPECT_EQ(b.d.A(2, 5), 150.0);
}

TEST(Couplings, EvaluationsOnCopiesRunSideBySide) {
  // What a search over many points relies on: FUNC on copies of the records,
  // on threads of their own, gives what it gives one point at a time.
  Coupled b;
  b.slot(1, 1, 1, 2, 3, -1);
  const FitStart s = fitStart(b.d, 2);
  const double points[4] = {450.0, 520.0, 610.0, 700.0};
  std::vector<Vec1<double, 4>> serial;
  for (double v : points) {
    b.at(v, s);
    serial.push_back(b.d.BEAMO);
  }
  std::vector<Vec1<double, 4>> parallel(4);
  std::vector<std::thread> threads;
  for (int i = 0; i < 4; ++i)
    threads.emplace_back([&, i] {
      ZELVANE_DATA d = b.d;
      NullApertureSink sink;
      NullFitScreen screen;
      FitContext f{d, b.c, sink, screen};
      d.X(1) = points[i];
      FUNC(f, s);
      parallel[static_cast<std::size_t>(i)] = d.BEAMO;
    });
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(parallel, serial);
}

TEST(Couplings, AMatchKeepsACoupledTotalLength) {
  // Drift 2 varied, drift 4 coupled inversely: their sum stays 500 mm.
  // The edge stays out of the range.
  Coupled b;
  b.d.N2 = b.d.NP2 = b.d.NEL2 = 4;
  b.slot(1, 1, 2, 1, 4, -1);
  const M2 m = M2::lens(500.0).then(M2::drift(380.0)).then(M2::lens(-400.0)).then(M2::drift(120.0));
  const Twiss2 t = transported(m.m, {0.0, 1.0});
  b.d.BEAMF = Vec1<double, 4>{{t.alpha, t.beta, 0.0, 1.0}};
  b.d.DELTA = 1e-12;
  const auto& lines = b.command(M);
  EXPECT_EQ(lines[1], "Matching with coupled variables...");
  EXPECT_NEAR(b.d.A(1, 2), 380.0, 1e-4);
  EXPECT_NEAR(b.d.A(1, 2) + b.d.A(1, 4), 500.0, 1e-9);
}

TEST(Couplings, ANonDriftCouplingToAVariableAtZeroIsRefused) {
  Coupled b;
  b.d.A(2, 1) = 0.0;
  b.slot(1, 2, 1, 1, 3, 1);
  const auto before = b.d.A.v;
  EXPECT_EQ(b.command(M),
            (std::vector<std::string>{"POSITN", " Coupling refused: A(2,1)=0 gives A(1,3) no ratio to keep."}));
  EXPECT_EQ(b.d.A.v, before);
  EXPECT_FALSE(b.m.saved.has_value());
  // A coupled drift needs no ratio.
  b.slot(1, 2, 1, 1, 4, 1);
  b.d.A(2, 1) = 0.0;
  EXPECT_NE(b.command(M)[1].find("Matching"), std::string::npos);
}

// ---- Failure texts ----

constexpr const char* START_LINE =
    " Matching stopped: the starting point is rejected (beta, drift or edge out of range, or no ellipse).";

// The FODO cell of the type-1 test, without current.
struct Fodo : FitBench {
  Fodo() : FitBench({lens(400.0, -400.0), drift(300.0), lens(-400.0, 400.0), drift(300.0)}) {
    d.BEAMI = Vec1<double, 4>{{0.5, 1.0, -0.5, 0.6}};
    d.MT = 1;
  }
};

TEST(MatchFailures, AnInvalidTypeWritesOneLineAtTheCursor) {
  for (int MT : {0, 6, -2}) {
    Fodo b;
    b.d.MT = MT;
    b.d.IY = 2000;
    const auto before = b.d.BEAMI;
    EXPECT_EQ(b.command(M), std::vector<std::string>{"MT=" + ICHN(b.fd, MT) + " is not a valid matching type."});
    EXPECT_EQ(b.d.IY, 2000 - b.d.ICSV);
    EXPECT_EQ(b.d.BEAMI, before);
    b.command(RESTORE);
    EXPECT_EQ(b.screen.lines.size(), 1u);
  }
}

TEST(MatchFailures, ARejectedStartIsNotAMatch) {
  struct Case {
    const char* name;
    int MT;
    void (*set)(ZELVANE_DATA&);
  } cases[] = {
      // A plane without emittance has no ellipse at the end; BEAMO would keep BEAMI.
      {"type 1, no ellipse in y", 1, [](ZELVANE_DATA& d) { d.EMITI(2) = 0.0; }},
      {"type 3, negative drift", 3,
       [](ZELVANE_DATA& d) {
         d.MP(1, 1) = 1;
         d.MP(2, 1) = 2;
         d.A(1, 2) = -5.0;
         d.BEAMF = Vec1<double, 4>{{0.0, 1.0, 0.0, 1.0}};
       }},
  };
  for (const Case& c : cases) {
    Fodo b;
    b.d.MT = c.MT;
    c.set(b.d);
    EXPECT_EQ(b.command(M), (std::vector<std::string>{"POSITN", "Matching...  (NIT=10)", START_LINE})) << c.name;
    EXPECT_EQ(b.d.JF, 1) << c.name;
  }
}

// Two 300 mm drifts at SMAX = 1E-5 are 2 x 3E7 steps, above the bound of
// 1E7 a trace may take: the start is refused before anything is traced.
TEST(MatchFailures, AStartTheStepBoundRefusesStopsTheMatchWithItsOwnLine) {
  for (int MT : {1, 3}) {
    Fodo b;
    b.d.MT = MT;
    b.d.SMAX = 1e-5;
    if (MT == 3) {
      b.slot(1, 1, 2);
      b.d.BEAMF = Vec1<double, 4>{{0.0, 1.0, 0.0, 1.0}};
    }
    const auto beam = b.d.BEAMI;
    const double drift = b.d.A(1, 2);
    EXPECT_EQ(b.command(M),
              (std::vector<std::string>{
                  "POSITN", "Matching...  (NIT=10)",
                  " Matching stopped: a trial point needs more steps than a trace may take (raise SMAX)."}))
        << MT;
    EXPECT_EQ(b.d.JF, 1) << MT;
    EXPECT_EQ(b.m.NEVAL, 1) << MT;
    EXPECT_EQ(b.d.BEAMI, beam) << MT;
    EXPECT_EQ(b.d.A(1, 2), drift) << MT;
    EXPECT_EQ(b.screen.count("bell"), 0) << MT;
  }
}

TEST(MatchFailures, TheIterationLimitReportsTheBestFactor) {
  Fodo b;
  b.d.XI = 8.0;  // the periodic start without current is then no match
  b.d.NIT = 0;
  const auto& lines = b.command(M);
  ASSERT_GE(lines.size(), 3u);
  FINDFMATS(b.fd, {b.d.FC}, 4);
  EXPECT_EQ(lines.back(), " Not converged (NIT=0): best FC=" + b.fd.valtext(1));
  EXPECT_GT(b.d.FC, 0.01);
  EXPECT_EQ(b.screen.count("bell"), 0);
}

TEST(MatchFailures, TypesOneAndTwoRefuseAStoredStartingBeam) {
  for (int MT : {1, 2}) {
    Fodo b;
    b.d.MT = MT;
    b.d.IBS = 17;
    const auto before = b.d.BEAMI;
    EXPECT_EQ(b.command(M), (std::vector<std::string>{
                                "POSITN", " Types 1 and 2 vary BEAMI, which a trace with IBS=17 does not use."}));
    EXPECT_EQ(b.d.BEAMI, before);
    EXPECT_FALSE(b.m.saved.has_value());
  }
}

TEST(MatchFailures, ACentroidOffsetIsACautionOnly) {
  Fodo b;
  b.d.IDISC = 1;
  const int lowr = b.d.LOWR;
  const auto& lines = b.command(M);
  EXPECT_EQ(lines[2], "CAUTION: FITTING NOT RECOMMENDED WITH BEAM CENTROID OFFSET!");
  EXPECT_GE(b.d.LOWR, lowr + 2 * b.d.ICSV);
  EXPECT_LE(b.d.FC, 5e-5);
}

// ---- Putting back the values before the last match ----

TEST(Restore, OnlyAfterAMatchAndWhileItsSettingsStand) {
  Coupled b;
  b.slot(1, 1, 2, 1, 4, -1);
  const auto original = b.d.A.v;
  EXPECT_EQ(b.command(RESTORE), (std::vector<std::string>{
                                    "POSITN", " PREMATCH VALUES NOT RESTORED: no match since the data file was read"}));
  EXPECT_EQ(b.d.A.v, original);
  b.d.BEAMF = Vec1<double, 4>{{-0.5, 1.4, 0.0, 1.0}};
  b.command(M);
  ASSERT_NE(b.d.A.v, original);
  const auto matched = b.d.A.v;
  // Another matching type: nothing restored.
  b.d.MT = 5;
  EXPECT_EQ(b.command(RESTORE).back(), " PREMATCH VALUES NOT RESTORED: MT, NC, MP or MVC changed");
  EXPECT_EQ(b.d.A.v, matched);
  b.d.MT = 3;
  b.d.MVC(3, 1) = 1;
  EXPECT_EQ(b.command(RESTORE).back(), " PREMATCH VALUES NOT RESTORED: MT, NC, MP or MVC changed");
  b.d.MVC(3, 1) = -1;
  // As they were: the variable and its coupled drift come back, every time.
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(b.command(RESTORE), (std::vector<std::string>{"POSITN", "PREMATCH VALUES RESTORED"}));
    EXPECT_EQ(b.d.A.v, original);
  }
  // A data-file read clears the record.
  b.m.saved.reset();
  EXPECT_EQ(b.command(RESTORE).back(), " PREMATCH VALUES NOT RESTORED: no match since the data file was read");
}

TEST(Restore, TypeOnePutsBackTheBeamAndTypeTwoSaysItCannot) {
  Fodo b;
  const auto start = b.d.BEAMI;
  b.command(M);
  ASSERT_NE(b.d.BEAMI, start);
  EXPECT_EQ(b.command(RESTORE).back(), "PREMATCH VALUES RESTORED");
  EXPECT_EQ(b.d.BEAMI, start);
  b.d.MT = 2;
  b.d.BEAMI = Vec1<double, 4>{{0.0, 1.0, 0.0, 0.6}};
  b.command(M);
  const auto matched = b.d.BEAMI;
  EXPECT_EQ(b.command(RESTORE).back(), "PREMATCH RESTORE GOOD ONLY FOR MATCH TYPES 1, 3, 4, and 5.");
  EXPECT_EQ(b.d.BEAMI, matched);
}

// ---- N's lines, the periodic start, the progress lines ----

// The drift of the type-3 test with its x target.
struct DriftFit : FitBench {
  Twiss2 start{0.2, 0.8};
  DriftFit(double L, double targetL) : FitBench({drift(L)}) {
    d.BEAMI = Vec1<double, 4>{{start.alpha, start.beta, -0.1, 1.2}};
    const Twiss2 t = transported(M2::drift(targetL).m, start);
    d.BEAMF = Vec1<double, 4>{{t.alpha, t.beta, 0.3, 2.0}};
    d.MT = 3;
    slot(1, 1, 1);
  }
  std::string mmf(double L) {
    FINDFMATS(fd, {mismatch(transported(M2::drift(L).m, start), {d.BEAMF(1), d.BEAMF(2)})}, 4);
    return " MMFx=" + fd.valtext(1);
  }
};

TEST(CommandN, FactorsBeforeAndAfterWithoutProgressLines) {
  DriftFit b(400.0, 600.0);
  const std::string before = b.mmf(400.0);
  const auto& lines = b.command(N);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], "POSITN");
  EXPECT_EQ(lines[1], "Matching...  (NIT=10)");
  EXPECT_EQ(lines[2], before);
  ASSERT_EQ(lines[3].substr(0, 6), " MMFx=");
  EXPECT_LE(std::stod(lines[3].substr(6)), 5e-5);
  EXPECT_EQ(lines[4], "bell");
  EXPECT_EQ(lines[5], "bell");
  EXPECT_NE(lines[2], lines[3]);
}

TEST(MatchBell, OneBellForAFinalFactorFromHalfAThousandthToOneHundredth) {
  // A drift keeps gamma = (1 + alpha^2) / beta: a target 1% wider in beta
  // than the beam after 600 mm is never met, and the best drift stays
  // about 0.005 from it. A tolerance of 0.008 ends the match inside the band.
  DriftFit b(400.0, 600.0);
  b.d.BEAMF(2) *= 1.01;
  b.d.DELTA = 0.008;
  b.command(M);
  const double fc = mismatch(transported(M2::drift(b.d.A(1, 1)).m, b.start), {b.d.BEAMF(1), b.d.BEAMF(2)});
  ASSERT_GE(fc, 0.0005);
  ASSERT_LE(fc, 0.01);
  EXPECT_EQ(b.screen.count("bell"), 1);
}

TEST(CommandN, AStartWithinToleranceShowsTheSameFactorTwice) {
  DriftFit b(600.0, 600.0);
  const auto& n = b.command(N);
  ASSERT_EQ(n.size(), 4u);
  EXPECT_EQ(n[1], "Matching...  (NIT=10)");
  EXPECT_EQ(n[2], n[3]);
  // Equal ellipses: 0 but for the rounding that the root of R^2 - 4 magnifies.
  ASSERT_EQ(n[2].substr(0, 6), " MMFx=");
  EXPECT_LT(std::stod(n[2].substr(6)), 1e-6);
  // M shows the start's progress line and nothing after it.
  const auto& m = b.command(M);
  ASSERT_EQ(m.size(), 3u);
  EXPECT_EQ(m[2].substr(0, 11), "     0.0000");
}

TEST(CommandN, APeriodicStartWithinToleranceEndsAtOnce) {
  // Without current the periodic ellipse of the cell is the match.
  Fodo b;
  const auto& lines = b.command(N);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[2].substr(0, 6), " MMFx=");
  EXPECT_EQ(b.screen.count("bell"), 0);
  const M2 cx = M2::lens(400.0).then(M2::drift(300.0)).then(M2::lens(-400.0)).then(M2::drift(300.0));
  EXPECT_NEAR(b.d.BEAMI(2), periodic(cx).beta, 1e-9);
  EXPECT_NEAR(b.d.BEAMI(1), periodic(cx).alpha, 1e-9);
  EXPECT_LE(b.d.FC, 5e-5);
}

TEST(ProgressLines, FigureOfMeritThenEachResidualWithTwoDigitsBeforeThePoint) {
  DriftFit b(400.0, 600.0);
  const auto& lines = b.command(M);
  ASSERT_GE(lines.size(), 4u);
  const std::regex form(R"( {0,6}\d+\.\d{4}( [ -]\d\d\.\d{4}E[+-]\d\d){1})");
  for (std::size_t i = 2; i + 2 < lines.size(); ++i) EXPECT_TRUE(std::regex_match(lines[i], form)) << lines[i];
  // The start: the factor and the alpha residual of the drift of 400 mm.
  const Twiss2 o = transported(M2::drift(400.0).m, b.start);
  const double a = o.alpha - b.d.BEAMF(1);
  const double F1 = std::abs(b.d.BEAMF(1)) > 1.0 ? a / b.d.BEAMF(1) : a;
  EXPECT_NEAR(std::stod(lines[2].substr(0, 11)), mismatch(o, {b.d.BEAMF(1), b.d.BEAMF(2)}), 5e-5);
  EXPECT_NEAR(std::stod(lines[2].substr(11, 13)), F1, 5e-6 * std::abs(F1));
}

// A trace that cannot run with the line and beam as they stand: M and N say
// so once, before any trace, and change nothing; ! traces nothing and is
// not refused.
TEST(MatchFailures, ATraceThatCannotRunIsRefusedOnceBeforeTheFirstTrace) {
  struct Case {
    const char* name;
    void (*set)(ZELVANE_DATA&);
    const char* line;
    bool beamTypes = true;  // also for types 1 and 2 (which refuse IBS != 0 with a line of their own)
  } cases[] = {
      {"SMAX 0", [](ZELVANE_DATA& d) { d.SMAX = 0.0; }, " SMAX=0.0 gives no step length: set SMAX above 0 mm (5 is usual)."},
      {"W 0", [](ZELVANE_DATA& d) { d.W = 0.0; }, " W=0 gives the beam no momentum: nothing traced."},
      {"N1 0", [](ZELVANE_DATA& d) { d.N1 = 0; }, " N1=0 is outside the line (elements 1 to 4): nothing traced."},
      // A beam that cannot exist, for the types that vary it and those that do not.
      {"beta 0", [](ZELVANE_DATA& d) { d.BEAMI(4) = 0.0; }, " BEAMI(4)=0.0: a beta must be above 0: nothing traced."},
      {"negative beta", [](ZELVANE_DATA& d) { d.BEAMI(2) = -1.0; },
       " BEAMI(2)=-1.0: a beta must be above 0: nothing traced."},
      {"negative emittance", [](ZELVANE_DATA& d) { d.EMITI(2) = -0.5; },
       " EMITI(2)=-0.5: an emittance cannot be negative: nothing traced."},
      {"SIGI with a negative determinant",
       [](ZELVANE_DATA& d) {
         d.IBS = 3;
         d.SIGI = Mat5{};
         d.SIGI(1, 1) = 4.0;
         d.SIGI(2, 2) = 1.0;
         d.SIGI(1, 2) = d.SIGI(2, 1) = 2.5;  // 4 - 6.25
         d.SIGI(3, 3) = d.SIGI(4, 4) = 1.0;
       },
       " The x plane of SIGI has the determinant -2.25: an emittance squared cannot be negative: nothing traced.",
       false},
      {"FREQ 0 with an RFQ cell",
       [](ZELVANE_DATA& d) {
         d.NT(3) = NT_RFQ;
         d.A(3, 3) = 10.0;
         d.FREQ = 0.0;
         d.WAVEL = 0.0;
       },
       " FREQ=0.0 gives the RFQ cells no wavelength: nothing traced."},
  };
  for (const Case& k : cases)
    for (int MT : {1, 2, 3})
      for (int command : {M, N}) {
        if (MT < 3 && !k.beamTypes) continue;
        Fodo b;
        b.d.MT = MT;
        if (MT == 3) {
          b.slot(1, 1, 2);
          b.d.BEAMF = Vec1<double, 4>{{0.0, 1.0, 0.0, 1.0}};
        }
        k.set(b.d);
        const ZELVANE_DATA before = b.d;
        EXPECT_EQ(b.command(command), (std::vector<std::string>{"POSITN", k.line})) << k.name << " " << MT;
        EXPECT_EQ(b.m.NEVAL, 0) << k.name;
        EXPECT_FALSE(b.m.saved.has_value()) << k.name;
        EXPECT_FALSE(b.d.TRACED) << k.name;
        EXPECT_EQ(b.d.BEAMI, before.BEAMI) << k.name;
        EXPECT_EQ(b.d.BEAMF, before.BEAMF) << k.name;
        EXPECT_EQ(b.d.A.v, before.A.v) << k.name;
        EXPECT_EQ(b.d.X, before.X) << k.name;
        EXPECT_EQ(b.d.NC, before.NC) << k.name;
      }
  Fodo b;
  b.d.SMAX = 0.0;
  EXPECT_EQ(b.command(RESTORE).back(), " PREMATCH VALUES NOT RESTORED: no match since the data file was read");
}

// A trial point whose beam stops being finite is a rejected point: no line
// of its own, and the point does not count as a match.
TEST(MatchFailures, APointWhoseBeamIsNoLongerFiniteIsRejectedSilently) {
  Fodo b;
  b.d.MT = 3;
  b.slot(1, 1, 1);  // the first lens's x focal length
  b.d.BEAMF = Vec1<double, 4>{{0.0, 1.0, 0.0, 1.0}};
  b.d.NC = 2;
  b.d.NV = 1;
  b.d.NTP = M;
  const FitStart start = fitStart(b.d, 2);
  b.d.X(1) = 1e-300;
  EXPECT_EQ(FUNC(b.f, start), FuncOutcome::Rejected);
  EXPECT_EQ(b.d.JF, 1);
  EXPECT_EQ(b.d.FC, 0.0);
  EXPECT_TRUE(b.screen.lines.empty());
  b.d.X(1) = 400.0;
  EXPECT_EQ(FUNC(b.f, start), FuncOutcome::Accepted);
  EXPECT_EQ(b.d.JF, 0);
  EXPECT_EQ(b.screen.lines.size(), 1u);  // the progress line of an accepted point
}
}  // namespace
}  // namespace zv
