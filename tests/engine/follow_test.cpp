// The trace driver: ranges, direction, stops, starting beam, aperture
// bookkeeping and what it asks of the layers above.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/trace/aperture_lines.h"
#include "engine/trace/cdist.h"
#include "engine/trace/follow.h"
#include "engine/step/profile_step.h"
#include "tests/engine/trace_bench.h"

namespace zv {
namespace {

using namespace testing_trace;


TEST(Follow, DefaultLineForwardAndBackward) {
  Bench b({drift(99), drift(99), drift(99)});
  FOLLOW(b.t, 0);
  EXPECT_NEAR(b.d.RM(1, 2), 0.297, 1e-14);
  EXPECT_NEAR(b.d.RM(3, 4), 0.297, 1e-14);
  EXPECT_DOUBLE_EQ(b.d.DIS, 297.0);
  EXPECT_EQ(b.d.DIR, 1.0);
  EXPECT_EQ(b.d.NEL, 3);

  b.d.N1 = 3;
  b.d.N2 = 1;
  FOLLOW(b.t, 0);
  EXPECT_EQ(b.d.DIR, -1.0);
  EXPECT_NEAR(b.d.RM(1, 2), -0.297, 1e-15);
  EXPECT_NEAR(b.d.DIS, 0.0, 1e-12);
  EXPECT_EQ(b.d.NEL, 1);
}

TEST(Follow, EarlyStopsAndClamps) {
  {  // N2 < 1: exactly N1, backward.
    Bench b({drift(99), drift(99), drift(99)});
    b.d.N1 = 2;
    b.d.N2 = 0;
    b.d.NP1 = b.d.NEL1 = 0;
    FOLLOW(b.t, 0);
    EXPECT_EQ(b.d.DIR, -1.0);
    EXPECT_NEAR(b.d.RM(1, 2), -0.099, 1e-15);
  }
  {  // A type 0 at element 2 ends the trace after element 1.
    Bench b({drift(99), {NT_END, {}}, drift(99)});
    FOLLOW(b.t, 0);
    EXPECT_NEAR(b.d.RM(1, 2), 0.099, 1e-15);
  }
  {  // NP2 = NEL2 = 2 stops a trace to 3 after 2; the final beam is there.
    Bench b({drift(99), drift(99), drift(99)});
    b.d.NP2 = b.d.NEL2 = 2;
    b.d.SIGI = uprightBeam(1.0, 0.0, 9.0, 1.0, 0.0, 9.0);
    b.d.IBS = 5;
    FOLLOW(b.t, 0);
    EXPECT_NEAR(b.d.RM(1, 2), 0.198, 1e-15);
    EXPECT_NEAR(b.d.BEAMO(1), -0.198, 1e-12);  // alpha after 198 mm of drift, beta 1
  }
  {  // Backward from 4 to 1 with NP1 = NEL1 = 2 stops after 2; NEL2 beyond N1
     // becomes N1, where the final ellipse is taken as the trace starts.
    Bench b({drift(99), drift(99), drift(99), drift(99)});
    b.d.N1 = 4;
    b.d.N2 = 1;
    b.d.NP1 = b.d.NEL1 = 2;
    b.d.NEL2 = 9;
    b.d.SIGI = uprightBeam(1.0, 0.0, 9.0, 1.0, 0.0, 9.0);
    b.d.IBS = 5;
    FOLLOW(b.t, 1);
    EXPECT_NEAR(b.d.RM(1, 2), -0.297, 1e-15);
    EXPECT_EQ(b.d.NEL2, 4);
    EXPECT_EQ(b.plot.drwlip, (std::vector<int>{2, 1}));
    EXPECT_NEAR(b.d.BEAMO(1), 0.297, 1e-12);  // alpha 297 mm of drift upstream, beta 1
  }
  {  // NEL1 = 0 becomes N1 and the initial ellipse is taken there.
    Bench b({drift(99), drift(99), drift(99)});
    b.d.N1 = 2;
    b.d.NEL1 = 0;
    FOLLOW(b.t, 1);
    EXPECT_EQ(b.d.NEL1, 2);
    EXPECT_EQ(b.plot.drwlip, (std::vector<int>{1, 2}));
  }
  {  // N1 outside the table is refused: nothing traced, nothing read beyond it.
    Bench b({drift(99)});
    b.d.N1 = 50;
    b.d.N2 = 60;
    const TraceResult r = FOLLOW(b.t, 0);
    EXPECT_FALSE(r.traced);
    EXPECT_EQ(r.stop, TraceStop::OutsideLine);
    EXPECT_EQ(b.d.RM, Mat5{});
    EXPECT_FALSE(b.d.TRACED);
  }
}

TEST(Follow, StartingBeamSources) {
  {  // A hold slot replaces energy, current, SIGI and RRRI.
    Bench b({current(3.0)});
    b.d.IBS = 20;
    b.d.WS(20) = 2.0;
    b.d.XXI(20) = 5.0;
    b.d.sigs(20) = uprightBeam(0.5, 0.2, 7.0, 0.4, -0.1, 6.0);
    b.d.hrm(20) = Mat5::identity();
    b.d.hrm(20)(1, 2) = 0.5;
    FOLLOW(b.t, 0);
    EXPECT_EQ(b.d.W, 2.0);
    EXPECT_EQ(b.d.XI, 5.0);     // the input current stays the slot's
    EXPECT_EQ(b.d.XIRUN, 8.0);  // the running current took the change
    EXPECT_EQ(b.d.SIGI, b.d.sigs(20));
    EXPECT_DOUBLE_EQ(b.d.WW, 2.0);
    EXPECT_NEAR(b.d.BG, std::sqrt(2.0 / b.d.ER * (2.0 / b.d.ER + 2.0)), 1e-15);
    EXPECT_NEAR(b.d.EMITI(1), 7.0, 1e-12);
    EXPECT_EQ(b.d.RM, b.d.hrm(20));  // starts from the slot's matrix
  }
  // The beam slot 14 brings its beam but holds no transfer matrix: RRRI
  // stays as it was (here a 250 mm drift of its own); the first matrix slot,
  // 15, brings its matrix. Both hold a matrix that would show if taken.
  for (const int slot : {14, 15}) {
    SCOPED_TRACE(slot);
    Bench b({drift(99)});
    b.d.IBS = slot;
    b.d.WS(slot) = 1.5;
    b.d.XI = 4.0;
    b.d.XXI(slot) = 0.0;  // no space charge: RM is the drift's alone
    b.d.sigs(slot) = uprightBeam(0.5, 0.2, 7.0, 0.4, -0.1, 6.0);
    b.d.hrm(slot) = Mat5::identity();
    b.d.hrm(slot)(1, 1) = 2.0;
    b.d.hrm(slot)(3, 4) = -0.5;
    b.d.RRRI = Mat5::identity();
    b.d.RRRI(1, 2) = 0.25;
    const Mat5 before = b.d.RRRI;
    FOLLOW(b.t, 0);
    EXPECT_EQ(b.d.W, 1.5);
    EXPECT_EQ(b.d.XI, 0.0);
    EXPECT_EQ(b.d.SIGI, b.d.sigs(slot));
    // RM = drift(0.099 m) x RRRI.
    if (slot == 14) {
      EXPECT_EQ(b.d.RRRI, before);
      EXPECT_NEAR(b.d.RM(1, 1), 1.0, 1e-15);
      EXPECT_NEAR(b.d.RM(1, 2), 0.25 + 0.099, 1e-15);
      EXPECT_NEAR(b.d.RM(3, 4), 0.099, 1e-15);
    } else {
      EXPECT_EQ(b.d.RRRI, b.d.hrm(15));
      EXPECT_NEAR(b.d.RM(1, 1), 2.0, 1e-15);
      EXPECT_NEAR(b.d.RM(1, 2), 0.099, 1e-15);
      EXPECT_NEAR(b.d.RM(3, 4), -0.5 + 0.099, 1e-15);
    }
  }
  {  // IBS = 0 builds SIGI from BEAMI and EMITI.
    Bench b({drift(99)});
    FOLLOW(b.t, 0);
    EXPECT_DOUBLE_EQ(b.d.SIGI(1, 1), 0.1 * 9.0);
  }
  {  // IBS above 40 names no slot: SIGI as it stands.
    Bench b({drift(99)});
    b.d.IBS = 41;
    b.d.SIGI = uprightBeam(2.0, 0.0, 3.0, 2.0, 0.0, 3.0);
    FOLLOW(b.t, 0);
    EXPECT_DOUBLE_EQ(b.d.SIGI(1, 1), 6.0);
    EXPECT_DOUBLE_EQ(b.d.EMITI(2), 3.0);
  }
}

TEST(Follow, StepCountAtItsBoundaries) {
  struct Case {
    Elem e;
    int steps;
  };
  const double S = 5.0;
  const Case cases[] = {
      {drift(2 * S), 2},          {drift(2.00005 * S), 2}, {drift(2.0002 * S), 3}, {quad(10, 2.0005 * S), 2},
      {quad(10, 2.002 * S), 3},   {drift(0.0), 0},         {drift(-5.0), 0},       {solenoid(100, 2.0005 * S), 2},
      {ramp(0, 100, 2.002 * S), 3}, {bend(0.0, 300, 0), 0},
  };
  for (const Case& k : cases) {
    Bench b({k.e});
    b.d.SMAX = S;
    FOLLOW(b.t, 1);
    EXPECT_EQ(b.plot.steps, k.steps) << "type " << k.e.type << " length " << k.e.a[1];
  }
  {  // Chromatic mode cuts a one-step quadrupole into 10 slices.
    Bench b({quad(10, 4.0)});
    b.d.ICHROM = 1;
    FOLLOW(b.t, 1);
    EXPECT_EQ(b.plot.steps, 10);
  }
}

// A drift next to a PMQ lies in its fringe region and takes the PMQ's
// shorter step limit.
TEST(Follow, DriftNextToAPmqTakesTheFringeStepLimit) {
  Bench b({{NT_PMQ, {10, 50, 10, 20, 0}}, drift(20), drift(20)});
  b.d.SMAX = 5.0;
  b.d.PQSMAX = 2.5;
  b.d.PQEXT = 1.0;  // reach 10 mm: the second drift lies beyond it
  FOLLOW(b.t, 1);
  EXPECT_EQ(b.plot.steps, 20 + 8 + 4);  // the magnet in PQSMAX steps too
  EXPECT_TRUE(b.d.CONTAINSPMQ);
  EXPECT_NEAR(b.d.DIS, 90.0, 1e-12);
}

TEST(Follow, PictureCopiesAndTheRangeBoxArePlottedOnly) {
  std::vector<Elem> line(250, drift(1.0));
  Bench b(line);
  FOLLOW(b.t, 1);
  EXPECT_EQ(b.plot.copiesAfter, (std::vector<int>{101, 202}));
  EXPECT_EQ(b.plot.boxes, 0);

  Bench s(line);
  FOLLOW(s.t, 0);
  EXPECT_TRUE(s.plot.copiesAfter.empty());
  EXPECT_EQ(s.plot.steps, 0);
  EXPECT_TRUE(s.plot.drwlip.empty());

  Bench r({drift(9), drift(9), drift(9), drift(9)});
  r.d.NP1 = 3;
  r.d.N2 = 2;
  r.d.NEL2 = 2;
  FOLLOW(r.t, 1);
  EXPECT_EQ(r.plot.boxes, 1);
  r.plot.boxes = 0;
  FOLLOW(r.t, 0);
  EXPECT_EQ(r.plot.boxes, 0);

  Bench back({drift(9), drift(9), drift(9), drift(9)});
  back.d.N1 = 4;
  back.d.N2 = 3;
  back.d.NP2 = back.d.NEL2 = 2;
  back.d.NEL1 = 3;
  FOLLOW(back.t, 1);
  EXPECT_EQ(back.plot.boxes, 1);
  EXPECT_TRUE(back.plot.copiesAfter.empty());
}

TEST(Follow, ApermxTakesTheFirstStepOfTheLargestRadius) {
  ZELVANE_DATA d;
  d.MXAPER = 0;
  const double xs[3] = {1.0, 3.0, 0.0}, ys[3] = {0.0, 0.0, 3.0};
  for (int i = 0; i < 3; ++i) {
    d.XPI = xs[i];
    d.YPI = ys[i];
    APERMX(d);
  }
  EXPECT_EQ(d.APIRMX, 3.0);
  EXPECT_EQ(d.XPIMX, 3.0);
  EXPECT_EQ(d.YPIMX, 0.0);
}

TEST(Follow, ApertureRowsForThinAndThickElements) {
  Bench b({drift(200), lens(100, 100), edge(10, 300, 0), drift(100), rotation(5)});
  b.c.IAPER = 1;
  b.d.AFCTOR = 2.0;
  b.d.BEAMCI(1) = 0.5;
  FOLLOW(b.t, 0);
  const auto& L = b.sink.lines;
  ASSERT_EQ(L.size(), 3u + 7u);
  // The drift's widest step is its exit: sigma11 + 2 L sigma12 + L^2 sigma22.
  const double s11 = 0.9, s12 = -9.0, s22 = 9.0 * 2.0 / 0.1, l = 0.2;
  const double x = std::sqrt(s11 + 2 * l * s12 + l * l * s22);
  const double s33 = 0.9, s34 = 9.0, s44 = s22;
  const double y = std::sqrt(s33 + 2 * l * s34 + l * l * s44);
  const double px = 0.5 + 2 * x, py = 2 * y;
  EXPECT_EQ(L[0], apertureRow(1, "Drft", ApertureValues{{x, y, 0.5, 0.0, px, py, std::hypot(px, py)}}));
  EXPECT_EQ(L[1].substr(0, 12), "    2  Lens ");
  EXPECT_EQ(L[1].substr(12), L[0].substr(12));  // a thin element repeats the row before
  EXPECT_EQ(L[2].substr(0, 12), "    4  Drft ");
  EXPECT_EQ(L[3], "");
  EXPECT_EQ(L[4].substr(0, 12), " MAX VALUES:");
  EXPECT_EQ(L[5], "");
  EXPECT_EQ(L[6], apertureSummary1(0.0, 0.9, 0.9));
  EXPECT_EQ(L[8], "");
  EXPECT_EQ(L[9], "");
  EXPECT_NEAR(b.d.APRMAX, std::max(std::hypot(px, py), b.d.APIRMX), 1e-12);
}

TEST(Follow, RunSummaryPrintsTheEndCurrent) {
  Bench b({drift(50), current(2.5), drift(50)});
  b.c.IAPER = 2;
  b.d.XI = 4.0;
  FOLLOW(b.t, 0);
  ASSERT_GE(b.sink.lines.size(), 5u);
  EXPECT_EQ(b.sink.lines[b.sink.lines.size() - 4], apertureSummary1(6.5, 0.9, 0.9));
  EXPECT_EQ(b.d.XI, 4.0);
}

TEST(Follow, ApertureLineLayouts) {
  EXPECT_EQ(apertureRow(12, "Quad", ApertureValues{{1.5, 2.25, -0.5, 0, 3.5, 4.5, 5.7}}),
            "   12  Quad     1.50     2.25    -0.50     0.00     3.50     4.50     5.70 ");
  EXPECT_EQ(apertureMaxima(ApertureValues{{1, 2, 3, 4, 5, 6, 123456.0}}),
            " MAX VALUES:    1.00     2.00     3.00     4.00     5.00     6.00 ******** ");
  EXPECT_EQ(apertureSummary1(12.5, 0.9, 1.25),
            " VALUES ON ABOVE RUN:  I=    12.5mA   W(in)=   0.9000  W(out)=   1.2500MeV");
  EXPECT_EQ(apertureSummary2(Vec1<double, 2>{{9, 9}}, Vec1<double, 2>{{9.1, 9.2}}),
            "      EMITi=   9.000    9.000,   EMITo=   9.100    9.200");
  EXPECT_EQ(apertureLabel(12), " dI ");
  EXPECT_EQ(apertureLabel(99), "????");
}

TEST(Follow, CdistPlacesTheWholeLine) {
  Bench b({drift(10), {NT_RFQB, {0, 0, 30, 0, 0}}, drift(10), drift(5)});
  b.d.NP2 = 2;
  CDIST(b.d, b.c);
  EXPECT_EQ(b.d.NE, 4);
  EXPECT_EQ(b.d.DIST(2), 10.0);
  EXPECT_EQ(b.d.DIST(3), 40.0);
  EXPECT_EQ(b.d.DIST(5), 55.0);
  b.d.NT(3) = 77;  // no length: placing stops before it
  CDIST(b.d, b.c);
  EXPECT_EQ(b.d.NE, 2);
}

TEST(Follow, GuardsAgainstUndefinedParticles) {
  for (int k = 0; k < 3; ++k) {
    Bench b({drift(50), quad(20, 50), solenoid(1000, 50), current(5), bend(20, 300, 0)});
    b.d.XI = 10.0;
    if (k == 0) b.d.ER = 0.0;
    if (k == 1) b.d.Q = 0.0;
    if (k == 2) b.d.WAVEL = INFINITY;
    FOLLOW(b.t, 0);
    for (double v : b.d.SIG.m) EXPECT_TRUE(std::isfinite(v)) << k;
    for (double v : b.d.RM.m) EXPECT_TRUE(std::isfinite(v)) << k;
  }
}

}  // namespace
}  // namespace zv
