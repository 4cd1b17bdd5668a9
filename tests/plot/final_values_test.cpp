// The final values column as the recording kit sees it: each text with its
// place, for every matching type, a backward trace, printout pairs, the
// overlay count, the small-screen cell and the end current of a trace.
#include "plot/final_values.h"

#include <limits>

#include "engine/trace/follow.h"
#include "plot/trace_drawing.h"
#include "tests/plot/plot_fixture.h"

namespace zv::test {
namespace {

using Lines = std::vector<std::string>;

class FinalValues : public PlotTest {
 protected:
  FinalValues() {
    d.XIRUN = 10.0;
    d.XI = 99.0;  // the input current: not what the column shows
    d.Q = 1.0;
    d.W = 2.0;
    d.WW = 2.5;
    d.FREQ = 425.0;
    d.WAVEL = 1000.0 * c.CLIGHT / d.FREQ;
    d.EMITI = {{1.5, 2.25}};
    d.EMITO = {{1.75, 2.5}};
    d.N1 = 1;
    d.N2 = 10;
    d.BEAMI = {{0.5, 2.0, -0.3, 3.0}};
    d.BEAMF = {{1.25, 4.5, -0.75, 6.0}};
    d.NC = 2;
    d.MP(1, 1) = 1;
    d.MP(2, 1) = 4;
    d.A(1, 4) = 12.5;
    c.FILNAM = "fodo.zvx";
  }
  // The column's head, down to the matching type (with ICSH 30, ICSV 50).
  static Lines head() {
    return {"1640 3037 I = 10 mA   Q = 1",
            "1580 2987 W = 2  to  2.5 MeV",
            "1520 2937 FREQ = 425 MHz   WL = 705.394 mm",
            "1490 2887 EMITI =  1.50  2.25",
            "1490 2837 EMITO =  1.75  2.50",
            "1700 2787 N1 = 1   N2 = 10",
            "1670 2737 PRINTOUT VALUES",
            "1670 2687 PP PE     VALUE",
            "1670 2637 MATCHING TYPE = " + std::to_string(0)};
  }
  // The footer at x 1700 from y down.
  static Lines footer(int y) {
    return {"1700 " + std::to_string(y) + " Zelvane 2006.02  1-12-2006",
            "1700 " + std::to_string(y - 50) + " FILE: fodo.zvx",
            "1700 " + std::to_string(y - 100) + " DATE: 12/14/2006",
            "1700 " + std::to_string(y - 150) + " TIME: 09:05:03"};
  }
  static Lines join(Lines a, const Lines& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  }
};

struct MatchingCase {
  int MT;
  Lines block;  // the lines after "MATCHING TYPE"
  int footerY;
};

class FinalValuesByType : public FinalValues, public ::testing::WithParamInterface<MatchingCase> {};

TEST_P(FinalValuesByType, TheColumnForEachMatchingType) {
  const MatchingCase& m = GetParam();
  d.MT = m.MT;
  FINGRAF(p, 0);
  Lines want = head();
  want.back() = "1670 2637 MATCHING TYPE = " + std::to_string(m.MT);
  EXPECT_EQ(texts(), join(join(want, m.block), footer(m.footerY)));
}

INSTANTIATE_TEST_SUITE_P(
    Types, FinalValuesByType,
    ::testing::Values(
        // Nothing follows: the line below stays empty, the footer four lines lower.
        MatchingCase{0, {}, 2437},
        MatchingCase{1,
                     {"1610 2587 MATCHED  BEAM  DESIRED", "1610 2537    (match to BEAMI)   ",
                      "1610 2487       Alpha     Beta  ", "1610 2437 x     0.5000    2.0000",
                      "1610 2387 y    -0.3000    3.0000"},
                     2237},
        // Type 2 matches upright ellipses: the alpha column shows 0.
        MatchingCase{2,
                     {"1610 2587 MATCHED  BEAM  DESIRED", "1610 2537    (match to BEAMI)   ",
                      "1610 2487       Alpha     Beta  ", "1610 2437 x     0.0000    2.0000",
                      "1610 2387 y     0.0000    3.0000"},
                     2237},
        // A slot with a zero keeps its empty line.
        MatchingCase{3,
                     {"1610 2587 DESIRED VALUES (BEAMF)", "1610 2537       Alpha     Beta  ",
                      "1610 2487 x     1.2500    4.5000", "1610 2437 MATCH VARIABLES (NC=2)",
                      "1655 2387 MPP MPE   VALUE", "1655 2337 1   4    12.5"},
                     2137},
        MatchingCase{4,
                     {"1610 2587 DESIRED VALUES (BEAMF)", "1610 2537       Alpha     Beta  ",
                      "1610 2487 y    -0.7500    6.0000", "1610 2437 MATCH VARIABLES (NC=2)",
                      "1655 2387 MPP MPE   VALUE", "1655 2337 1   4    12.5"},
                     2137},
        MatchingCase{5,
                     {"1610 2587 DESIRED VALUES (BEAMF)", "1610 2537       Alpha     Beta  ",
                      "1610 2487 x     1.2500    4.5000", "1610 2437 y    -0.7500    6.0000",
                      "1610 2387 MATCH VARIABLES (NC=2)", "1655 2337 MPP MPE   VALUE", "1655 2287 1   4    12.5"},
                     2087},
        MatchingCase{6, {}, 2437}));

TEST_F(FinalValues, AnOverlayTraceKeepsTheFirstColumn) {
  FINGRAF(p, 2);
  EXPECT_TRUE(k.record.lines().empty());
  FINGRAF(p, -1);
  EXPECT_EQ(texts(), join(head(), footer(2437)));
}

TEST_F(FinalValues, ABackwardTraceSaysSoAndMovesTheRestDown) {
  d.N1 = 10;
  d.N2 = 1;
  FINGRAF(p, 0);
  const Lines t = texts();
  ASSERT_GE(t.size(), 8u);
  EXPECT_EQ(t[5], "1700 2787 N1 = 10   N2 = 1");
  EXPECT_EQ(t[6], "1700 2737 REVERSE DIRECTION");
  EXPECT_EQ(t[7], "1670 2687 PRINTOUT VALUES");
  EXPECT_EQ(t[9], "1670 2587 MATCHING TYPE = 0");
  EXPECT_EQ(t[10], "1700 2387 Zelvane 2006.02  1-12-2006");
}

TEST_F(FinalValues, PrintoutPairsWithAZeroOrOutsideTheTableTakeNoLine) {
  d.NPRIN = 6;
  const int pairs[6][2] = {{1, 5}, {0, 7}, {2, 9}, {6, 3}, {1, d.NELMAX + 1}, {3, 0}};
  for (int j = 0; j < 6; ++j) {
    d.IJPRIN(1, j + 1) = pairs[j][0];
    d.IJPRIN(2, j + 1) = pairs[j][1];
  }
  d.A(1, 5) = 0.123456789;
  d.A(2, 9) = -250.0;
  FINGRAF(p, 0);
  const Lines t = texts();
  EXPECT_EQ(t[8], "1670 2637 1  5     0.123457");
  EXPECT_EQ(t[9], "1670 2587 2  9     -250");
  EXPECT_EQ(t[10], "1670 2537 MATCHING TYPE = 0");
  // Twenty pairs at most, the capacity of IJPRIN.
  k.record.clear();
  d.NPRIN = 40;
  for (int j = 1; j <= 20; ++j) {
    d.IJPRIN(1, j) = 1;
    d.IJPRIN(2, j) = j;
  }
  FINGRAF(p, 0);
  EXPECT_EQ(texts().size(), head().size() + 20 + footer(0).size());
}

TEST_F(FinalValues, MatchingSlotsOutsideTheTableTakeNoLineAndStopAtFour) {
  d.MT = 3;
  d.NC = 12;  // only through code: the reader keeps at most 4
  const int slots[4][2] = {{1, 4}, {0, 0}, {9, 4}, {2, 4}};
  for (int j = 0; j < 4; ++j) {
    d.MP(1, j + 1) = slots[j][0];
    d.MP(2, j + 1) = slots[j][1];
  }
  d.A(2, 4) = -0.5;
  FINGRAF(p, 0);
  const Lines t = texts();
  EXPECT_EQ(t[12], "1610 2437 MATCH VARIABLES (NC=*)");
  EXPECT_EQ(t[14], "1655 2337 1   4    12.5");
  EXPECT_EQ(t[15], "1655 2237 2   4    -0.5");  // the zero slot's line stays empty
  EXPECT_EQ(t[16], "1700 2087 Zelvane 2006.02  1-12-2006");
}

TEST_F(FinalValues, TheColumnFollowsTheTextCell) {
  d.ICSH = 36;
  d.ICSV = 60;
  FINGRAF(p, 0);
  const Lines t = texts();
  // IXSTART = 2000 - 8 * 36; the first line a quarter cell above the frame.
  EXPECT_EQ(t[0], "1568 3040 I = 10 mA   Q = 1");
  EXPECT_EQ(t[1], "1496 2980 W = 2  to  2.5 MeV");
  EXPECT_EQ(t[9], "1640 2320 Zelvane 2006.02  1-12-2006");
}

TEST_F(FinalValues, NonFiniteValuesAreShownNotTurnedIntoIntegers) {
  d.EMITO(1) = std::numeric_limits<double>::quiet_NaN();
  d.XIRUN = std::numeric_limits<double>::infinity();
  FINGRAF(p, 0);
  const Lines t = texts();
  EXPECT_NE(t[0].find("Inf"), std::string::npos) << t[0];
  EXPECT_NE(t[4].find("NaN"), std::string::npos) << t[4];
}

// A plane without emittance (0, as a trace leaves EMITO for it, or as the
// input gives it) says so in place of its number; the other keeps the one
// format of the four.
TEST_F(FinalValues, APlaneWithoutEmittanceSaysSo) {
  d.EMITI = {{10.0, 0.0}};
  d.EMITO = {{10.0, 0.0}};
  FINGRAF(p, 0);
  const Lines t = texts();
  EXPECT_EQ(t[3], "1490 2887 EMITI =  10.0  no emittance");
  EXPECT_EQ(t[4], "1490 2837 EMITO =  10.0  no emittance");
  k.record.clear();
  d.EMITI = {{7.0, 9.0}};
  d.EMITO = {{0.0, 9.5}};
  FINGRAF(p, 0);
  EXPECT_EQ(texts()[3], "1490 2887 EMITI =  7.0  9.0");
  EXPECT_EQ(texts()[4], "1490 2837 EMITO =  no emittance  9.5");
}

// After a trace that stopped short the end current, energy and emittances
// were not reached: the column says so, and the formats of the other values
// are chosen without them (EMITI alone: 1.5 and 2.25 at 6 digits).
TEST_F(FinalValues, ATraceThatStoppedShortShowsNoEndValues) {
  d.STOPNEL = 4;
  d.XIRUN = 123.456;
  d.WW = 0.000123;
  d.EMITO = {{1e-9, 7e9}};
  FINGRAF(p, 0);
  Lines want = head();
  want[0] = "1640 3037 I = not reached   Q = 1";
  want[1] = "1580 2987 W = 2  to  not reached";
  want[3] = "1490 2887 EMITI =  1.50  2.25";
  want[4] = "1490 2837 EMITO = not reached";
  const Lines t = texts();
  ASSERT_GE(t.size(), want.size());
  EXPECT_EQ(Lines(t.begin(), t.begin() + static_cast<std::ptrdiff_t>(want.size())), want);
}

TEST_F(FinalValues, TheCurrentIsTheEndCurrentOfTheTrace) {
  // Drift, a current change of -4 mA, drift: 10 mA in, 6 mA out.
  d.NT(1) = d.NT(3) = NT_DRIFT;
  d.A(1, 1) = d.A(1, 3) = 50.0;
  d.NT(2) = NT_CURRENT;
  d.A(1, 2) = -4.0;
  d.NT(4) = NT_END;
  d.N1 = d.NEL1 = d.NP1 = 1;
  d.N2 = d.NEL2 = d.NP2 = 3;
  d.XI = 10.0;
  d.XM = d.XPM = d.YM = 10.0;
  TraceDrawing plot(p);
  NullApertureSink sink;
  TraceContext t{d, c, plot, sink};
  ASSERT_TRUE(FOLLOW(t, 0).traced);
  FINGRAF(p, 0);
  EXPECT_EQ(texts()[0], "1640 3037 I = 6 mA   Q = 1");
  EXPECT_EQ(d.XI, 10.0);
}

}  // namespace
}  // namespace zv::test
