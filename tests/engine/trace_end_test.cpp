// Where a trace cannot start and where it stops: the refusals before
// anything is traced, the stop after an element whose beam is no longer
// finite or in which the beam comes to rest, the end of the line at a type
// code that names no element, and the aperture maxima a trace starts with.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "engine/elements/column_step.h"
#include "engine/trace/aperture_lines.h"
#include "engine/trace/follow.h"
#include "engine/trace/trace_end.h"
#include "engine/trace/trace_steps.h"
#include "text/fortran_format.h"
#include "tests/engine/trace_bench.h"

namespace zv {
namespace {

using namespace testing_trace;

Elem pmq(double g, double L) { return {NT_PMQ, {g, L, 10, 20, 0}}; }
Elem column(double L, double keV, double r1, double r2) { return {NT_COLUMN, {L, keV, r1, r2, 0}}; }
Elem rfqCell(double cl) { return {NT_RFQ, {2.0, 50.0, cl, 0.0, 0.0}}; }

// The seven numbers of an aperture row or maxima line (after its 12-character head).
std::vector<double> rowValues(const std::string& row) {
  std::istringstream in(row.substr(12));
  std::vector<double> v;
  for (double x; in >> x;) v.push_back(x);
  return v;
}

// Half-width sqrt(eps beta) after a thin lens of focal length f [m] and a
// drift of s [m], for an upright start of beta b [m] and emittance eps:
// alpha = b / f after the lens, then beta(s) = b - 2 alpha s + gamma s^2.
double halfWidth(double eps, double b, double f, double s) {
  const double alpha = b / f, gamma = (1.0 + alpha * alpha) / b;
  return std::sqrt(eps * (b - 2.0 * alpha * s + gamma * s * s));
}

// ---- The aperture maxima a trace starts with ----

// A line that starts with a lens writes its first row from the starting
// beam of this trace, with this trace's factor, never from the trace
// before; the radius the line needs follows.
TEST(TraceStart, ApertureMaximaStartFromThisTracesBeam) {
  Bench b({lens(400, 250), drift(10), drift(5000)});
  b.c.IAPER = 1;
  b.d.BEAMI = Vec1<double, 4>{{0.0, 2.0, 0.0, 0.5}};
  b.d.EMITI = Vec1<double, 2>{{5.0, 8.0}};
  const double x0 = std::sqrt(5.0 * 2.0), y0 = std::sqrt(8.0 * 0.5);  // 3.162, 2.000

  FOLLOW(b.t, 1);  // the whole line: the long drift needs a wide pipe
  const double xEnd = halfWidth(5.0, 2.0, 0.4, 5.01), yEnd = halfWidth(8.0, 0.5, 0.25, 5.01);
  EXPECT_NEAR(b.d.APRMAX, std::hypot(xEnd, yEnd), 1e-9);

  // The same start over the lens and the short drift only, silently: row 1
  // is the starting beam; the drift's widest step is its first (the lenses
  // focus), so the start sets the radius.
  b.sink.lines.clear();
  b.d.N2 = b.d.NEL2 = b.d.NP2 = 2;
  FOLLOW(b.t, 0);
  ASSERT_EQ(b.sink.lines.size(), 2u + 7u);
  const std::vector<double> row1 = rowValues(b.sink.lines[0]);
  ASSERT_EQ(row1.size(), 7u);
  const double want1[7] = {x0, y0, 0.0, 0.0, x0, y0, std::hypot(x0, y0)};
  for (int i = 0; i < 7; ++i) EXPECT_NEAR(row1[static_cast<std::size_t>(i)], want1[i], 0.005) << i;
  const double x2 = halfWidth(5.0, 2.0, 0.4, 0.005), y2 = halfWidth(8.0, 0.5, 0.25, 0.005);
  const std::vector<double> row2 = rowValues(b.sink.lines[1]);
  EXPECT_NEAR(row2[0], x2, 0.005);
  EXPECT_NEAR(row2[1], y2, 0.005);
  EXPECT_LT(std::hypot(x2, y2), std::hypot(x0, y0));
  EXPECT_NEAR(b.d.APRMAX, std::hypot(x0, y0), 1e-12);
  EXPECT_NEAR(b.d.PCXMAX, x0, 1e-12);
  EXPECT_NEAR(b.d.PCYMAX, std::max(y0, y2), 1e-12);
  EXPECT_EQ(rowValues(b.sink.lines[3])[6], rowValues(b.sink.lines[0])[6]);  // the maxima line

  // A new factor counts from the first row on.
  b.sink.lines.clear();
  b.d.AFCTOR = 2.5;
  FOLLOW(b.t, 1);
  const std::vector<double> scaled = rowValues(b.sink.lines[0]);
  EXPECT_NEAR(scaled[0], x0, 0.005);
  EXPECT_NEAR(scaled[4], 2.5 * x0, 0.005);
  EXPECT_NEAR(scaled[5], 2.5 * y0, 0.005);
  EXPECT_NEAR(b.d.APRMAX, 2.5 * std::hypot(x0, y0), 1e-12);
}

// ---- Refused before anything is traced ----

struct Refusal {
  const char* name;
  void (*set)(Bench&);
  TraceStop stop;  // None: the trace runs
  const char* line;
};

const Refusal REFUSALS[] = {
    {"N1Zero", [](Bench& b) { b.d.N1 = 0; }, TraceStop::OutsideLine,
     " N1=0 is outside the line (elements 1 to 4): nothing traced."},
    {"N1Negative", [](Bench& b) { b.d.N1 = -3; }, TraceStop::OutsideLine,
     " N1=-3 is outside the line (elements 1 to 4): nothing traced."},
    {"N1AtTheEndMarker", [](Bench& b) { b.d.N1 = 5; }, TraceStop::OutsideLine,
     " N1=5 is outside the line (elements 1 to 4): nothing traced."},
    {"N1BeyondTheTable", [](Bench& b) { b.d.N1 = 40; }, TraceStop::OutsideLine,
     " N1=40 is outside the line (elements 1 to 4): nothing traced."},
    {"N1TheLastElement", [](Bench& b) { b.d.N1 = 4; }, TraceStop::None, ""},
    {"N1BeyondATypeNamingNoElement", [](Bench& b) {
       b.d.NT(2) = 17;
       b.d.N1 = 3;
     }, TraceStop::OutsideLine,
     " N1=3 is outside the line (element 1): nothing traced."},
    {"EmptyLine", [](Bench& b) { b.d.NT(1) = NT_END; }, TraceStop::OutsideLine,
     " N1=1 is outside the line (it has no elements): nothing traced."},
    // The loop's early stop before the first element: a forward trace ends
    // after max(NP2, NEL2), a backward one after min(NP1, NEL1).
    {"N1BeyondNP2AndNEL2", [](Bench& b) {
       b.d.N1 = 4;
       b.d.NP2 = 2;
       b.d.NEL2 = 3;
     }, TraceStop::BeyondRange,
     " N1=4 is beyond the plot and ellipse ranges (NP2=2, NEL2=3): nothing traced."},
    {"N1AtNEL2BeyondNP2", [](Bench& b) {
       b.d.N1 = 3;
       b.d.NP2 = 2;
       b.d.NEL2 = 3;
     }, TraceStop::None, ""},
    {"N1AtNP2BeyondNEL2", [](Bench& b) {
       b.d.N1 = 3;
       b.d.NP2 = 3;
       b.d.NEL2 = 2;
     }, TraceStop::None, ""},
    {"BackwardN1BeforeNP1AndNEL1", [](Bench& b) {
       b.d.N1 = 2;
       b.d.N2 = 1;
       b.d.NP1 = 4;
       b.d.NEL1 = 3;
     }, TraceStop::BeyondRange,
     " N1=2 is before the plot and ellipse ranges (NP1=4, NEL1=3): nothing traced."},
    {"BackwardN1AtNEL1", [](Bench& b) {
       b.d.N1 = 3;
       b.d.N2 = 1;
       b.d.NP1 = 4;
       b.d.NEL1 = 3;
     }, TraceStop::None, ""},
    {"BackwardOneElementBeforeNP1AndNEL1", [](Bench& b) {  // N2 < 1: N1 alone, backward
       b.d.N1 = 2;
       b.d.N2 = 0;
       b.d.NP1 = 3;
       b.d.NEL1 = 4;
     }, TraceStop::BeyondRange,
     " N1=2 is before the plot and ellipse ranges (NP1=3, NEL1=4): nothing traced."},
    {"NoEnergy", [](Bench& b) { b.d.W = 0.0; }, TraceStop::NoMomentum, " W=0 gives the beam no momentum: nothing traced."},
    {"NegativeEnergy", [](Bench& b) { b.d.W = -1.5; }, TraceStop::NoMomentum,
     " W=-1.5 gives the beam no momentum: nothing traced."},
    {"SlotWithoutEnergy",
     [](Bench& b) {
       b.d.IBS = 20;
       b.d.WS(20) = 0.0;
       b.d.sigs(20) = uprightBeam(1, 0, 9, 1, 0, 4);
     },
     TraceStop::NoMomentum, " W=0 gives the beam no momentum: nothing traced."},
    {"SlotEnergyStandsForW",
     [](Bench& b) {
       b.d.W = 0.0;
       b.d.IBS = 20;
       b.d.WS(20) = 2.0;
       b.d.sigs(20) = uprightBeam(1, 0, 9, 1, 0, 4);
     },
     TraceStop::None, ""},
    {"NoRestEnergy", [](Bench& b) { b.d.ER = 0.0; }, TraceStop::NoRestEnergy,
     " ER=0 gives the beam no rest energy: nothing traced."},
    {"SmaxZero", [](Bench& b) { b.d.SMAX = 0.0; }, TraceStop::NoStepLength,
     " SMAX=0.0 gives no step length: set SMAX above 0 mm (5 is usual)."},
    {"SmaxNegative", [](Bench& b) { b.d.SMAX = -5.0; }, TraceStop::NoStepLength,
     " SMAX=-5.0 gives no step length: set SMAX above 0 mm (5 is usual)."},
    {"SmaxNaN", [](Bench& b) { b.d.SMAX = std::nan(""); }, TraceStop::NoStepLength,
     " SMAX=NaN gives no step length: set SMAX above 0 mm (5 is usual)."},
    {"SmaxInfinite", [](Bench& b) { b.d.SMAX = std::numeric_limits<double>::infinity(); }, TraceStop::NoStepLength,
     " SMAX=Infinity gives no step length: set SMAX above 0 mm (5 is usual)."},
    {"SmaxJustAboveZero", [](Bench& b) { b.d.SMAX = 0.05; }, TraceStop::None, ""},
    {"SmaxUnusedByTheRange", [](Bench& b) {
       b.d.SMAX = 0.0;
       b.d.N2 = b.d.NEL2 = b.d.NP2 = 1;
     }, TraceStop::None, ""},
    {"PqsmaxZeroStepsWithSmax", [](Bench& b) { b.d.PQSMAX = 0.0; }, TraceStop::None, ""},
    {"TooManySteps", [](Bench& b) { b.d.SMAX = 1e-5; }, TraceStop::TooManySteps,  // 2 x 200 + 50 mm in 1e-5 mm steps
     " The trace would take 4.5E+07 steps (SMAX=1.0E-05, PQSMAX=2.5E+00): the most is 1.0E+07. Raise SMAX or PQSMAX."},
    // A beam that cannot exist. IBS = 0: the Twiss parameters it is built from.
    {"BetaNegative", [](Bench& b) { b.d.BEAMI(2) = -0.764; }, TraceStop::NoBeam,
     " BEAMI(2)=-0.764: a beta must be above 0: nothing traced."},
    {"BetaZeroInY", [](Bench& b) { b.d.BEAMI(4) = 0.0; }, TraceStop::NoBeam,
     " BEAMI(4)=0.0: a beta must be above 0: nothing traced."},
    {"BetaNaN", [](Bench& b) { b.d.BEAMI(4) = std::nan(""); }, TraceStop::NoBeam,
     " BEAMI(4)=NaN: a beta must be above 0: nothing traced."},
    {"BetaNegativeBackward", [](Bench& b) {
       b.d.BEAMI(2) = -0.764;
       b.d.N1 = 4;
       b.d.N2 = 1;
     }, TraceStop::NoBeam, " BEAMI(2)=-0.764: a beta must be above 0: nothing traced."},
    {"BetaSmallButPositive", [](Bench& b) { b.d.BEAMI(2) = 1e-6; }, TraceStop::None, ""},
    {"EmittanceNegative", [](Bench& b) { b.d.EMITI(1) = -10.0; }, TraceStop::NoBeam,
     " EMITI(1)=-10.0: an emittance cannot be negative: nothing traced."},
    {"EmittanceJustBelowZeroInY", [](Bench& b) { b.d.EMITI(2) = -1e-300; }, TraceStop::NoBeam,
     " EMITI(2)=-1.0E-300: an emittance cannot be negative: nothing traced."},
    {"ZeroBeamForItsTransferMatrix", [](Bench& b) { b.d.EMITI = Vec1<double, 2>{}; }, TraceStop::None, ""},
    // Each value finite, their products not: beta x emittance = 1E400 in x;
    // in y emittance / beta = 1E400; DPOP^2 = 1E400. 1E70 x 1E70 traces;
    // 1E100 x 1E100, finite, is beyond the largest term a trace takes (1E150).
    {"TwissMakingAnInfiniteSize", [](Bench& b) {
       b.d.BEAMI(2) = 1e200;
       b.d.EMITI(1) = 1e200;
     }, TraceStop::NoBeam,
     " SIGI(1,1)=Infinity from BEAMI, EMITI and DPOP: a beam matrix must be finite: nothing traced."},
    {"TwissMakingAnInfiniteDivergenceInY", [](Bench& b) {
       b.d.BEAMI(4) = 1e-200;
       b.d.EMITI(2) = 1e200;
     }, TraceStop::NoBeam,
     " SIGI(4,4)=Infinity from BEAMI, EMITI and DPOP: a beam matrix must be finite: nothing traced."},
    {"MomentumSpreadMakingAnInfiniteTerm", [](Bench& b) { b.d.DPOP = 1e200; }, TraceStop::NoBeam,
     " SIGI(5,5)=Infinity from BEAMI, EMITI and DPOP: a beam matrix must be finite: nothing traced."},
    {"TwissLargeButFinite", [](Bench& b) {
       b.d.BEAMI(2) = 1e70;
       b.d.EMITI(1) = 1e70;
     }, TraceStop::None, ""},
    {"TwissMakingATooLargeSize", [](Bench& b) {
       b.d.BEAMI(2) = 1e100;
       b.d.EMITI(1) = 1e100;
     }, TraceStop::NoBeam,
     " SIGI(1,1)=1.0E+200 from BEAMI, EMITI and DPOP: a beam matrix term cannot exceed 1.0E+150 in size: nothing traced."},
    // A beta of 1E-300 mm/mrad: the angle spread 10 / 1E-300 in y.
    {"TwissMakingATooLargeDivergenceInY", [](Bench& b) {
       b.d.BEAMI(3) = 0.0;
       b.d.BEAMI(4) = 1e-300;
       b.d.EMITI(2) = 10.0;
     }, TraceStop::NoBeam,
     " SIGI(4,4)=1.0E+301 from BEAMI, EMITI and DPOP: a beam matrix term cannot exceed 1.0E+150 in size: nothing traced."},
    {"SigiTermAtTheLargestSize", [](Bench& b) {
       b.d.IBS = 2;
       b.d.SIGI = uprightBeam(2, 0, 5, 1, 0, 4);
       b.d.SIGI(1, 5) = b.d.SIGI(5, 1) = -1e150;
       b.d.SIGI(5, 5) = 1e150;
     }, TraceStop::None, ""},
    {"SlotTermJustAboveTheLargestSize", [](Bench& b) {
       b.d.IBS = 21;
       b.d.WS(21) = 2.0;
       b.d.sigs(21) = uprightBeam(1, 0, 9, 1, 0, 4);
       b.d.sigs(21)(2, 4) = b.d.sigs(21)(4, 2) = -1.0000001e150;
     }, TraceStop::NoBeam,
     " SIGS(2,4,21)=-1.0000001E+150: a beam matrix term cannot exceed 1.0E+150 in size: nothing traced."},
    {"BetaCheckedBeforeEmittance", [](Bench& b) {
       b.d.EMITI(1) = -1.0;
       b.d.BEAMI(4) = -2.0;
     }, TraceStop::NoBeam, " BEAMI(4)=-2.0: a beta must be above 0: nothing traced."},
    {"BeamAfterTheOtherChecks", [](Bench& b) {
       b.d.BEAMI(2) = -1.0;
       b.d.SMAX = 0.0;
     }, TraceStop::NoStepLength, " SMAX=0.0 gives no step length: set SMAX above 0 mm (5 is usual)."},
    // IBS != 0: the matrix the trace starts from, SIGI or a hold slot's.
    {"BetaNotLookedAtForSigi", [](Bench& b) {
       b.d.IBS = 3;
       b.d.SIGI = uprightBeam(2, 0, 5, 1, 0, 4);
       b.d.BEAMI(2) = -1.0;
     }, TraceStop::None, ""},
    {"SigiAllZero", [](Bench& b) {
       b.d.IBS = 5;
       b.d.SIGI = Mat5{};
     }, TraceStop::NoBeam, " SIGI is all 0 with IBS=5: there is no beam to trace: nothing traced."},
    // A term that is not finite fails no comparison with NaN: named first.
    {"SigiCrossTermInfinite", [](Bench& b) {
       b.d.IBS = 3;
       b.d.SIGI = uprightBeam(2, 0, 5, 1, 0, 4);
       b.d.SIGI(1, 2) = b.d.SIGI(2, 1) = -std::numeric_limits<double>::infinity();
     }, TraceStop::NoBeam, " SIGI(1,2)=-Infinity: a beam matrix must be finite: nothing traced."},
    {"SlotTermNaN", [](Bench& b) {
       b.d.IBS = 20;
       b.d.WS(20) = 2.0;
       b.d.sigs(20) = uprightBeam(1, 0, 9, 1, 0, 4);
       b.d.sigs(20)(3, 3) = std::nan("");
     }, TraceStop::NoBeam, " SIGS(3,3,20)=NaN: a beam matrix must be finite: nothing traced."},
    {"SigiOnlyAMomentumSpread", [](Bench& b) {
       b.d.IBS = 5;
       b.d.SIGI = Mat5{};
       b.d.SIGI(5, 5) = 1.0;
     }, TraceStop::None, ""},
    {"SigiNegativeDiagonal", [](Bench& b) {
       b.d.IBS = -2;
       b.d.SIGI = uprightBeam(2, 0, 5, 1, 0, 4);
       b.d.SIGI(4, 4) = -0.5;
     }, TraceStop::NoBeam, " SIGI(4,4)=-0.5: a beam matrix cannot have a negative diagonal term: nothing traced."},
    // Rounding: a diagonal term down to -1e-7 of the largest term, here
    // SIGI(1,1) = 10 mm^2, the momentum spread's as any other.
    {"SigiNegativeMomentumSpread", [](Bench& b) {
       b.d.IBS = 1;
       b.d.SIGI = uprightBeam(2, 0, 5, 1, 0, 4);
       b.d.SIGI(5, 5) = -1.5e-6;
     }, TraceStop::NoBeam, " SIGI(5,5)=-1.5E-06: a beam matrix cannot have a negative diagonal term: nothing traced."},
    {"SigiMomentumSpreadRoundedBelowZero", [](Bench& b) {
       b.d.IBS = 1;
       b.d.SIGI = uprightBeam(2, 0, 5, 1, 0, 4);
       b.d.SIGI(5, 5) = -1e-30;
     }, TraceStop::None, ""},
    // Here the largest term is 4 mm^2 (x has no emittance then, its cross term 0).
    {"SigiDiagonalOnTheRoundingBound", [](Bench& b) {
       b.d.IBS = 1;
       b.d.SIGI = uprightBeam(2, 0, 5, 1, 0, 4);
       b.d.SIGI(1, 1) = 4.0;
       b.d.SIGI(2, 2) = -1e-7 * 4.0;
       b.d.SIGI(1, 2) = b.d.SIGI(2, 1) = 0.0;
     }, TraceStop::None, ""},
    {"SigiDiagonalJustBeyondTheRoundingBound", [](Bench& b) {
       b.d.IBS = 1;
       b.d.SIGI = uprightBeam(2, 0, 5, 1, 0, 4);
       b.d.SIGI(1, 1) = 4.0;
       b.d.SIGI(2, 2) = -4.1e-7;
       b.d.SIGI(1, 2) = b.d.SIGI(2, 1) = 0.0;
     }, TraceStop::NoBeam, " SIGI(2,2)=-4.1E-07: a beam matrix cannot have a negative diagonal term: nothing traced."},
    {"SigiNegativeDeterminant", [](Bench& b) {
       b.d.IBS = 1;
       b.d.SIGI = uprightBeam(2, 0, 5, 1, 0, 4);
       b.d.SIGI(3, 4) = b.d.SIGI(4, 3) = 4.5;  // 4 x 4 - 20.25 in y
     }, TraceStop::NoBeam,
     " The y plane of SIGI has the determinant -4.25: an emittance squared cannot be negative: nothing traced."},
    {"SigiDeterminantZero", [](Bench& b) {  // a plane of size without emittance
       b.d.IBS = 1;
       b.d.SIGI = uprightBeam(2, 0, 5, 1, 0, 4);
       b.d.SIGI(1, 1) = 9.0;
       b.d.SIGI(2, 2) = 4.0;
       b.d.SIGI(1, 2) = b.d.SIGI(2, 1) = -6.0;
     }, TraceStop::None, ""},
    {"SlotMatrixNotSigi", [](Bench& b) {
       b.d.IBS = 20;
       b.d.WS(20) = 2.0;
       b.d.sigs(20) = uprightBeam(1, 0, 9, 1, 0, 4);
       b.d.sigs(20)(3, 3) = -1.0;
       b.d.SIGI = uprightBeam(2, 0, 5, 1, 0, 4);
     }, TraceStop::NoBeam,
     " SIGS(3,3,20)=-1.0: a beam matrix cannot have a negative diagonal term: nothing traced."},
    {"SlotWithoutAMatrix", [](Bench& b) {
       b.d.IBS = 20;
       b.d.WS(20) = 2.0;
       b.d.SIGI = uprightBeam(2, 0, 5, 1, 0, 4);
     }, TraceStop::NoBeam,
     " The sigma matrix of hold slot 20 is all 0: there is no beam to trace: nothing traced."},
    {"SlotNegativeDeterminant", [](Bench& b) {
       b.d.IBS = 31;
       b.d.WS(31) = 2.0;
       b.d.sigs(31) = uprightBeam(1, 0, 9, 1, 0, 4);
       b.d.sigs(31)(1, 2) = b.d.sigs(31)(2, 1) = -10.0;  // 9 x 9 - 100
       b.d.SIGI = Mat5{};
     }, TraceStop::NoBeam,
     " The x plane of hold slot 31 has the determinant -19.0: an emittance squared cannot be negative: nothing traced."},
    // No wavelength matters only to a line with RFQ cells.
    {"NoWavelengthWithoutRfqCells", [](Bench& b) {
       b.d.FREQ = 0.0;
       b.d.WAVEL = 0.0;
     }, TraceStop::None, ""},
};

class Refused : public testing::TestWithParam<Refusal> {};

TEST_P(Refused, BeforeAnythingIsTracedDrawnOrWritten) {
  const Refusal& k = GetParam();
  Bench b({lens(500, -500), drift(200), pmq(20, 50), drift(200)});
  b.c.IAPER = 1;
  k.set(b);
  const ZELVANE_DATA before = b.d;
  const TraceResult check = TRACECHECK(b.d, b.c);
  const TraceResult r = FOLLOW(b.t, 1);
  EXPECT_EQ(check.stop, k.stop);
  EXPECT_EQ(r.stop, k.stop);
  EXPECT_EQ(r.traced, k.stop == TraceStop::None);
  EXPECT_EQ(traceEndLine(b.d, r), k.line);
  if (k.stop == TraceStop::None) {
    EXPECT_TRUE(b.d.TRACED);
    return;
  }
  EXPECT_FALSE(b.d.TRACED);
  EXPECT_TRUE(b.sink.lines.empty());
  EXPECT_EQ(b.plot.steps, 0);
  EXPECT_TRUE(b.plot.drwlip.empty());
  EXPECT_EQ(b.d.SIG, before.SIG);
  EXPECT_EQ(b.d.RM, before.RM);
  EXPECT_EQ(b.d.W, before.W);
  EXPECT_EQ(b.d.XI, before.XI);
  EXPECT_EQ(b.d.BEAMO, before.BEAMO);
  EXPECT_EQ(b.d.WW, before.WW);
  EXPECT_EQ(b.d.SIGI, before.SIGI);
  EXPECT_EQ(b.d.RRRI, before.RRRI);
  EXPECT_EQ(std::memcmp(&b.d.BEAMI, &before.BEAMI, sizeof before.BEAMI), 0);  // not taken from SIGI; NaN kept
  EXPECT_EQ(b.d.EMITI, before.EMITI);
}

INSTANTIATE_TEST_SUITE_P(Trace, Refused, testing::ValuesIn(REFUSALS),
                         [](const testing::TestParamInfo<Refusal>& i) { return std::string(i.param.name); });

// SMAX matters only to elements it steps: lenses, edges, rotations,
// current changes and RF cells trace without it.
TEST(TraceCheck, LinesWithoutElementsSmaxStepsNeedNoSmax) {
  Bench b({lens(500, -500), edge(10, 300, 0), rotation(5), current(1), rfqCell(20)});
  b.d.SMAX = 0.0;
  EXPECT_TRUE(FOLLOW(b.t, 0).whole());
  EXPECT_TRUE(b.d.TRACED);
  for (const Elem& e : {drift(1), quad(5, 10), solenoid(100, 10), bend(10, 300, 0), ramp(0, 100, 10),
                        column(50, 10, 10, 10), pmq(10, 10), Elem{NT_DOUBLET, {5, 10, 20, 0, 0}},
                        Elem{NT_TRIPLET, {5, 10, 20, -5, 10}}, Elem{NT_WIGGLER, {100, 0, 0, 10, 15}}}) {
    Bench s({lens(500, -500), e});
    s.d.SMAX = 0.0;
    EXPECT_EQ(TRACECHECK(s.d, s.c).stop, TraceStop::NoStepLength) << e.type;
  }
}

// ---- Stopped after an element ----

// The first element after which the y plane of lenses (fx, fy) and drifts
// of length L, traced as 2x2 sigma matrices by the test, overflows.
int firstOverflow(int cells, double fx, double fy, double L, double b0x, double b0y, double eps) {
  // Per plane: sigma11, sigma12, sigma22 of an upright start.
  double s[2][3] = {{eps * b0x, 0.0, eps / b0x}, {eps * b0y, 0.0, eps / b0y}};
  const double k[2] = {-1000.0 / fx, -1000.0 / fy};  // mrad/mm
  const double l = L / 1000.0;                        // m
  for (int n = 1; n <= 2 * cells; ++n) {
    for (int plane = 0; plane < 2; ++plane) {
      double* p = s[plane];
      if (n % 2 == 1) {  // lens: x' += k x
        p[2] += 2.0 * k[plane] * p[1] + k[plane] * k[plane] * p[0];
        p[1] += k[plane] * p[0];
      } else {  // drift: x += l x'
        p[0] += 2.0 * l * p[1] + l * l * p[2];
        p[1] += l * p[2];
      }
      for (int i = 0; i < 3; ++i)
        if (!std::isfinite(p[i])) return n;
    }
  }
  return 0;
}

struct Overflow {
  const char* name;
  std::vector<Elem> line;
  int at;
  const char* label;
};

TEST(TraceStop, ABeamNoLongerFiniteEndsTheTraceAfterThatElement) {
  std::vector<Elem> cells;
  for (int i = 0; i < 50000; ++i) {  // 100 000 elements, the y plane defocused by every lens
    cells.push_back(lens(300, -20));
    cells.push_back(drift(100));
  }
  const int blowUp = firstOverflow(50000, 300, -20, 100, 0.1, 0.1, 9.0);
  ASSERT_GT(blowUp, 100);
  const Overflow cases[] = {
      {"TinyFocalLength", {drift(100), drift(100), drift(100), lens(1e-300, 1e-300), drift(100), drift(100)}, 4, "Lens"},
      {"HugeSolenoidField", {drift(100), solenoid(1e300, 50), drift(100)}, 2, "Sol"},
      {"DefocusingLenses", cells, blowUp, blowUp % 2 == 1 ? "Lens" : "Drft"},
  };
  for (const Overflow& k : cases) {
    Bench b(k.line);
    b.c.IAPER = 1;
    b.d.BEAMI = Vec1<double, 4>{{0.0, 0.1, 0.0, 0.1}};  // the start firstOverflow takes
    const TraceResult r = FOLLOW(b.t, 1);
    EXPECT_TRUE(r.traced) << k.name;
    EXPECT_EQ(r.stop, TraceStop::NotFinite) << k.name;
    EXPECT_EQ(r.at, k.at) << k.name;
    EXPECT_EQ(b.d.STOPNEL, k.at) << k.name;
    EXPECT_EQ(b.d.NEL, k.at) << k.name;
    EXPECT_EQ(traceEndLine(b.d, r), " The beam is no longer finite after element " + std::to_string(k.at) + " (" +
                                        k.label + "): the trace stops there.")
        << k.name;
    EXPECT_EQ(lastTraceLine(b.d),
              " The last trace stopped after element " + std::to_string(k.at) + ": its end values were not reached.")
        << k.name;
    // No end beam: neither the input's nor one taken before the stop.
    EXPECT_EQ(b.d.BEAMO, (Vec1<double, 4>{})) << k.name;
    EXPECT_EQ(b.d.EMITO, (Vec1<double, 2>{})) << k.name;
    EXPECT_FALSE(r.finalPlanes.x || r.finalPlanes.y) << k.name;
    EXPECT_EQ(b.d.APRMAX, 0.0) << k.name;
    EXPECT_EQ(b.plot.drwlip, (std::vector<int>{1})) << k.name;
    EXPECT_EQ(b.plot.unreached, (std::vector<int>{2})) << k.name;
    // Rows up to the element before, then the stop line in place of the rest.
    const auto& L = b.sink.lines;
    ASSERT_EQ(L.size(), static_cast<std::size_t>(k.at - 1 + 8)) << k.name;
    EXPECT_EQ(L[static_cast<std::size_t>(k.at - 2)].substr(0, 6), " " + fmt::integer(k.at - 1, 4) + " ") << k.name;
    EXPECT_EQ(L[static_cast<std::size_t>(k.at - 1)], traceEndLine(b.d, r)) << k.name;
    EXPECT_EQ(L[static_cast<std::size_t>(k.at + 1)], " MAX VALUES: not reached") << k.name;
    EXPECT_EQ(L[static_cast<std::size_t>(k.at + 3)],
              " VALUES ON ABOVE RUN:  I= not reached   W(in)=   0.9000  W(out)= not reached")
        << k.name;
    EXPECT_EQ(L[static_cast<std::size_t>(k.at + 4)], "      EMITi=   9.000    9.000,   EMITo= not reached") << k.name;
  }
}

TEST(TraceStop, ABackwardTraceThatStopsLeavesTheFirstColumnNotReached) {
  Bench b({drift(100), lens(1e-300, 1e-300), drift(100)});
  b.d.N1 = 3;
  b.d.N2 = 1;
  const TraceResult r = FOLLOW(b.t, 1);
  EXPECT_EQ(r.stop, TraceStop::NotFinite);
  EXPECT_EQ(r.at, 2);
  EXPECT_EQ(b.plot.drwlip, (std::vector<int>{2}));  // the beam entering at element 3's exit
  EXPECT_EQ(b.plot.unreached, (std::vector<int>{1}));
}

// A whole trace after a stopped one is whole again and its end beam shown.
TEST(TraceStop, TheNextWholeTraceClearsTheStop) {
  Bench b({drift(100), lens(1e-300, 1e-300), drift(100)});
  FOLLOW(b.t, 0);
  ASSERT_EQ(b.d.STOPNEL, 2);
  b.d.A(1, 2) = b.d.A(2, 2) = 500.0;
  EXPECT_TRUE(FOLLOW(b.t, 0).whole());
  EXPECT_EQ(b.d.STOPNEL, 0);
  EXPECT_EQ(lastTraceLine(b.d), "");
  EXPECT_GT(b.d.EMITO(1), 0.0);
}

// A -200 keV column on a 0.1 MeV beam: the beam stops inside it, and the
// trace ends there without a step that would take W to 0 or below.
TEST(TraceStop, ABeamBroughtToRestEndsTheTraceInThatElement) {
  struct Case {
    const char* name;
    std::vector<Elem> line;
    int N1, N2;
    double W;
    int at;
  };
  const Case cases[] = {
      {"DeceleratingColumn",
       {drift(50), drift(50), drift(50), drift(50), drift(50), drift(50), column(100, -200, 10, 10), drift(50)}, 1, 8,
       0.1, 7},
      {"AcceleratingColumnTracedBackward", {drift(50), column(100, 200, 10, 10), drift(50)}, 3, 1, 0.05, 2},
  };
  for (const Case& k : cases) {
    Bench b(k.line);
    b.d.N1 = k.N1;
    b.d.N2 = k.N2;
    b.d.W = k.W;
    b.d.CMT(k.at) = "DECEL   ";
    b.c.IAPER = 1;
    const TraceResult r = FOLLOW(b.t, 1);
    EXPECT_EQ(r.stop, TraceStop::AtRest) << k.name;
    EXPECT_EQ(r.at, k.at) << k.name;
    EXPECT_TRUE(b.d.ATREST) << k.name;
    EXPECT_GT(b.d.WW, 0.0) << k.name;
    EXPECT_LT(b.d.WW, k.W) << k.name;
    EXPECT_EQ(traceEndLine(b.d, r),
              " The beam stops in element " + std::to_string(k.at) + " (DECEL): W would fall to 0 or below.")
        << k.name;
    EXPECT_EQ(lastTraceLine(b.d),
              " The last trace stopped in element " + std::to_string(k.at) + ": its end values were not reached.")
        << k.name;
    EXPECT_EQ(b.d.EMITO, (Vec1<double, 2>{})) << k.name;
    EXPECT_EQ(b.sink.lines.size(), static_cast<std::size_t>(std::abs(k.at - k.N1) + 8)) << k.name;
  }
  // Without a label the line names the type.
  Bench b({column(100, -200, 10, 10)});
  b.d.W = 0.1;
  EXPECT_EQ(traceEndLine(b.d, FOLLOW(b.t, 0)), " The beam stops in element 1 (Col): W would fall to 0 or below.");
}

// An element made of parts (doublet, triplet, wiggler) whose drift lies in
// the entrance fringe of a decelerating column: the beam comes to rest in
// that drift, and none of the parts after it is traced or drawn, so the
// path position stays within the drift.
TEST(TraceStop, AnElementOfPartsEndsWhereItsDriftBringsTheBeamToRest) {
  const double W = 1e-5;  // MeV: a few fringe steps of the first drift take more
  struct Case {
    const char* name;
    Elem e;
    double driftStart, driftEnd;  // mm from the element's entrance
  };
  // The wiggler's magnets (100 G, 5 mm long) bend on an arc of radius
  // rho = Brho / B; its first drift of 2 mm follows the first magnet's arc.
  Bench probe({drift(1)});
  probe.d.W = W;
  const double rho = probe.brho() / 0.01 * 1000.0;  // mm
  const double arc = 2.0 * rho * std::asin(5.0 / (2.0 * rho));
  const Case cases[] = {
      {"Doublet", {NT_DOUBLET, {0, 20, 5, 0, 0}}, 20.0, 25.0},
      {"Triplet", {NT_TRIPLET, {0, 20, 5, 0, 5}}, 20.0, 25.0},
      {"Wiggler", {NT_WIGGLER, {14, 100, 0, 5, 2}}, arc, arc + 2.0},
  };
  for (const Case& k : cases) {
    Bench b({k.e, column(100, -200, 10, 10), drift(50)});
    b.d.W = W;
    const TraceResult r = FOLLOW(b.t, 1);
    EXPECT_EQ(r.stop, TraceStop::AtRest) << k.name;
    EXPECT_EQ(r.at, 1) << k.name;
    EXPECT_GE(b.d.DIS, k.driftStart - 1e-9) << k.name;
    EXPECT_LE(b.d.DIS, k.driftEnd + 1e-9) << k.name;
  }
}

// The energy step takes the beam down to any energy above 0, and refuses
// the step that would reach 0.
TEST(TraceStop, AnEnergyStepToZeroBringsTheBeamToRest) {
  Bench b({drift(1)});
  b.d.W = 0.1;
  b.atRest(uprightBeam(1, 0, 9, 1, 0, 9));
  b.d.WW = b.d.W;
  const ColumnStepMid down = energyStepEntry(b.d, -0.1 * (1.0 - 1e-9));
  EXPECT_FALSE(down.rest);
  EXPECT_FALSE(b.d.ATREST);
  EXPECT_NEAR(b.d.WW, 1e-10, 1e-16);
  const double w = b.d.WW;
  const ColumnStepMid stop = energyStepEntry(b.d, -w);
  EXPECT_TRUE(stop.rest);
  EXPECT_TRUE(b.d.ATREST);
  EXPECT_EQ(b.d.WW, w);  // nothing changed
}

// ---- The end of the line ----

// A type code outside 0..16 ends the line before its element, as a 0 does:
// the trace is that of the line cut there, and the reads say so.
TEST(LineEnd, ATypeCodeNamingNoElementEndsTheLine) {
  for (int code : {17, 99, -3}) {
    Bench cut({drift(100), lens(300, -300), drift(100), lens(-200, 200), {NT_END, {}}, pmq(20, 50), drift(100)});
    FOLLOW(cut.t, 0);
    Bench b({drift(100), lens(300, -300), drift(100), lens(-200, 200), {code, {}}, pmq(20, 50), drift(100)});
    EXPECT_EQ(elementTypeLine(b.d),
              " NT(5)=" + std::to_string(code) + " is no element type: the line ends before element 5.");
    EXPECT_EQ(tracedLineLength(b.d), 4);
    const TraceResult r = FOLLOW(b.t, 0);
    EXPECT_TRUE(r.whole()) << code;
    EXPECT_EQ(b.d.NEL, 4) << code;
    EXPECT_EQ(b.d.RM, cut.d.RM) << code;
    EXPECT_EQ(b.d.SIG, cut.d.SIG) << code;
    EXPECT_FALSE(b.d.CONTAINSPMQ) << code;
    EXPECT_EQ(TRACESTEPS(b.d, b.c), TRACESTEPS(cut.d, cut.c)) << code;
  }
  // The first such code names the line's end; one after a 0 is not in the line.
  Bench b({drift(100), {18, {}}, {17, {}}});
  EXPECT_EQ(elementTypeLine(b.d), " NT(2)=18 is no element type: the line ends before element 2.");
  Bench after({drift(100), {NT_END, {}}, {17, {}}});
  EXPECT_EQ(elementTypeLine(after.d), "");
  Bench first({{17, {}}, pmq(20, 50), drift(100)});
  EXPECT_EQ(elementTypeLine(first.d), " NT(1)=17 is no element type: the line ends before element 1.");
  EXPECT_EQ(FOLLOW(first.t, 0).stop, TraceStop::OutsideLine);
}

}  // namespace
}  // namespace zv
