// A plane without emittance (its determinant not above 0) shows this
// trace's values: EMITO 0 at the ellipses and at the end, in both
// directions, EMITI 0 when it is taken from SIGI; the Twiss values of that
// plane stay as they were, and the plane beside it is traced as ever.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/model/beam_matrices.h"
#include "engine/trace/follow.h"
#include "engine/trace/trace_end.h"
#include "tests/engine/trace_bench.h"

namespace zv {
namespace {

using namespace testing_trace;

// The emittances each DRWLIP was shown, in call order.
struct EmittancePlot final : TracePlot {
  struct Shown {
    int J;
    double ex, ey;
  };
  std::vector<Shown> shown;
  void profileStep(ZELVANE_DATA&) override {}
  void DRWLIP(ZELVANE_DATA& d, int J) override { shown.push_back({J, d.EMITO(1), d.EMITO(2)}); }
  void notInGraphicRange() override {}
  void copyPicture() override {}
};

// The x plane's 2x2 transfer of the line below, by hand: drift 500 mm, a
// thin lens of f = 300 mm (x' -= x / 0.3 m), drift 400 mm; mm and mrad.
struct M2 {
  double a, b, c, e;  // [[a, b], [c, e]]
};
M2 times(const M2& p, const M2& q) {
  return {p.a * q.a + p.b * q.c, p.a * q.b + p.b * q.e, p.c * q.a + p.e * q.c, p.c * q.b + p.e * q.e};
}
const M2 LINE_X = times(M2{1, 0.4, 0, 1}, times(M2{1, 0, -1000.0 / 300.0, 1}, M2{1, 0.5, 0, 1}));

// Twiss (alpha, beta) carried by M: beta' = a^2 beta - 2 a b alpha + b^2 gamma,
// alpha' = -a c beta + (a e + b c) alpha - b e gamma.
std::pair<double, double> carried(const M2& m, double alpha, double beta) {
  const double gamma = (1 + alpha * alpha) / beta;
  return {-m.a * m.c * beta + (m.a * m.e + m.b * m.c) * alpha - m.b * m.e * gamma,
          m.a * m.a * beta - 2 * m.a * m.b * alpha + m.b * m.b * gamma};
}

struct Line {
  Bench b{{drift(500), lens(300, -300), drift(400)}};
  EmittancePlot plot;
  TraceContext t{b.d, b.c, plot, b.sink};
  Line() {
    b.d.BEAMI = Vec1<double, 4>{{0.5, 0.764, -0.2, 0.327}};
    b.d.EMITI = Vec1<double, 2>{{7.0, 9.0}};
  }
  TraceResult trace(int N1, int N2) {
    plot.shown.clear();
    b.d.N1 = N1;
    b.d.N2 = N2;
    return FOLLOW(t, 1);
  }
};

TEST(NoEmittance, APlaneWithoutEmittanceEndsWithEmittance0NotTheLastTraces) {
  Line l;
  ZELVANE_DATA& d = l.b.d;
  ASSERT_TRUE(l.trace(1, 3).whole());
  EXPECT_NEAR(d.EMITO(2), 9.0, 1e-9);

  d.EMITI = Vec1<double, 2>{{10.0, 0.0}};
  const TraceResult r = l.trace(1, 3);
  ASSERT_TRUE(r.whole());
  EXPECT_TRUE(r.finalPlanes.x);
  EXPECT_FALSE(r.finalPlanes.y);
  EXPECT_EQ(d.EMITO(2), 0.0);
  // y keeps the Twiss values the trace started from (BEAMI, copied at the start).
  EXPECT_EQ(d.BEAMO(3), -0.2);
  EXPECT_EQ(d.BEAMO(4), 0.327);
  // x beside it: the emittance kept, the ellipse carried by the line.
  const auto [alpha, beta] = carried(LINE_X, 0.5, 0.764);
  EXPECT_NEAR(d.EMITO(1), 10.0, 1e-12);
  EXPECT_NEAR(d.BEAMO(1), alpha, 1e-12 * std::abs(alpha));
  EXPECT_NEAR(d.BEAMO(2), beta, 1e-12 * beta);
  // Each column was shown this trace's emittances.
  ASSERT_EQ(l.plot.shown.size(), 2u);
  for (const auto& s : l.plot.shown) {
    EXPECT_EQ(s.ey, 0.0) << s.J;
    EXPECT_NEAR(s.ex, 10.0, 1e-12) << s.J;
  }
}

TEST(NoEmittance, BackwardTheSame) {
  Line l;
  ZELVANE_DATA& d = l.b.d;
  ASSERT_TRUE(l.trace(3, 1).whole());
  d.EMITI = Vec1<double, 2>{{0.0, 10.0}};  // now x has none
  ASSERT_TRUE(l.trace(3, 1).whole());
  EXPECT_EQ(d.EMITO(1), 0.0);
  EXPECT_NEAR(d.EMITO(2), 10.0, 1e-9);
  EXPECT_EQ(d.BEAMO(1), 0.5);
  EXPECT_EQ(d.BEAMO(2), 0.764);
  ASSERT_EQ(l.plot.shown.size(), 2u);
  EXPECT_EQ(l.plot.shown[0].J, 2);  // the entrance of NEL2 first
  for (const auto& s : l.plot.shown) EXPECT_EQ(s.ex, 0.0) << s.J;
}

// With IBS != 0 EMITI is taken from SIGI: a plane of SIGI without
// emittance gives EMITI 0, not the value EMITI had; BEAMI keeps that plane.
TEST(NoEmittance, EmitiTakenFromSigiIs0ForAPlaneWithoutEmittance) {
  Line l;
  ZELVANE_DATA& d = l.b.d;
  d.IBS = 4;
  d.SIGI = uprightBeam(2.0, 0.0, 6.0, 1.0, 0.0, 0.0);  // y all 0
  const TraceResult r = l.trace(1, 3);
  ASSERT_TRUE(r.whole());
  EXPECT_NEAR(d.EMITI(1), 6.0, 1e-12);
  EXPECT_NEAR(d.BEAMI(2), 2.0, 1e-12);
  EXPECT_EQ(d.EMITI(2), 0.0);
  EXPECT_EQ(d.BEAMI(3), -0.2);
  EXPECT_EQ(d.BEAMI(4), 0.327);
  EXPECT_EQ(d.EMITO(2), 0.0);
}

// A zero beam is traced for its transfer matrix: RM is the line's, every
// emittance 0.
TEST(NoEmittance, AZeroBeamIsTracedForItsTransferMatrix) {
  Line l;
  ZELVANE_DATA& d = l.b.d;
  d.EMITI = Vec1<double, 2>{};
  d.RRRI = Mat5::identity();
  ASSERT_TRUE(l.trace(1, 3).whole());
  EXPECT_NEAR(d.RM(1, 1), LINE_X.a, 1e-12);
  EXPECT_NEAR(d.RM(1, 2), LINE_X.b, 1e-12);
  EXPECT_NEAR(d.RM(2, 1), LINE_X.c, 1e-12);
  EXPECT_NEAR(d.RM(2, 2), LINE_X.e, 1e-12);
  EXPECT_EQ(d.EMITO, (Vec1<double, 2>{}));
  EXPECT_EQ(d.SIG, Mat5{});
}


// The beam the trace of a parallel y beam leaves (parallelYBeamEnd),
// started from as a slot, with space charge, plotted and with
// the aperture file: the y plane has no emittance at the start, and at the
// end no more than the rounding of the steps makes of 0; x keeps its own,
// and nothing is not finite.
TEST(NoEmittance, APlaneNegativeWithinRoundingIsTracedWithoutEmittance) {
  Line l;
  ZELVANE_DATA& d = l.b.d;
  d.XI = 10.0;
  d.IBS = 20;
  d.WS(20) = d.W;
  d.XXI(20) = 10.0;
  d.hrm(20) = Mat5::identity();
  d.sigs(20) = parallelYBeamEnd();
  l.b.c.IAPER = 1;
  const TraceResult r = l.trace(1, 3);
  ASSERT_TRUE(r.whole()) << traceEndLine(d, r);
  EXPECT_EQ(d.EMITI(2), 0.0);
  EXPECT_LT(d.EMITO(2), 1e-6);
  EXPECT_NEAR(d.EMITI(1), std::sqrt(7.8478647 * 1.3081224 - 0.51572444 * 0.51572444), 1e-12);
  EXPECT_GT(d.EMITO(1), 0.0);
  ASSERT_EQ(l.plot.shown.size(), 2u);
  EXPECT_EQ(l.plot.shown[0].ey, 0.0);  // at the entrance of element 1
  for (const auto& e : l.plot.shown) EXPECT_GT(e.ex, 0.0) << e.J;
  for (double v : d.SIG.m) EXPECT_TRUE(std::isfinite(v));
  for (double v : d.BEAMO.v) EXPECT_TRUE(std::isfinite(v));
  for (double v : d.BEAMI.v) EXPECT_TRUE(std::isfinite(v));
  for (const std::string& line : l.b.sink.lines) EXPECT_EQ(line.find("NaN"), std::string::npos) << line;
}

// An emittance whose terms multiply below the smallest number (1E-200 mm
// mrad, through a drift, a thin lens and a drift), or one whose terms the
// line makes multiply beyond the largest (1E150 mm mrad at beta 1 mm/mrad
// through a drift of 3E7 mm: alpha 3E4, s11 s22 = 9E308), is kept by a
// trace without current, which keeps emittances: EMITO is EMITI, not "no
// emittance". (The long drift leaves 1 + alpha^2 = 9E8 times the
// determinant in each product, whose rounding allows 1E-5.)
TEST(NoEmittance, AnEmittanceWhoseProductsLeaveTheRangeIsKept) {
  struct Case {
    double e, alpha, beta, tolerance;
    std::vector<Elem> line;
  };
  const Case cases[] = {{1e-200, 0.5, 0.764, 1e-9, {drift(500), lens(300, -300), drift(400)}},
                        {1e150, 0.0, 1.0, 1e-5, {drift(3e7)}}};
  for (const Case& c : cases) {
    Bench b(c.line);
    ZELVANE_DATA& d = b.d;
    d.SMAX = 1e7;
    d.BEAMI = Vec1<double, 4>{{c.alpha, c.beta, -0.2, 0.327}};
    d.EMITI = Vec1<double, 2>{{c.e, 0.2 * c.e}};
    const TraceResult r = FOLLOW(b.t, 0);
    ASSERT_TRUE(r.whole()) << traceEndLine(d, r);
    EXPECT_TRUE(r.finalPlanes.both()) << c.e;
    EXPECT_NEAR(d.EMITO(1), c.e, c.tolerance * c.e);
    EXPECT_NEAR(d.EMITO(2), 0.2 * c.e, c.tolerance * 0.2 * c.e);
  }
}

}  // namespace
}  // namespace zv
