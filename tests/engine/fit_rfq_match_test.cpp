// The RFQ radial match: two backward traces the test repeats with its own
// matrices, the average and the factors, where the traces end, the line's
// place on the graph, the planes without a factor and the refusal of N1 < 2.
#include <gtest/gtest.h>

#include "engine/fit/rfq_match.h"
#include "tests/engine/fit_bench.h"
#include "text/fortran_format.h"

namespace zv {
namespace {

using namespace testing_trace;

// Everything the command asks of the layers above, in one list: the graph
// calls (with the last element traced and RM(1,2) when FINGRAF is called),
// the ellipses drawn, POSITN and the lines with their places.
struct Calls final : RfqGraph, TracePlot, FitScreen {
  const ZELVANE_DATA* d = nullptr;
  std::vector<std::string> calls;
  int finalNEL = 0;
  double finalRM12 = 0.0;
  struct Line {
    int x, y;
    std::string text;
  };
  std::vector<Line> lines;
  void BKGND(int ICNTR) override { calls.push_back("BKGND " + std::to_string(ICNTR)); }
  void FINGRAF(int ICNTR) override {
    calls.push_back("FINGRAF " + std::to_string(ICNTR));
    finalNEL = d->NEL;
    finalRM12 = d->RM(1, 2);
  }
  void profileStep(ZELVANE_DATA&) override {}
  void DRWLIP(ZELVANE_DATA& z, int J) override {
    calls.push_back("DRWLIP " + std::to_string(J) + " at " + std::to_string(z.NEL));
  }
  void notInGraphicRange() override { calls.push_back("range box"); }
  void copyPicture() override {}
  void POSITN() override { calls.push_back("POSITN"); }
  void WRTSS(int x, int y, const std::string& t) override { lines.push_back({x, y, t}); }
  void bell() override {}
  void underColumn(const std::string& t) override {
    calls.push_back("under the column");
    lines.push_back({0, 0, t});
  }
};

struct RfqBench : FitBench {
  Calls calls;
  FitContext g{d, c, sink, calls};
  RfqContext q{g, calls, calls};
  explicit RfqBench(const std::vector<Elem>& elems) : FitBench(elems) {
    calls.d = &d;
    d.NEL1 = 1;
  }
  std::string run() {
    RFQIN(q);
    return calls.lines.empty() ? std::string() : calls.lines.back().text;
  }
};

Elem cell(double type) { return {NT_RFQ, {0, 0, 0, 0, type}}; }  // no field, no length

TEST(RfqMatch, AFirstElementThatChangesNothingGivesNoMismatch) {
  RfqBench b({drift(100), lens(0, 0), drift(50)});
  b.d.N1 = 2;
  b.d.N2 = 3;
  EXPECT_EQ(b.run(), "xmm= 0.000, ymm= 0.000");
  ASSERT_EQ(b.calls.lines.size(), 1u);
  EXPECT_EQ(b.calls.lines[0].x, 1090);  // the default graph: 900 + 100 + 3 * 30
  EXPECT_EQ(b.calls.lines[0].y, 1225);  // 3025 - 2 * 900
  EXPECT_EQ(b.d.IX, 1090);
  EXPECT_EQ(b.d.IY, 1225);
  EXPECT_EQ(b.d.N1, 2);
  EXPECT_EQ(b.d.N2, 3);
  EXPECT_EQ(b.calls.calls.front(), "BKGND 0");
  EXPECT_EQ(std::count(b.calls.calls.begin(), b.calls.calls.end(), "FINGRAF 0"), 1);
}

// Drifts only, no current: the traced ellipses are the test's own transports.
TEST(RfqMatch, TheFactorsOfTwoEllipsesTheTestTransportsItself) {
  RfqBench b({drift(120), drift(230), drift(50)});
  b.d.N1 = 2;
  b.d.BEAMI = Vec1<double, 4>{{0.4, 0.9, -0.7, 1.3}};
  const double back1[2][2] = {{1.0, -0.350}, {0.0, 1.0}};  // elements 2 and 1, backwards
  const double back2[2][2] = {{1.0, -0.120}, {0.0, 1.0}};  // element 1 alone
  const Twiss2 x1 = transported(back1, {0.4, 0.9}), x2 = transported(back2, {0.4, 0.9});
  const Twiss2 y1 = transported(back1, {-0.7, 1.3}), y2 = transported(back2, {-0.7, 1.3});
  const Twiss2 xa{(x1.alpha + x2.alpha) / 2, (x1.beta + x2.beta) / 2},
      ya{(y1.alpha + y2.alpha) / 2, (y1.beta + y2.beta) / 2};
  const double fx = std::max(mismatch(xa, x1), mismatch(xa, x2)), fy = std::max(mismatch(ya, y1), mismatch(ya, y2));
  ASSERT_GT(fx, 0.01);
  ASSERT_GT(std::abs(fx - fy), 0.01);  // a swapped plane shows
  EXPECT_EQ(b.run(), fmt::write({"xmm=", fmt::F(6, 3), ", ymm=", fmt::F(6, 3)}, {fx, fy}));
  EXPECT_NEAR(b.d.BEAMO(1), xa.alpha, 1e-12);
  EXPECT_NEAR(b.d.BEAMO(2), xa.beta, 1e-12);
  EXPECT_NEAR(b.d.BEAMO(3), ya.alpha, 1e-12);
  EXPECT_NEAR(b.d.BEAMO(4), ya.beta, 1e-12);
  const double ax[2] = {x1.alpha, x2.alpha}, bx[2] = {x1.beta, x2.beta};
  EXPECT_NEAR(*RFQMISMATCH(xa.alpha, xa.beta, ax, bx), fx, 1e-12);
  // The first trace ran 2 -> 1, the second element 1 alone.
  EXPECT_EQ(b.calls.finalNEL, 1);
  EXPECT_NEAR(b.calls.finalRM12, -0.350, 1e-12);
  EXPECT_NEAR(b.d.RM(1, 2), -0.120, 1e-12);
}

TEST(RfqMatch, TheLowestExitFringeCellEndsBothTraces) {
  // Element 1 is a fringe cell with acceleration (type 3), not the end.
  RfqBench b({cell(3.0), cell(2.0), drift(20), cell(2.0), drift(30), drift(40)});
  b.d.N1 = 6;
  b.run();
  EXPECT_EQ(b.calls.finalNEL, 2);
  EXPECT_NEAR(b.calls.finalRM12, -0.090, 1e-12);  // 6 down to 2
  EXPECT_EQ(b.d.NEL, 2);
  EXPECT_NEAR(b.d.RM(1, 2), -0.050, 1e-12);  // 5 down to 2
  EXPECT_EQ(b.d.N1, 6);
}

TEST(RfqMatch, ACellJustBeforeN1LeavesTheSecondTraceOneElement) {
  RfqBench b({drift(10), drift(20), {NT_RFQ, {0, 0, 15, 0, 2.0}}, drift(30)});
  b.d.N1 = 4;
  b.d.N2 = 4;
  b.run();
  EXPECT_EQ(b.calls.finalNEL, 3);
  EXPECT_NEAR(b.calls.finalRM12, -0.045, 1e-12);  // 4 and 3
  EXPECT_EQ(b.d.NEL, 3);
  EXPECT_NEAR(b.d.RM(1, 2), -0.015, 1e-12);  // the cell alone
  EXPECT_EQ(b.d.N1, 4);
  EXPECT_EQ(b.d.N2, 4);
}

TEST(RfqMatch, APlaneWithoutBetaShowsNoFactor) {
  RfqBench b({drift(100), lens(0, 0), drift(50)});
  b.d.N1 = 2;
  b.d.EMITI(1) = 0.0;  // the x plane is a point: no ellipse anywhere, BEAMO x as the input left it
  EXPECT_EQ(b.run(), "xmm=  n.a., ymm= 0.000");
  EXPECT_EQ(b.d.EMITO(1), 0.0);
  // A beta of 0 is no beam: refused before the graph.
  RfqBench zero({drift(100), lens(0, 0), drift(50)});
  zero.d.N1 = 2;
  zero.d.BEAMI(2) = 0.0;
  EXPECT_EQ(zero.run(), " BEAMI(2)=0.0: a beta must be above 0: nothing traced.");
  EXPECT_EQ(zero.calls.calls, std::vector<std::string>{"POSITN"});  // no BKGND
  const double a[2] = {0.0, 0.0}, none[2] = {1.0, -1.0};
  EXPECT_FALSE(RFQMISMATCH(0.0, 1.0, a, none).has_value());
  EXPECT_FALSE(RFQMISMATCH(0.0, 0.0, a, a).has_value());
}

// The trace back from element 2 takes the 100 mm drift in 1E8 steps at
// SMAX = 1E-6, above the bound of 1E7: the bound's line, the range put back.
TEST(RfqMatch, ATraceTheStepBoundRefusesEndsWithItsLine) {
  RfqBench b({drift(100), lens(0, 0), drift(50)});
  b.d.N1 = 2;
  b.d.N2 = 3;
  b.d.SMAX = 1e-6;
  EXPECT_EQ(b.run(), " The trace would take 1.0E+08 steps (SMAX=1.0E-06): the most is 1.0E+07. Raise SMAX.");
  EXPECT_EQ(b.d.N1, 2);
  EXPECT_EQ(b.d.N2, 3);
  EXPECT_EQ(std::count(b.calls.calls.begin(), b.calls.calls.end(), "FINGRAF 0"), 0);
  EXPECT_EQ(b.calls.calls.back(), "POSITN");
}

// The backward traces clamp NEL2 to their starts (5, then 4) and NEL1 to
// their end (2); the command gives back the ellipse elements it found, 1
// and 6, whether its traces ran to their end or one stopped (the lens of
// focal length 1E-300 mm at element 3).
TEST(RfqMatch, TheEllipseElementsArePutBack) {
  for (const double f : {0.0, 1e-300}) {
    RfqBench b({drift(10), cell(2.0), lens(f, f), drift(30), drift(40), drift(50)});
    b.d.N1 = 5;
    b.d.N2 = 6;
    ASSERT_EQ(b.d.NEL1, 1);
    ASSERT_EQ(b.d.NEL2, 6);
    const std::string last = b.run();
    EXPECT_EQ(last.rfind(f == 0.0 ? "xmm=" : " The beam is no longer finite after element 3", 0), 0u) << last;
    EXPECT_EQ(b.d.NEL1, 1) << f;
    EXPECT_EQ(b.d.NEL2, 6) << f;
    EXPECT_EQ(b.d.N1, 5) << f;
    EXPECT_EQ(b.d.N2, 6) << f;
  }
}

TEST(RfqMatch, N1BelowTwoIsRefused) {
  for (const int N1 : {1, 0}) {
    RfqBench b({drift(100), drift(50)});
    b.d.N1 = N1;
    EXPECT_EQ(b.run(), " ERROR: Q needs N1 >= 2");
    EXPECT_EQ(b.calls.calls, std::vector<std::string>{"POSITN"});  // no graph
    EXPECT_EQ(b.d.N1, N1);
  }
}

TEST(RfqMatch, ATraceThatCannotRunDrawsNoGraph) {
  RfqBench b({drift(100), lens(0, 0), drift(50)});
  b.d.N1 = 2;
  b.d.N2 = 3;
  b.d.SMAX = 0.0;
  EXPECT_EQ(b.run(), " SMAX=0.0 gives no step length: set SMAX above 0 mm (5 is usual).");
  EXPECT_EQ(b.calls.calls, std::vector<std::string>{"POSITN"});  // no BKGND
  EXPECT_EQ(b.calls.lines.size(), 1u);
  EXPECT_EQ(b.d.N1, 2);
  EXPECT_EQ(b.d.N2, 3);
  EXPECT_FALSE(b.d.TRACED);
}

// The plot and the ellipses starting at N1: the second trace, from N1 - 1,
// would stop before its first element. Both ranges are checked before the
// graph is drawn, and the line names the second trace's start.
TEST(RfqMatch, ASecondTraceThatWouldTraceNothingDrawsNoGraph) {
  RfqBench b({drift(100), drift(200), drift(50)});
  b.d.N1 = 3;
  b.d.N2 = 3;
  b.d.NP1 = b.d.NEL1 = 3;
  EXPECT_EQ(b.run(), " N1=2 is before the plot and ellipse ranges (NP1=3, NEL1=3): nothing traced.");
  EXPECT_EQ(b.calls.calls, std::vector<std::string>{"POSITN"});  // no BKGND, no trace drawn
  EXPECT_EQ(b.calls.lines.size(), 1u);
  EXPECT_EQ(b.d.N1, 3);
  EXPECT_EQ(b.d.N2, 3);
  EXPECT_FALSE(b.d.TRACED);
}

// The stopped trace was drawn, its labels where it left the text cursor:
// its line goes under the final-values column as G's does, not there.
TEST(RfqMatch, ATraceThatStopsEndsWithItsLineAndNoFinalValues) {
  RfqBench b({drift(100), lens(1e-300, 1e-300), drift(50)});
  b.d.N1 = 3;
  b.d.N2 = 3;
  EXPECT_EQ(b.run(), " The beam is no longer finite after element 2 (Lens): the trace stops there.");
  EXPECT_EQ(std::count(b.calls.calls.begin(), b.calls.calls.end(), "FINGRAF 0"), 0);
  EXPECT_EQ(b.calls.calls.back(), "under the column");
  EXPECT_EQ(std::count(b.calls.calls.begin(), b.calls.calls.end(), "POSITN"), 0);
  EXPECT_EQ(b.calls.lines.size(), 1u);
  EXPECT_EQ(b.d.N1, 3);
  EXPECT_EQ(b.d.N2, 3);
}
}  // namespace
}  // namespace zv
