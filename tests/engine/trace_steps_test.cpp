// The bound on a trace's work: the steps counted before a trace starts are
// the steps its maps then take, and a trace above the bound is refused
// before it changes anything.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "engine/elements/drift.h"
#include "engine/elements/quad.h"
#include "engine/step/step_count.h"
#include "engine/trace/trace_steps.h"
#include "tests/engine/fields_trace.h"
#include "tests/engine/trace_bench.h"

namespace zv {
namespace {

using namespace testing_fields;

Elem quad(double g, double L) { return {NT_QUAD, {g, L, 0, 0, 0}}; }
Elem solenoid(double B, double L) { return {NT_SOLENOID, {B, L, 0, 0, 0}}; }
Elem doublet(double g, double L, double gap) { return {NT_DOUBLET, {g, L, gap, 0, 0}}; }
Elem triplet(double g, double L, double gap, double g2, double L2) { return {NT_TRIPLET, {g, L, gap, g2, L2}}; }
Elem bend(double deg, double rho) { return {NT_BEND, {deg, rho, 0.5, 0, 0}}; }
Elem lens(double f) { return {NT_LENS, {f, -f, 0, 0, 0}}; }
Elem edge(double deg, double rho) { return {NT_EDGE, {deg, rho, 0, 0, 0}}; }
Elem current(double dI) { return {NT_CURRENT, {dI, 0, 0, 0, 0}}; }
Elem rotation(double deg) { return {NT_ROTATE, {deg, 0, 0, 0, 0}}; }
Elem rfq(double cl, double type) { return {NT_RFQ, {2.0, 50.0, cl, 0.0, type}}; }
Elem rfqb(double cl) { return {NT_RFQB, {1.0, 2.0, cl, 0.0, 0.0}}; }
Elem wiggler(double L, double gauss, double magnet, double space) { return {NT_WIGGLER, {L, gauss, 10.0, magnet, space}}; }

// Beta of a proton of kinetic energy w [MeV], and its beta lambda at 425 MHz.
double betaOf(double w) {
  const double gam = 1.0 + w / 938.271998;
  return std::sqrt(1.0 - 1.0 / (gam * gam));
}
double betaLambda(double w) { return betaOf(w) * 299792.458 / 425.0; }

struct CountCase {
  const char* name;
  std::vector<Elem> line;
  double steps;  // counted by hand from the step rules (SMAX 5, PQSMAX 2.5, PQEXT 2.5)
  bool chromatic = false;
};

// An RF cell of 1.3 beta lambda at 2 MeV: 36 steps per beta lambda, truncated (RFQ) or rounded (RFQB).
const double CELL = 1.3 * betaLambda(2.0);

const CountCase COUNT_CASES[] = {
    {"Drifts", {drift(100), drift(7.0), drift(0.0004)}, 20 + 2 + 0},
    {"Quadrupole", {quad(8, 50)}, 10},
    {"ChromaticQuadrupoleTakesAtLeastTen", {quad(8, 12)}, 10, true},
    {"Solenoid", {solenoid(1000, 33)}, 7},
    {"Doublet", {doublet(8, 20, 30)}, 4 + 6 + 4},
    {"Triplet", {triplet(8, 20, 15, -8, 40)}, 4 + 3 + 8 + 3 + 4},
    {"Bend", {bend(30, 200)}, 21},  // 104.72 mm
    {"ThinElementsTakeNoStep", {lens(100), edge(20, 300), current(2), rotation(30), drift(10)}, 2},
    // Drifts within the PMQ's reach (2.5 x 5 mm) step with PQSMAX.
    {"PmqAndItsFringeDrifts", {drift(10), pmq(20, 20, 5, 12), drift(30), drift(50)}, 4 + 8 + 12 + 10},
    // A tenth of the radius facing each drift, and of the entrance radius in the column.
    {"ColumnAndItsFringeDrifts", {drift(20), column(50, 100, 10, 20), drift(100)}, 20 + 50 + 50},
    {"RampInAColumnsField", {column(50, 100, 10, 20), magramp(0, 500, 30)}, 50 + 15},
    {"RfqCells", {rfq(CELL, 0), rfq(CELL, 2), rfq(CELL, -3)}, 18 + 46 + 46},
    {"RfqbSection", {rfqb(CELL)}, 47},
    // 2 MeV protons in 2000 G: rho 1022 mm, 3 periods of 2 x (4 bend steps + 2 drift steps).
    {"WigglerWithField", {wiggler(200, 2000, 20, 10)}, 36},
    {"WigglerWithoutField", {wiggler(200, 0, 20, 10)}, 36},
};

class StepCounts : public ::testing::TestWithParam<CountCase> {};

TEST_P(StepCounts, AreTheStepsTheMapsTakeInBothDirections) {
  const CountCase& k = GetParam();
  FieldTrace f(k.line);
  f.d.ICHROM = k.chromatic ? 1 : 0;
  const int n = static_cast<int>(k.line.size());
  f.d.N1 = 1;
  f.d.N2 = n;
  EXPECT_EQ(TRACESTEPS(f.d, f.c), k.steps);
  f.trace(1, n);
  EXPECT_EQ(static_cast<double>(f.steps.ends.size()), k.steps);
  f.trace(n, 1);
  EXPECT_EQ(static_cast<double>(f.steps.ends.size()), k.steps);
  EXPECT_EQ(TRACESTEPS(f.d, f.c), k.steps);  // counted backward as well
}

INSTANTIATE_TEST_SUITE_P(Lines, StepCounts, ::testing::ValuesIn(COUNT_CASES),
                         [](const ::testing::TestParamInfo<CountCase>& i) { return std::string(i.param.name); });

TEST(StepCounts, CoverEveryElementType) {
  std::set<int> types;
  for (const CountCase& k : COUNT_CASES)
    for (const Elem& e : k.line) types.insert(e.type);
  for (int type = 1; type <= 16; ++type) EXPECT_TRUE(types.count(type)) << "no count case for type " << type;
}

TEST(StepCounts, FollowTheRangeTheTraceWalks) {
  FieldTrace f({drift(100), quad(8, 50), {NT_END, {}}, drift(100)});
  // Elements 2..3 stop at the 0: the quadrupole only.
  f.d.N1 = 2;
  f.d.N2 = 4;
  EXPECT_EQ(TRACESTEPS(f.d, f.c), 10);
  // Backward from 2 with N2 < 1: element 2 alone.
  f.d.N2 = 0;
  EXPECT_EQ(TRACESTEPS(f.d, f.c), 10);
  // A forward trace ends after max(NP2, NEL2).
  f.d.N1 = 1;
  f.d.N2 = 2;
  f.d.NP2 = f.d.NEL2 = 1;
  EXPECT_EQ(TRACESTEPS(f.d, f.c), 20);
  // A backward one after min(NP1, NEL1): 2 alone of 2..1.
  f.d.N1 = 2;
  f.d.N2 = 1;
  f.d.NP1 = f.d.NEL1 = 2;
  EXPECT_EQ(TRACESTEPS(f.d, f.c), 10);
}

TEST(StepCounts, RfCellsCountAtTheEnergyOfTheBeamTheTraceTakes) {
  // Slot 20 holds a 0.5 MeV beam: the cell of 1.3 beta lambda at 2 MeV is
  // 2.6 beta lambda at 0.5 MeV (beta halves, near enough: counted exactly).
  FieldTrace f({rfq(CELL, 2)});
  f.d.WS(20) = 0.5;
  f.d.sigs(20) = SIGMAOFTWISS(f.d.BEAMI, f.d.EMITI, 0.0);
  f.d.IBS = 20;
  const double expected = std::trunc(36.0 * CELL / betaLambda(0.5));
  EXPECT_EQ(TRACESTEPS(f.d, f.c), expected);
  f.trace(1, 1, 20);
  EXPECT_EQ(static_cast<double>(f.steps.ends.size()), expected);
}

TEST(StepCount, SaturatesInFloatingPointAndMapsTakeOnlyWhatTheBoundAllows) {
  EXPECT_EQ(stepCount(1e300, 1e-300, STEP_SLACK_DRIFT), STEP_COUNT_CEILING);
  EXPECT_EQ(stepCount(1e300, 5.0, STEP_SLACK_DRIFT), 2e299);
  EXPECT_EQ(stepCount(std::nan(""), 5.0, STEP_SLACK_DRIFT), 0.0);
  EXPECT_EQ(stepCount(10.0, std::nan(""), STEP_SLACK_DRIFT), 1.0);
  EXPECT_EQ(stepsToTake(MAX_TRACE_STEPS), 10000000);
  EXPECT_EQ(stepsToTake(MAX_TRACE_STEPS + 1), 0);
  EXPECT_EQ(stepsToTake(STEP_COUNT_CEILING), 0);
  EXPECT_EQ(stepsToTake(std::nan("")), 0);
  EXPECT_EQ(addSteps(STEP_COUNT_CEILING, STEP_COUNT_CEILING), STEP_COUNT_CEILING);

  // A map called on its own with more steps than a trace may take does nothing.
  FieldTrace f({drift(1e300)});
  f.d.DIR = 1.0;
  f.d.RM = Mat5::identity();
  DRIFT(f.t, 1e300);
  QUAD(f.t, 8.0, 1e300);
  EXPECT_TRUE(f.steps.ends.empty());
  EXPECT_EQ(f.d.RM(1, 2), 0.0);
}

// A trace of exactly the bound is allowed, one step more is not.
TEST(TraceBound, HoldsOnItsBoundary) {
  FieldTrace f({drift(9999999.5), drift(1.0)});
  f.d.SMAX = 1.0;
  f.d.N1 = 1;
  f.d.N2 = 1;
  EXPECT_EQ(TRACESTEPS(f.d, f.c), MAX_TRACE_STEPS);
  EXPECT_TRUE(traceFits(MAX_TRACE_STEPS));
  f.d.N2 = 2;
  EXPECT_EQ(TRACESTEPS(f.d, f.c), MAX_TRACE_STEPS + 1);
  EXPECT_FALSE(traceFits(MAX_TRACE_STEPS + 1));
}

struct RefusalCase {
  const char* name;
  std::vector<Elem> line;
  double smax, pqsmax;
  const char* text;
};

const RefusalCase REFUSAL_CASES[] = {
    {"SmallSmax", {drift(1000), drift(600)}, 1e-4, 2.5,
     " The trace would take 1.6E+07 steps (SMAX=1.0E-04): the most is 1.0E+07. Raise SMAX."},
    {"TinySmax", {drift(100), quad(8, 50)}, 1e-300, 2.5,
     " The trace would take more than 1.0E+300 steps (SMAX=1.0E-300): the most is 1.0E+07. Raise SMAX."},
    {"HugeDrift", {drift(1e300)}, 5.0, 2.5,
     " The trace would take 2.0E+299 steps (SMAX=5.0E+00): the most is 1.0E+07. Raise SMAX."},
    {"TinyPqsmax", {drift(10), pmq(20, 20, 5, 12), drift(10)}, 5.0, 1e-300,
     " The trace would take more than 1.0E+300 steps (SMAX=5.0E+00, PQSMAX=1.0E-300): the most is 1.0E+07. Raise "
     "SMAX or PQSMAX."},
    // Periods of no length take no step but still cost a pass each.
    {"WigglerOfEmptyPeriods", {wiggler(1e10, 0, 1e-10, 1e-10)}, 5.0, 2.5,
     " The trace would take 2.5E+19 steps (SMAX=5.0E+00): the most is 1.0E+07. Raise SMAX."},
};

class Refusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(Refusal, SaysWhyAndChangesNothing) {
  const RefusalCase& k = GetParam();
  FieldTrace f(k.line);
  f.d.SMAX = k.smax;
  f.d.PQSMAX = k.pqsmax;
  f.d.XI = 5.0;
  f.c.IAPER = 1;  // the aperture file open: not a line may be written
  testing_trace::RecordingSink sink;
  TraceContext t{f.d, f.c, f.steps, sink};
  const int n = static_cast<int>(k.line.size());
  f.d.N1 = 1;
  f.d.N2 = n;
  f.d.SIG(1, 1) = 7.0;
  f.d.RM(1, 2) = 3.0;
  f.d.WW = 1.5;
  f.d.XIRUN = -1.0;
  f.d.NEL1 = 0;
  f.d.NEL2 = 99;
  const ZELVANE_DATA before = f.d;
  const TraceResult r = FOLLOW(t, 1);
  EXPECT_FALSE(r.traced);
  EXPECT_GT(r.steps, MAX_TRACE_STEPS);
  EXPECT_EQ(traceRefusalLine(f.d, r.steps), k.text);
  EXPECT_TRUE(f.steps.ends.empty());
  EXPECT_TRUE(sink.lines.empty());
  EXPECT_EQ(testing_trace::maxAbsDiff(f.d.SIG, before.SIG), 0.0);
  EXPECT_EQ(testing_trace::maxAbsDiff(f.d.RM, before.RM), 0.0);
  EXPECT_EQ(testing_trace::maxAbsDiff(f.d.SIGI, before.SIGI), 0.0);
  EXPECT_EQ(f.d.WW, 1.5);
  EXPECT_EQ(f.d.XIRUN, -1.0);
  EXPECT_EQ(f.d.NEL1, 0);
  EXPECT_EQ(f.d.NEL2, 99);
  EXPECT_EQ(f.d.JPLT, before.JPLT);
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(f.d.BEAMO(i), before.BEAMO(i));
}

INSTANTIATE_TEST_SUITE_P(Lines, Refusal, ::testing::ValuesIn(REFUSAL_CASES),
                         [](const ::testing::TestParamInfo<RefusalCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace zv
