// Commands B, X and R on the scripted kit: the listing of the beams and the
// slots in use, the exchange dialog with its transfers, edits and full
// precision, and the R-matrix screen with the starting beam it chooses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/data_file_open.h"
#include "engine/model/beam_matrices.h"
#include "engine/step/reference_particle.h"
#include "tests/app/input_fixture.h"

namespace zv {
namespace {

using testing::CommandRun;

class HoldList : public CommandRun {};

TEST_F(HoldList, FreshStartListsTheFourBeamsAndNoSlot) {
  start("");
  D().BEAMF = {{0.5, 2.25, -0.125, 3.0}};
  command('B');
  const std::vector<std::string> want{"text 1000 2000 BEAMI:  x=1  0.1       y=-1  0.1",
                                      "text 1000 1950 BEAMF:  x=0.5  2.25    y=-0.125  3",
                                      "text 1000 1900 BEAMCI: x=0.0  0.0     y=0.0  0.0",
                                      "text 1000 1850 BEAMC:  x=0.0  0.0     y=0.0  0.0",
                                      "text 1000 1800 No beams stored"};
  EXPECT_EQ(record().starting("text "), want);
  // Twelve lines for the beams, one for the closing line.
  EXPECT_EQ(D().LOWR, 13 * 50);
}

TEST_F(HoldList, SlotsInUseAreListedWithTheirCommentsAndTheFreeOnesCounted) {
  struct Case {
    const char* what;
    std::vector<int> used;  // slots with Twiss values
    std::vector<std::string> slotLines;
    std::string closing;
    int lowr;  // in lines
  };
  const Case cases[] = {
      {"slot 3 matched, slot 5 a comment only", {3},
       {"HOLD3: matched", "HOLD3: x=0.3  1.5       y=-2.75  0.004"}, "13 HOLD areas available", 12 + 1 + 3 + 1},
      {"slots 3 and 11", {3, 11},
       {"HOLD3: matched", "HOLD3: x=0.3  1.5       y=-2.75  0.004", "HOLD11: x=1.1  1.5       y=-2.75  0.004"},
       "12 HOLD areas available", 12 + 1 + 3 + 3 + 1},
      {"all 14", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}, {}, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    start("");
    D().CMTHLD(3) = "matched";
    D().CMTHLD(5) = "kept for later";
    for (int k : c.used) {
      D().HOLD(1, k) = k / 10.0;
      D().HOLD(2, k) = 1.5;
      D().HOLD(3, k) = -2.75;
      D().HOLD(4, k) = 0.004;
    }
    command('B');
    const std::vector<std::string> t = texts();
    if (c.used.size() == 14) {
      EXPECT_EQ(t.size(), 4u + 14u + 2u);  // two comments, no closing line
      EXPECT_EQ(t.back(), "HOLD14: x=1.4  1.5       y=-2.75  0.004");
      continue;
    }
    ASSERT_EQ(t.size(), 4 + c.slotLines.size() + 1);
    for (std::size_t i = 0; i < c.slotLines.size(); ++i) EXPECT_EQ(t[4 + i], c.slotLines[i]);
    EXPECT_EQ(t.back(), c.closing);
    EXPECT_EQ(D().LOWR, c.lowr * 50);
  }
}

// One slot free, at either end of the store: thirteen slots listed, then
// "1 HOLD areas available".
TEST_F(HoldList, OneFreeSlotAtEitherEndIsCounted) {
  for (const int free : {14, 1}) {
    SCOPED_TRACE(free);
    start("");
    D().CMTHLD(free) = "free";  // a comment alone makes no beam
    for (int k = 1; k <= 14; ++k)
      if (k != free) D().HOLD(2, k) = k;
    command('B');
    std::vector<std::string> want;
    for (int k = 1; k <= 14; ++k)
      if (k != free) want.push_back("HOLD" + std::to_string(k) + ": x=0.0  " + std::to_string(k) + "       y=0.0  0.0");
    want.push_back("1 HOLD areas available");
    const std::vector<std::string> t = texts();
    ASSERT_EQ(t.size(), 4u + 14u);
    EXPECT_EQ(std::vector<std::string>(t.begin() + 4, t.end()), want);
    EXPECT_EQ(D().LOWR, (12 + 13 * 3 + 1) * 50);
  }
}

// ---- X ----

class Exchange : public CommandRun {
 protected:
  void startX(const std::string& script) {
    start(script);
    D().BEAMI = {{1.23456789, 0.3141592653589793, -0.75, 2.718281828459045}};
    D().BEAMCI = {{0.5, -0.25, 0.125, 1.0}};
    D().EMITI = {{9.0, 4.5}};
    D().XI = 7.5;
    D().W = 2.5;
    D().BEAMF = {{-0.5, 1.75, 0.25, 0.6}};
    D().BEAMO = {{0.11, 0.22, 0.33, 0.44}};
    D().BEAMC = {{1.5, 2.5, 3.5, 4.5}};
    D().WW = 2.75;
    D().XIRUN = 6.0;
    for (int i = 1; i <= 5; ++i)
      for (int j = 1; j <= 5; ++j) D().SIG(i, j) = i == j ? 10.0 * i : 0.1 * (i + j);
  }
  void x() { command('X'); }
  std::vector<double> hold(int k) { return {D().HOLD(1, k), D().HOLD(2, k), D().HOLD(3, k), D().HOLD(4, k)}; }
};

std::vector<double> four(const Vec1<double, 4>& v) { return {v(1), v(2), v(3), v(4)}; }

TEST_F(Exchange, ATransferCarriesFullPrecisionIntoTheSlotAndOut) {
  startX("spin 1011 2\nbutton 1035\nbutton 1\n");
  x();
  EXPECT_EQ(hold(2), four(D().BEAMI));  // not the F10.3 texts
  EXPECT_EQ(D().BEAMCS(2, 2), -0.25);
  EXPECT_EQ(D().XXI(2), 7.5);
  EXPECT_EQ(D().WS(2), 2.5);
  EXPECT_TRUE(record().contains("dialog 111 putcell 1029 2 2 double 0.3141592653589793 text=0.314"));

  // Back out of the slot, through the grid's cells.
  const Vec1<double, 4> before = D().BEAMI;
  D().BEAMI = {};
  start("spin 1011 2\nbutton 1037\nbutton 1034\n");
  D().HOLD(1, 2) = before(1);
  D().HOLD(2, 2) = before(2);
  D().HOLD(3, 2) = before(3);
  D().HOLD(4, 2) = before(4);
  x();
  EXPECT_EQ(four(D().BEAMI), four(before));
}

TEST_F(Exchange, BeamFIntoASlotAndBackKeepsTheSlotsOlderCentroidAndCurrent) {
  startX("spin 1011 5\nbutton 1036\nbutton 1037\nbutton 1\n");
  D().BEAMCS(1, 5) = -3.0;
  D().BEAMCS(4, 5) = 0.75;
  D().XXI(5) = 20.0;
  D().WS(5) = 1.0;
  x();
  EXPECT_EQ(four(D().BEAMI), four(D().BEAMF));
  EXPECT_EQ(four(D().BEAMCI), (std::vector<double>{-3.0, 0.0, 0.0, 0.75}));
  EXPECT_EQ(D().XI, 20.0);
  EXPECT_EQ(D().W, 2.75);  // the energy at the end of the latest trace
  // The reference particle of that energy, worked here.
  const double g = 1.0 + 2.75 / 938.271998;
  EXPECT_NEAR(D().GAM, g, 1e-15);
  EXPECT_NEAR(D().BETA, std::sqrt(g * g - 1.0) / g, 1e-15);
  // SIGI from the slot's sigma matrix, the trace's SIG: both planes' emittances.
  EXPECT_EQ(D().SIGI(3, 3), 30.0);
  EXPECT_NEAR(D().EMITI(1), std::sqrt(10.0 * 20.0 - 0.3 * 0.3), 1e-12);
  EXPECT_NEAR(D().EMITI(2), std::sqrt(30.0 * 40.0 - 0.7 * 0.7), 1e-12);
}

TEST_F(Exchange, ASlotWithoutAnEnergyKeepsWAndIAndOneWithAnEnergyGivesThem) {
  struct Case {
    const char* what;
    double WS;
    bool kept;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {
      {"typed into the grid, no energy", 0.0, true},
      {"a negative energy", -1.5, true},
      {"no number", nan, true},
      {"the smallest energy", 1e-9, false},
      {"a stored beam", 0.75, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Twiss values typed into row 2, then slot 2 to BEAMI.
    startX("cell 1029 2 1 0.5\ncell 1029 2 2 1.25\ncell 1029 2 3 -0.4\ncell 1029 2 4 2.5\n"
           "spin 1011 2\nbutton 1037\nbutton 1\n");
    D().ER = 938.272;
    const Kinematics before = kinematicsOf(D().W, D().ER);
    D().GAM = before.GAM;
    D().BG = before.BG;
    D().BETA = before.BETA;
    D().WS(2) = c.WS;
    D().XXI(2) = 12.5;
    D().BEAMCS(1, 2) = 0.25;
    D().BEAMCS(4, 2) = -0.5;
    Mat5& s = D().sigs(2);
    s(1, 1) = 2.0;
    s(2, 2) = 3.0;
    s(1, 2) = s(2, 1) = 1.0;  // determinant 5
    s(3, 3) = 4.0;
    s(4, 4) = 1.0;  // determinant 4
    x();
    // The Twiss values, the centroid, the sigma matrix and its emittances
    // come from the slot in every case.
    EXPECT_EQ(four(D().BEAMI), (std::vector<double>{0.5, 1.25, -0.4, 2.5}));
    EXPECT_EQ(four(D().BEAMCI), (std::vector<double>{0.25, 0.0, 0.0, -0.5}));
    EXPECT_EQ(D().SIGI(1, 2), 1.0);
    EXPECT_NEAR(D().EMITI(1), std::sqrt(5.0), 1e-15);
    EXPECT_NEAR(D().EMITI(2), 2.0, 1e-15);
    const std::vector<std::string> line{" Hold # 2 has no energy stored: W and I are kept."};
    if (c.kept) {
      EXPECT_EQ(D().W, 2.5);
      EXPECT_EQ(D().XI, 7.5);
      EXPECT_EQ(D().GAM, before.GAM);
      EXPECT_EQ(D().BETA, before.BETA);
      EXPECT_EQ(record().starting("text "), std::vector<std::string>{"text 1000 2000 " + line[0]});
      EXPECT_EQ(D().LOWR, 50);
    } else {
      EXPECT_EQ(D().W, c.WS);
      EXPECT_EQ(D().XI, 12.5);
      // gamma = 1 + w and beta gamma = sqrt(gamma^2 - 1) = sqrt(w (w + 2)), w = W / ER.
      const double w = c.WS / 938.272;
      EXPECT_NEAR(D().GAM, 1.0 + w, 1e-15);
      EXPECT_NEAR(D().BG, std::sqrt(w * (w + 2.0)), 1e-14 * std::sqrt(w * (w + 2.0)));
      EXPECT_TRUE(texts().empty());
    }
  }
}

// A slot where nothing was stored (no Twiss values as shown, no sigma
// matrix, no energy) brings nothing: the typed incoming beam stays. Each of
// the three alone, even at the smallest value, makes the slot a beam.
TEST_F(Exchange, AnEmptySlotTransfersNothingAndAnyOfItsThreeMakesItABeam) {
  struct Case {
    const char* what;
    const char* typed;  // into slot 5's row before the transfer
    double sigma;       // SIGS(2,2,5)
    double WS;
    bool empty;
  };
  const Case cases[] = {
      {"nothing stored, a comment only", "", 0.0, 0.0, true},
      {"a Twiss value typed", "cell 1029 5 4 0.001\n", 0.0, 0.0, false},
      {"a sigma matrix alone", "", 1e-300, 0.0, false},
      {"an energy alone", "", 0.0, 1e-9, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    startX(std::string(c.typed) + "spin 1011 5\nbutton 1037\nbutton 1\n");
    D().CMTHLD(5) = "reserved";
    D().sigs(5)(2, 2) = c.sigma;
    D().WS(5) = c.WS;
    D().SIGI = Mat5::identity();
    const Vec1<double, 4> beam = D().BEAMI, centroid = D().BEAMCI;
    x();
    const std::vector<std::string> t = texts();
    if (c.empty) {
      EXPECT_EQ(record().starting("text "), std::vector<std::string>{"text 1000 2000  Hold # 5 is empty: nothing transferred."});
      EXPECT_EQ(D().LOWR, 50);
      EXPECT_EQ(four(D().BEAMI), four(beam));
      EXPECT_EQ(four(D().BEAMCI), four(centroid));
      EXPECT_EQ(D().SIGI, Mat5::identity());
      EXPECT_EQ(D().EMITI(1), 9.0);
      EXPECT_EQ(D().EMITI(2), 4.5);
      EXPECT_EQ(D().W, 2.5);
      EXPECT_EQ(D().XI, 7.5);
    } else {
      EXPECT_EQ(std::count(t.begin(), t.end(), " Hold # 5 is empty: nothing transferred."), 0);
      EXPECT_EQ(four(D().BEAMCI), (std::vector<double>{0.0, 0.0, 0.0, 0.0}));  // the slot's
      EXPECT_EQ(D().SIGI, D().sigs(5));
      EXPECT_EQ(D().BEAMI(4), std::string(c.typed).empty() ? 0.0 : 0.001);
    }
  }
}

// After a trace, a plane whose emittance EMITO is 0 (its block had no
// positive determinant) shows no end values: its BEAMO and EMITO cells read
// no emittance, whatever BEAMO holds; the other plane shows its numbers. A
// stop short of the end reads not reached first; before any trace the cells
// show what they hold.
TEST_F(Exchange, APlaneWithoutEmittanceShowsNoEndValues) {
  struct Case {
    const char* what;
    bool traced;
    int stop;
    double ex, ey;
    const char* x;  // what the x cells read instead of their numbers, or ""
    const char* y;
    const char* emitY;  // EMITO(2)'s cell when it shows a number
  };
  const Case cases[] = {
      {"no y emittance", true, 0, 3.5, 0.0, "", "no emittance", ""},
      {"no x emittance", true, 0, 0.0, 1.25, "no emittance", "", "double 1.25 text=1.250"},
      {"neither", true, 0, 0.0, 0.0, "no emittance", "no emittance", ""},
      {"the smallest emittance", true, 0, 3.5, 1e-300, "", "", "double 1e-300 text=0.000"},
      {"stopped short", true, 4, 3.5, 0.0, "not reached", "not reached", ""},
      {"before any trace", false, 0, 3.5, 0.0, "", "", "double 0 text=0.000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    startX("button 1\n");
    D().TRACED = c.traced;
    D().STOPNEL = c.stop;
    D().EMITO = {{c.ex, c.ey}};
    x();
    // Each cell is put once, with the text or with its number.
    const auto expectCell = [&](int grid, int col, int row, const std::string& instead, const std::string& number) {
      const std::string head = "dialog 111 putcell " + std::to_string(grid) + " " + std::to_string(col) + " " +
                               std::to_string(row) + " ";
      EXPECT_EQ(record().starting(head), std::vector<std::string>{head + (instead.empty() ? number : "string " + instead)});
    };
    expectCell(1005, 1, 3, c.x, "double 0.11 text=0.110");  // BEAMO
    expectCell(1005, 2, 3, c.x, "double 0.22 text=0.220");
    expectCell(1005, 3, 3, c.y, "double 0.33 text=0.330");
    expectCell(1005, 4, 3, c.y, "double 0.44 text=0.440");
    expectCell(1017, 1, 2, c.x, "double 3.5 text=3.500");  // EMITO
    expectCell(1017, 2, 2, c.y, c.emitY);
    expectCell(1017, 2, 1, "", "double 4.5 text=4.500");  // EMITI stays a number
  }
}

TEST_F(Exchange, BeamOIntoASlotTakesTheTracesEnd) {
  startX("spin 1011 14\nbutton 1038\nbutton 2\n");
  x();
  EXPECT_EQ(hold(14), four(D().BEAMO));
  EXPECT_EQ(D().BEAMCS(3, 14), 3.5);
  EXPECT_EQ(D().XXI(14), 6.0);  // the current at the end, not the input current
  EXPECT_EQ(D().WS(14), 2.75);
  EXPECT_EQ(D().sigs(14)(4, 4), 40.0);
}

// A read clears what the trace of the line read before left, its end energy
// and current with the end beam: O then puts nothing of that line into the
// slot, which stays free.
TEST_F(Exchange, AfterAReadBeamOIntoASlotTakesNothingOfTheLineReadBefore) {
  startX("spin 1011 14\nbutton 1038\nbutton 2\n");
  CLEARFORREAD(D());
  x();
  EXPECT_EQ(hold(14), (std::vector<double>{0.0, 0.0, 0.0, 0.0}));
  EXPECT_EQ(D().WS(14), 0.0);
  EXPECT_EQ(D().XXI(14), 0.0);
  EXPECT_EQ(D().sigs(14), Mat5{});
}

// After a trace that stopped short its end beam was not reached: O and F
// (which take the trace's SIG and WW) store nothing and say so; I still does.
TEST_F(Exchange, TheEndOfATraceThatStoppedShortGoesIntoNoSlot) {
  startX("spin 1011 6\nbutton 1038\nbutton 1036\nbutton 1035\nbutton 1\n");
  D().STOPNEL = 4;
  x();
  EXPECT_EQ(hold(6), four(D().BEAMI));
  EXPECT_EQ(D().WS(6), 2.5);
  EXPECT_EQ(D().XXI(6), 7.5);
  const std::vector<std::string> t = texts();
  EXPECT_EQ(std::count(t.begin(), t.end(), " The last trace stopped after element 4: its end values were not reached."), 2);
  D().STOPNEL = 0;
  start("spin 1011 6\nbutton 1038\nbutton 1\n");
  x();
  EXPECT_EQ(hold(6), four(D().BEAMO));
}

// The grids show BEAMO and EMITO as the end of the last trace: after one that
// stopped short they read not reached, not the zeros the stop leaves.
TEST_F(Exchange, TheGridsShowNoEndBeamOfATraceThatStoppedShort) {
  for (const int stop : {0, 4}) {
    SCOPED_TRACE(stop);
    startX("button 1\n");
    D().STOPNEL = stop;
    D().EMITO = {{3.5, 1.25}};
    x();
    for (int c = 1; c <= 4; ++c) {
      const std::string cell = "dialog 111 putcell 1005 " + std::to_string(c) + " 3 ";
      EXPECT_EQ(record().contains(cell + "string not reached"), stop != 0) << c;
    }
    EXPECT_EQ(record().contains("dialog 111 putcell 1005 2 3 double 0.22 text=0.220"), stop == 0);
    EXPECT_EQ(record().contains("dialog 111 putcell 1017 1 2 double 3.5 text=3.500"), stop == 0);
    EXPECT_EQ(record().contains("dialog 111 putcell 1017 2 2 string not reached"), stop != 0);
    EXPECT_TRUE(record().contains("dialog 111 putcell 1005 2 1 double 0.3141592653589793 text=0.314"));  // BEAMI
    EXPECT_TRUE(record().contains("dialog 111 putcell 1017 1 1 double 9 text=9.000"));                    // EMITI
  }
}

TEST_F(Exchange, BeamIIntoASlotStoresTheSigmaMatrixTheNextTraceStartsFrom) {
  struct Case {
    int IBS;
    const char* what;
  };
  for (const Case c : {Case{0, "from BEAMI, EMITI and DPOP"}, Case{5, "SIGI as it stands"}, Case{20, "slot 20's"}}) {
    SCOPED_TRACE(c.what);
    startX("spin 1011 4\nbutton 1035\nbutton 1\n");
    D().IBS = c.IBS;
    D().DPOP = 1.5;
    D().SIGI(1, 1) = 99.0;  // stale
    D().sigs(20)(1, 1) = 77.0;
    x();
    const Mat5& s = D().sigs(4);
    if (c.IBS == 0) {
      // beta eps, -alpha eps and gamma eps per plane, DPOP^2.
      const double ax = 1.23456789, bx = 0.3141592653589793, ay = -0.75, by = 2.718281828459045;
      EXPECT_NEAR(s(1, 1), bx * 9.0, 1e-14);
      EXPECT_NEAR(s(1, 2), -ax * 9.0, 1e-14);
      EXPECT_NEAR(s(2, 2), (1 + ax * ax) / bx * 9.0, 1e-12);
      EXPECT_NEAR(s(3, 4), -ay * 4.5, 1e-14);
      EXPECT_NEAR(s(4, 4), (1 + ay * ay) / by * 4.5, 1e-13);
      EXPECT_EQ(s(5, 5), 2.25);
      EXPECT_EQ(s(1, 3), 0.0);
      EXPECT_EQ(D().SIGI(1, 1), 99.0);  // the record's own SIGI is left alone
    } else {
      EXPECT_EQ(s(1, 1), c.IBS == 5 ? 99.0 : 77.0);
    }
  }
}

TEST_F(Exchange, OkWritesBackOnlyEditedCellsAndAnEditSurvivesATransferIntoAnotherRow) {
  startX("cell 1029 3 2 7.5\ncell 1029 4 7 second try\nkey G\nexpose\nspin 1011 6\nbutton 1035\nbutton 1\n");
  D().HOLD(1, 3) = 0.1234567;
  D().HOLD(2, 3) = 4.0;
  D().CMTHLD(4) = "first";
  x();
  EXPECT_EQ(D().HOLD(2, 3), 7.5);
  EXPECT_EQ(D().HOLD(1, 3), 0.1234567);  // shown as 0.123, never read back
  EXPECT_EQ(D().CMTHLD(4), "second try");
  EXPECT_EQ(hold(6), four(D().BEAMI));
  // After the transfer row 6 is put again; the edited cells are not.
  const auto puts = record().starting("dialog 111 putcell 1029 2 3 ");
  EXPECT_EQ(puts.size(), 1u);
  EXPECT_EQ(record().starting("dialog 111 putcell 1029 1 6 ").size(), 2u);
  EXPECT_EQ(record().starting("dialog 111 putcell 1029 7 4 ").size(), 1u);
}

TEST_F(Exchange, ATransferIntoAnEditedRowShowsItsNewValues) {
  startX("cell 1029 2 1 5.5\nspin 1011 2\nbutton 1035\nbutton 1\n");
  x();
  EXPECT_EQ(D().HOLD(1, 2), D().BEAMI(1));  // the transfer, not the edit
}

TEST_F(Exchange, ATransferOutOfASlotCopiesTheRowAsTheGridShowsIt) {
  startX("cell 1029 4 1 0.5\ncell 1029 4 4 12.25\nspin 1011 4\nbutton 1039\nbutton 1037\nbutton 1034\n");
  D().HOLD(1, 4) = 3.0;
  D().HOLD(2, 4) = 0.875;
  D().HOLD(3, 4) = -1.0;
  D().HOLD(4, 4) = 2.0;
  x();
  const std::vector<double> shown{0.5, 0.875, -1.0, 12.25};
  EXPECT_EQ(four(D().BEAMF), shown);
  EXPECT_EQ(four(D().BEAMI), shown);
  EXPECT_EQ(hold(4), (std::vector<double>{3.0, 0.875, -1.0, 2.0}));  // cancelled: the edits are not stored
}

// A plane whose stored block has no positive determinant has no emittance:
// EMITI of that plane becomes 0 (not the 9 or 4.5 typed for the beam
// before), the other plane takes the root of its determinant.
TEST_F(Exchange, ASlotWithoutAnEllipseInOnePlaneGivesThatPlaneNoEmittance) {
  struct Case {
    const char* what;
    double x[3], y[3];  // s11, s22, s12 and s33, s44, s34
    double ex, ey;
  };
  const Case cases[] = {
      {"x determinant 0", {4.0, 1.0, 2.0}, {9.0, 4.0, -1.0}, 0.0, std::sqrt(35.0)},  // 4 - 4; 36 - 1
      {"y determinant negative", {2.0, 3.0, 1.0}, {9.0, 4.0, -7.0}, std::sqrt(5.0), 0.0},  // 6 - 1; 36 - 49
      {"no sigma matrix, Twiss values typed", {0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}, 0.0, 0.0},
      // Finite blocks whose products leave the range of a double: the
      // emittance is still the root of the determinant, 1e300 = sqrt(1e300
      // 1e300) and 6e200 = sqrt(4e200 9e200 - 0), not Infinity; 2e-200 =
      // sqrt(4e-200 1e-200) and 5e-170 = sqrt(5e-170 6e-170 - 1e-170^2 ...)
      // by hand, not 0 (no emittance).
      {"x products overflow", {1e300, 1e300, 0.0}, {4e200, 9e200, 0.0}, 1e300, 6e200},
      {"y products underflow", {4e-200, 1e-200, 0.0}, {5e-170, 6e-170, -1e-170}, 2e-200, std::sqrt(29.0) * 1e-170},
      {"unequal scales", {1e-299, 1e301, 0.0}, {1e300, 1e300, 1e300}, 10.0, 0.0},  // 1e-299 1e301 = 100; 1 - 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    startX("cell 1029 9 2 1.5\nspin 1011 9\nbutton 1037\nbutton 1\n");
    Mat5& s = D().sigs(9);
    s(1, 1) = c.x[0];
    s(2, 2) = c.x[1];
    s(1, 2) = s(2, 1) = c.x[2];
    s(3, 3) = c.y[0];
    s(4, 4) = c.y[1];
    s(3, 4) = s(4, 3) = c.y[2];
    x();
    // Relative to the emittance wanted: the cases span 600 decades.
    EXPECT_NEAR(D().EMITI(1), c.ex, 1e-14 * c.ex);
    EXPECT_NEAR(D().EMITI(2), c.ey, 1e-14 * c.ey);
    EXPECT_EQ(D().SIGI(1, 2), c.x[2]);
    EXPECT_EQ(D().BEAMI(2), 1.5);
  }
}

TEST_F(Exchange, EventsOtherThanButtonsAreTakenWithoutEffect) {
  startX("close 0\nmenu 40017\nkey G\nmouse 10 10\nbutton 1034\n");
  P().C.CLOSEREQUESTWARNING = true;
  x();
  EXPECT_TRUE(record().starting("box ").empty());  // no close warning
  EXPECT_FALSE(run->k.dialogs.visible(111));
  EXPECT_EQ(record().starting("dialog 111 putcell 1029 1 1 ").size(), 1u);  // filled once
}

// ---- R ----

class RMatrix : public CommandRun {
 protected:
  void startR(const std::string& script) {
    start(script);
    for (int i = 1; i <= 5; ++i)
      for (int j = 1; j <= 5; ++j) {
        D().RM(i, j) = i == j ? 1.0 + 0.125 * i : 0.01 * i - 0.02 * j;
        D().SIG(i, j) = i == j ? 2.0 * i : 0.0;
      }
    D().RRRI = Mat5::identity();
    D().XIRUN = 3.5;
    D().XI = 8.0;
    D().WW = 1.25;
    D().TRACED = true;  // RM and SIG as the latest trace left them
  }
  void fillSlot(int k, double diagonal) {
    D().hrm(k) = Mat5::identity();
    for (int i = 1; i <= 5; ++i) D().hrm(k)(i, i) = diagonal;
    D().sigs(k)(1, 1) = 4.0;
  }
  void r() { command('R'); }
  // Every cell of RM's grid, each time it was put, reads `text`.
  void expectRMCellsRead(const std::string& text) {
    for (int i = 1; i <= 5; ++i)
      for (int j = 1; j <= 5; ++j) {
        const std::string cell = "dialog 107 putcell 1028 " + std::to_string(j) + " " + std::to_string(i) + " ";
        EXPECT_FALSE(record().starting(cell).empty());
        for (const std::string& put : record().starting(cell)) EXPECT_EQ(put, cell + "string " + text);
      }
  }
  const std::string normalTitle = "View RM matrix and Intial RM matrix = IM";
};

TEST_F(RMatrix, ResetThenOkLeavesTheIdentityAndTheUncheckedBoxKeepsIBS) {
  startR("button 1022\nbutton 1019\nbutton 1027\n");
  D().IBS = 5;
  r();
  EXPECT_EQ(D().RRRI, Mat5::identity());
  EXPECT_EQ(D().IBS, 5);
  EXPECT_TRUE(record().contains("dialog 107 putcheck 1040 0"));
  EXPECT_FALSE(run->k.dialogs.visible(107));
}

TEST_F(RMatrix, ATracesResultStoredInASlotStartsTheNextTrace) {
  startR("spin 1011 20\ncheck 1040 1\nbutton 1025\nbutton 1026\nbutton 1027\n");
  r();
  EXPECT_EQ(D().IBS, 20);
  EXPECT_EQ(D().RRRI, D().RM);
  EXPECT_EQ(D().hrm(20), D().RM);
  EXPECT_EQ(D().sigs(20), D().SIG);
  EXPECT_EQ(D().XXI(20), 3.5);  // the current at the trace's end
  EXPECT_EQ(D().WS(20), 1.25);
  // The next trace starts from the slot.
  P().steps.FOLLOW(P(), 0);
  EXPECT_EQ(D().W, 1.25);
  EXPECT_EQ(D().XI, 3.5);
  EXPECT_EQ(D().SIGI(3, 3), 6.0);
}

TEST_F(RMatrix, AStartingSlotFromAFileSurvivesALookAndTheLastSlotIsShownOtherwise) {
  struct Case {
    int IBS;
    const char* opens;  // the slot shown
    const char* box;
  };
  for (const Case c : {Case{20, "20", "1"}, Case{5, "17", "0"}, Case{0, "17", "0"}}) {
    SCOPED_TRACE(c.IBS);
    startR("button 1027\n");
    fillSlot(20, 2.0);
    P().RMSCREEN.IHOLDNUM = 17;
    D().IBS = c.IBS;
    r();
    EXPECT_EQ(D().IBS, c.IBS);
    EXPECT_TRUE(record().contains(std::string("dialog 107 putint 1011 ") + c.opens));
    EXPECT_TRUE(record().contains(std::string("dialog 107 putcheck 1040 ") + c.box));
  }
  // The close box acts as OK.
  startR("button 2\n");
  fillSlot(31, 1.5);
  D().IBS = 31;
  r();
  EXPECT_EQ(D().IBS, 31);
}

TEST_F(RMatrix, UncheckingTheBoxSetsIBSToZero) {
  for (const char* end : {"button 1027\n", "button 2\n", "button 1026\nbutton 1027\n"}) {
    SCOPED_TRACE(end);
    startR(std::string("check 1040 0\n") + end);
    fillSlot(20, 2.0);
    D().IBS = 20;
    r();
    EXPECT_EQ(D().IBS, 0);
  }
}

TEST_F(RMatrix, AnEmptySlotIsNoStartingBeam) {
  startR("spin 1011 22\ncheck 1040 1\nbutton 1026\nbutton 1027\nbutton 1019\nbutton 2\n");
  D().hrm(22)(5, 5) = 1.0;  // the fifth diagonal element alone makes no matrix
  D().IBS = 5;
  D().RRRI(1, 2) = 0.5;
  r();
  EXPECT_EQ(D().IBS, 5);
  EXPECT_EQ(D().RRRI, Mat5::identity());  // only Reset acted
  EXPECT_EQ(titles(107), (std::vector<std::string>{normalTitle, "Hold matrix # 22 is empty: IBS stays 5.",
                                                    "Hold matrix # 22 is empty: IBS stays 5.", normalTitle}));
  EXPECT_FALSE(run->k.dialogs.visible(107));
}

// With the box clear too, an empty slot's zeros never become the initial
// matrix (every later RM would be zero): the transfer is refused with the
// title, RRRI and IBS stay. A slot that holds a matrix is copied, IBS kept.
TEST_F(RMatrix, AnEmptySlotIsNoInitialMatrixWithTheBoxClear) {
  struct Case {
    const char* what;
    const char* script;
    int IBS;           // before
    bool empty;        // slot 21
    const char* RRRI;  // afterwards: "kept", "slot 21" or "identity"
    int IBSafter;
    std::vector<std::string> titles;
  };
  const std::string refused0 = "Hold matrix # 21 is empty: IBS stays 0.";
  const Case cases[] = {
      {"the box clear", "spin 1011 21\nbutton 1026\nbutton 1027\n", 0, true, "kept", 0, {normalTitle, refused0}},
      {"the box cleared by the user", "check 1040 0\nspin 1011 21\nbutton 1026\nbutton 1027\n", 20, true, "kept", 0,
       {normalTitle, "Hold matrix # 21 is empty: IBS stays 20."}},
      {"then Reset", "spin 1011 21\nbutton 1026\nbutton 1019\nbutton 1027\n", 0, true, "identity", 0,
       {normalTitle, refused0, normalTitle}},
      {"a slot with a matrix", "spin 1011 21\nbutton 1026\nbutton 1027\n", 5, false, "slot 21", 5, {normalTitle}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    startR(c.script);
    fillSlot(20, 2.0);
    if (!c.empty) fillSlot(21, -0.75);
    D().IBS = c.IBS;
    D().RRRI(1, 2) = 0.5;
    const std::string after = c.RRRI;
    const Mat5 want = after == "kept" ? D().RRRI : after == "slot 21" ? D().hrm(21) : Mat5::identity();
    r();
    EXPECT_EQ(D().RRRI, want);
    EXPECT_EQ(D().IBS, c.IBSafter);
    EXPECT_EQ(titles(107), c.titles);
    EXPECT_TRUE(texts().empty());
  }
}

TEST_F(RMatrix, TheSpinShowsItsSlotAndTheCommentIsStoredByItsButtonOrOk) {
  startR("spin 1011 16\ntext 1041 sixteen\nbutton 1019\nbutton 1018\nspin 1011 30\ntext 1041 thirty\nbutton 1027\n");
  fillSlot(16, 3.25);
  D().CMTHLD(30) = "old";
  r();
  EXPECT_EQ(D().CMTHLD(16), "sixteen");
  EXPECT_EQ(D().CMTHLD(30), "thirty");
  EXPECT_EQ(P().RMSCREEN.IHOLDNUM, 30);
  EXPECT_TRUE(record().contains("dialog 107 putcell 1017 3 3 double 3.25 text=3.250"));
  // The comment is put when a slot is shown and when 1018 stored it, not after Reset.
  EXPECT_EQ(record().starting("dialog 107 put 1041 ").size(), 4u);
  EXPECT_TRUE(record().contains("dialog 107 put 1041 old"));
}

// After a trace that stopped short R opens, but the trace's RM was not
// reached: its cells say so, and neither transfer of it (to the initial
// matrix, into a slot with the beam at the trace's end) is made; each says
// why. RRRI, the slots, the box and the comment work as after any trace.
TEST_F(RMatrix, AfterATraceThatStoppedShortRMIsNotShownNorPassedOn) {
  const std::string line = " The last trace stopped after element 4: its end values were not reached.";
  struct Case {
    const char* script;
    bool kept;  // RRRI as it was
  };
  for (const Case c : {Case{"button 1022\nbutton 1027\n", true}, Case{"button 1019\nbutton 1027\n", false}}) {
    SCOPED_TRACE(c.script);
    startR(c.script);
    D().STOPNEL = 4;
    D().RRRI(1, 2) = 0.5;
    const Mat5 before = D().RRRI;
    r();
    expectRMCellsRead("not reached");
    if (c.kept) {
      EXPECT_EQ(D().RRRI, before);
      EXPECT_EQ(record().starting("text "), std::vector<std::string>{"text 1000 2000 " + line});
    } else {
      EXPECT_EQ(D().RRRI, Mat5::identity());
      EXPECT_TRUE(texts().empty());
    }
    EXPECT_FALSE(run->k.dialogs.visible(107));
  }

  // Into slot 20: refused; the slot's matrix, beam, current and energy stay.
  // Its matrix then starts the next trace, box and comment as the user set them.
  startR("spin 1011 20\nbutton 1025\ncheck 1040 1\nbutton 1026\ntext 1041 kept for later\nbutton 1027\n");
  D().STOPNEL = 4;
  fillSlot(20, 2.0);
  D().XXI(20) = 1.5;
  D().WS(20) = 0.5;
  r();
  EXPECT_EQ(D().hrm(20)(1, 1), 2.0);
  EXPECT_EQ(D().hrm(20)(1, 2), 0.0);
  EXPECT_EQ(D().sigs(20)(1, 1), 4.0);
  EXPECT_EQ(D().sigs(20)(2, 2), 0.0);
  EXPECT_EQ(D().XXI(20), 1.5);
  EXPECT_EQ(D().WS(20), 0.5);
  EXPECT_EQ(D().RRRI, D().hrm(20));
  EXPECT_EQ(D().IBS, 20);
  EXPECT_EQ(D().CMTHLD(20), "kept for later");
  EXPECT_EQ(texts(), std::vector<std::string>{line});
}

// Before any trace since the read there is no RM (it holds the zeros the
// read left): its cells say so, and neither transfer of it is made, each
// saying why, so that no later trace starts its RM from zeros. The initial
// matrix, the slots, the box and the comment work as after a trace: a
// slot's matrix still becomes RRRI.
TEST_F(RMatrix, BeforeAnyTraceThereIsNoRMToShowOrPassOn) {
  startR("spin 1011 20\nbutton 1022\nbutton 1025\ncheck 1040 1\nbutton 1026\ntext 1041 kept\nbutton 1027\n");
  CLEARFORREAD(D());
  fillSlot(20, 2.0);
  D().XXI(20) = 1.5;
  D().WS(20) = 0.5;
  r();
  expectRMCellsRead("no trace");
  EXPECT_EQ(texts(), (std::vector<std::string>{"Run a trace first", "Run a trace first"}));
  EXPECT_EQ(D().hrm(20)(1, 1), 2.0);  // not the zeros of RM
  EXPECT_EQ(D().sigs(20)(1, 1), 4.0);
  EXPECT_EQ(D().XXI(20), 1.5);
  EXPECT_EQ(D().WS(20), 0.5);
  EXPECT_EQ(D().RRRI, D().hrm(20));
  EXPECT_EQ(D().IBS, 20);
  EXPECT_EQ(D().CMTHLD(20), "kept");

  // Reset and OK alone write no line.
  startR("button 1019\nbutton 1027\n");
  D().TRACED = false;
  D().RRRI(1, 2) = 0.5;
  r();
  EXPECT_EQ(D().RRRI, Mat5::identity());
  EXPECT_TRUE(texts().empty());

  // After a trace its RM is shown and passed on.
  startR("button 1022\nbutton 1027\n");
  r();
  EXPECT_EQ(D().RRRI, D().RM);
  EXPECT_TRUE(record().contains("dialog 107 putcell 1028 1 1 double 1.125 text=1.125"));
  EXPECT_TRUE(texts().empty());
}

TEST_F(RMatrix, MatricesAreShownAtFullPrecision) {
  startR("button 1027\n");
  D().RRRI(2, 1) = 0.123456789;
  r();
  EXPECT_TRUE(record().contains("dialog 107 putcell 1029 1 2 double 0.123456789 text=0.123"));
  EXPECT_TRUE(record().contains("dialog 107 putcell 1028 5 5 double 1.625 text=1.625"));
}

}  // namespace
}  // namespace zv
