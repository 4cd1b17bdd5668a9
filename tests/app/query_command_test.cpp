// The element query of key ? and Help/MinHelp: an element shown with the
// parameters its type reads and edited in place, the help for a type, a
// query opened from inside a running command that only shows, close
// requests passed on, and a loop that waits for its events.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "app/winchecker.h"
#include "screens/query.h"
#include "tests/app/input_fixture.h"

namespace zv {
namespace {

constexpr int Q = IDD_DIALOG04;
constexpr int GRID = IDF_GRID1;

class Query : public testing::CommandRun {
 protected:
  // The query of key ? on `script`, over `elements` drifts with A(i, k) = 10 k + i.
  void ask(const std::string& script, int elements = 10) {
    start(script, 12, elements);
    prepare();
    command('?');
  }
  virtual void prepare() {}
  kit::Dialogs& dlg() {
    P().kit.dialogs->select(Q);
    return *P().kit.dialogs;
  }
  std::string cell(int column, int row) { return dlg().getCellString(GRID, column, row); }
  // Rows from `row` to 5 are blank in every column, their value cells locked.
  void expectBlankFrom(int row) {
    for (int r = row; r <= 5; ++r) {
      for (int c = 1; c <= 4; ++c) EXPECT_EQ(cell(c, r), "") << "row " << r << " column " << c;
      EXPECT_EQ(lastCellState(r), "off") << "row " << r;
    }
  }
  // The state the value cell of a row was given last.
  std::string lastCellState(int row) {
    const auto l = record().starting("dialog 105 cellstate 1005 2 " + std::to_string(row) + " ");
    return l.empty() ? "" : l.back().substr(l.back().rfind(' ') + 1);
  }
};

TEST_F(Query, ElementZeroOfTheFirstQueryShowsTheHelpOfTheDrift) {
  ask("button 1\n", 3);
  EXPECT_TRUE(record().contains("dialog 105 title Query Command and Mini Help"));
  EXPECT_TRUE(record().contains(std::string("dialog 105 put 1004 ") + QUERY_PROMPT));
  EXPECT_EQ(dlg().getString(IDF_STRING5), "DRFT - Drift");
  EXPECT_EQ(cell(1, 1), "1");
  EXPECT_EQ(cell(2, 1), "0");
  EXPECT_EQ(cell(3, 1), "[mm]");
  EXPECT_EQ(cell(4, 1), "A(1,n): L, Length");
  EXPECT_EQ(lastCellState(1), "off");  // help: nothing to edit
  expectBlankFrom(2);
  EXPECT_FALSE(run->k.dialogs.visible(Q));
}

TEST_F(Query, ANewLengthTypedForElementTwoReachesItsParameter) {
  ask("spin 1011 2\ncell 1005 1 2 123.5\nbutton 1\n", 3);
  EXPECT_TRUE(record().contains("dialog 105 put 1014 DRFT - Drift"));
  EXPECT_TRUE(record().contains("dialog 105 putcell 1005 2 1 double 21 text=21"));
  EXPECT_EQ(D().A(1, 2), 123.5);
  EXPECT_EQ(D().A(1, 3), 31.0);
  EXPECT_EQ(D().A(2, 2), 22.0);  // a parameter the drift does not read is not in the grid
}

TEST_F(Query, ATypedTextReachesTheParameterBitForBit) {
  ask("spin 1011 2\ncell 1005 1 2 0.30000000000000004\nbutton 1\n", 3);
  const double want = 0.1 + 0.2;  // the double whose shortest text that is
  EXPECT_EQ(std::bit_cast<std::uint64_t>(D().A(1, 2)), std::bit_cast<std::uint64_t>(want));
  EXPECT_NE(D().A(1, 2), 0.3);
}

TEST_F(Query, SwitchingToElementThreeRewritesTheRows) {
  ask("spin 1011 2\nspin 1011 3\ncell 1005 1 2 7.25\nbutton 1\n", 3);
  EXPECT_EQ(cell(2, 1), "7.25");
  EXPECT_EQ(D().A(1, 3), 7.25);
  EXPECT_EQ(D().A(1, 2), 21.0);  // the element shown before keeps its length
  EXPECT_EQ(record().starting("dialog 105 putcell 1005 2 1 double 31 ").size(), 1u);
}

TEST_F(Query, ANewTypeMakesTheElementAQuadrupoleKeepingItsParameters) {
  ask("spin 1011 2\nspin 1012 3\ncell 1005 2 2 40\nbutton 1\n", 3);
  EXPECT_EQ(D().NT(2), NT_QUAD);
  EXPECT_EQ(D().A(1, 2), 21.0);
  EXPECT_EQ(D().A(2, 2), 40.0);  // the quadrupole's length, edited in its own row
  EXPECT_EQ(D().A(3, 2), 23.0);
  EXPECT_EQ(dlg().getString(IDF_STRING5), "QUAD - Quadrupole");
  EXPECT_EQ(cell(4, 1), "A(1,n): B', Magnetic-field gradient (positive focuses in x)");
  EXPECT_EQ(lastCellState(2), "on");
  expectBlankFrom(3);
}

TEST_F(Query, AnElementOutsideTheLineShowsTheEdgeHelpWithItsFiveRows) {
  ask("spin 1011 99\nspin 1012 9\ncell 1005 1 2 5\nbutton 1\n", 3);
  EXPECT_EQ(dlg().getString(IDF_STRING5), "EDGE - Edge angle on bending magnet");
  for (int r = 1; r <= 5; ++r) {
    EXPECT_EQ(cell(1, r), std::to_string(r));
    EXPECT_EQ(cell(2, r), "0");
    EXPECT_EQ(lastCellState(r), "off");
  }
  EXPECT_EQ(cell(4, 5), "A(5,n): K2, Fringe-field factor (0 means 2.80)");
  EXPECT_TRUE(record().contains("dialog 105 typedcell 1005 1 2 5 refused"));
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(D().NT(k), NT_DRIFT);
}

TEST_F(Query, TypeSixteenOutsideTheLineShowsItsOwnHelp) {
  ask("spin 1011 99\nspin 1012 5\nspin 1012 16\nbutton 1\n", 3);
  EXPECT_EQ(dlg().getString(IDF_STRING5), "RFQB - RFQ section with ramped focusing");
  EXPECT_EQ(cell(4, 3), "A(3,n): L, Section length");
  EXPECT_EQ(cell(3, 3), "[mm]");
  EXPECT_EQ(cell(4, 5), "A(5,n): Type, Cell type: 1 a cosine-shaped change from B1 to B2, any other value a linear change");
}

TEST_F(Query, TheHelpOfASolenoidBlanksTheRowsBeyondItsCount) {
  ask("spin 1011 99\nspin 1012 9\nspin 1012 5\nbutton 1\n", 3);
  EXPECT_EQ(cell(4, 4), "A(4,n): J, Exit-kick flag (1 = no kick after the body)");
  expectBlankFrom(5);  // the edge's fifth row shown before is gone
}

class QueryOnTypes : public Query {
 protected:
  void prepare() override {
    D().NT(4) = NT_TRIPLET;
    D().NT(5) = NT_RFQB;
  }
};

TEST_F(QueryOnTypes, ATripletThenADriftLeavesRowsTwoToFiveBlank) {
  ask("spin 1011 4\nspin 1011 3\nbutton 1\n");
  EXPECT_TRUE(record().contains("dialog 105 put 1014 TRPL - Quadrupole triplet"));
  EXPECT_TRUE(record().contains("dialog 105 putcell 1005 2 5 double 45 text=45"));
  EXPECT_TRUE(record().contains("dialog 105 putcell 1005 4 5 string A(5,n): L, Effective length of the inner quadrupole"));
  EXPECT_EQ(dlg().getString(IDF_STRING5), "DRFT - Drift");
  EXPECT_EQ(cell(2, 1), "31");
  EXPECT_EQ(lastCellState(1), "on");
  expectBlankFrom(2);
}

TEST_F(QueryOnTypes, ATypeSixteenElementIsShownAndEditedLikeTheOthers) {
  ask("spin 1011 5\ncell 1005 5 2 1\nbutton 1\n");
  EXPECT_EQ(dlg().getInteger(IDF_INTEGER2), 16);
  EXPECT_EQ(dlg().getString(IDF_STRING5), "RFQB - RFQ section with ramped focusing");
  for (int r = 1; r <= 5; ++r) EXPECT_EQ(lastCellState(r), "on");
  EXPECT_EQ(cell(4, 1), "A(1,n): B1, Focusing parameter at the start (focusing constant B1 / lambda^2)");
  EXPECT_EQ(D().A(5, 5), 1.0);
  EXPECT_EQ(D().A(4, 5), 54.0);
}

TEST_F(QueryOnTypes, TheValuesAreWrittenBackAndAnotherQueryContinuesWhereThisOneStopped) {
  ask("spin 1011 4\nbutton 1\nbutton 2\n");
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(D().A(i, 4), 40.0 + i);
  EXPECT_EQ(record().starting("dialog 105 getcell 1005 2 ").size(), 5u);  // read back before the hide
  command('?');  // the spins keep element 4
  EXPECT_EQ(record().starting("dialog 105 put 1014 TRPL").size(), 2u);
  EXPECT_EQ(record().starting("dialog 105 hide").size(), 2u);
}

TEST_F(Query, AnElementOfNoKnownTypeIsShownWithoutRowsAndCanBeGivenOne) {
  start("spin 1011 2\nspin 1012 2\nbutton 1\n", 12, 3);
  D().NT(2) = 21;
  command('?');
  EXPECT_TRUE(record().contains("dialog 105 put 1014 NT=21 is no element type"));
  EXPECT_EQ(D().NT(2), NT_LENS);
  EXPECT_EQ(cell(2, 2), "22");
}

TEST_F(Query, ACloseRequestAnsweredWithCancelLeavesTheQueryUp) {
  start("close 0\nbox 0\nclose 3\nspin 1011 2\ncell 1005 1 2 55\nbutton 1\n", 12, 3);
  P().C.CLOSEREQUESTWARNING = true;
  command('?');
  EXPECT_EQ(record().starting("box ").size(), 1u);  // the window 3 asks nothing
  EXPECT_EQ(D().A(1, 2), 55.0);
  EXPECT_FALSE(record().contains("exit 0"));
}

TEST_F(Query, TheLoopWaitsForEveryEventAndNeverLooks) {
  start("expose\nspin 1011 2\nkey G\nmenu 40017\nother\ncell 1005 1 2 8\nbutton 1\n", 12, 3);
  run->k.events.recordLooks = true;
  command('?');
  const auto& l = record().lines();
  std::size_t shown = 0, hidden = 0;
  for (std::size_t i = 0; i < l.size(); ++i) {
    if (l[i].rfind("dialog 105 show", 0) == 0) shown = i;
    if (l[i] == "dialog 105 hide") hidden = i;
  }
  ASSERT_GT(hidden, shown);
  int waits = 0;
  for (std::size_t i = shown; i < hidden; ++i) {
    EXPECT_NE(l[i].rfind("look", 0), 0u) << l[i];
    waits += l[i] == "wait" ? 1 : 0;
  }
  EXPECT_EQ(waits, 7);  // one per event
  EXPECT_EQ(D().A(1, 2), 8.0);
  EXPECT_EQ(P().WC.LKEY, 0);  // the key and the menu item went to nobody
}

// A query taken from the queue while a command runs (here the text placement
// of key *): it shows, and changes nothing.
TEST_F(Query, AQueryOpenedWhileACommandRunsChangesNothing) {
  start("pending menu 40012\nspin 1011 2\ncell 1005 1 2 300\nspin 1012 3\nspin 1011 3\nbutton 1\n", 12, 3);
  D().NT(3) = NT_QUAD;
  command('*');
  EXPECT_TRUE(record().contains(std::string("dialog 105 put 1004 ") + QUERY_VIEW_PROMPT));
  EXPECT_TRUE(record().contains("dialog 105 typedcell 1005 1 2 300 refused"));
  EXPECT_EQ(D().A(1, 2), 21.0);
  EXPECT_EQ(D().NT(2), NT_DRIFT);
  EXPECT_EQ(record().starting("dialog 105 putint 1012 1").size(), 2u);  // the type spin back to the drift's
  EXPECT_EQ(dlg().getString(IDF_STRING5), "QUAD - Quadrupole");     // element 3 viewed
  EXPECT_EQ(lastCellState(1), "off");
  EXPECT_EQ(lastCellState(2), "off");
  // The command goes on after it: the centroid lines.
  const auto t = texts();
  ASSERT_FALSE(t.empty());
  EXPECT_EQ(t.front(), " BEAM OUTPUT");
}

TEST_F(Query, MinHelpFromTheCommandLoopsWaitEdits) {
  start("menu 40012\nspin 1011 1\ncell 1005 1 2 12.5\nbutton 1\n", 12, 3);
  int key = -1;
  WINCHECK(P(), {.KEY = &key, .WAIT = true});
  EXPECT_EQ(key, 0);
  EXPECT_TRUE(record().contains(std::string("dialog 105 put 1004 ") + QUERY_PROMPT));
  EXPECT_EQ(D().A(1, 1), 12.5);
}

}  // namespace
}  // namespace zv
