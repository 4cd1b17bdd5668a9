// Commands I, A and D on the scripted kit: the typed text read through the
// scratch file, what the values derive, the couplings as text, the values
// no run can use, and the moves of the element table with their refusals.
#include <gtest/gtest.h>

#include <functional>

#include "screens/input.h"
#include "tests/app/input_fixture.h"

namespace zv {
namespace {

using testing::CommandRun;

// The lines a typed text is given with, then OK.
std::string typed(const std::string& text) { return "text 1001 " + text + "\nbutton 1\n"; }

// Fixture with no members of its own: each test scripts the dialog events that command 'I' reads
// and then inspects the data record through D().
class InputText : public CommandRun {};

// Each case seeds the record in `before`, types one namelist text and lets `check` read what the
// reader set or derived from it, so a case shows both the typed value and the values that follow
// it.
TEST_F(InputText, DerivedValuesFollowTheTypedText) {
  struct Case {
    const char* what;
    const char* text;
    int capacity, elements;
    // Runs after start() and before the command, so its values are what the typed text is read
    // over.
    std::function<void(ZELVANE_DATA&)> before;
    std::function<void(const ZELVANE_DATA&)> check;
  };
  // NC follows the type when MT is typed, even over a typed NC: "MT=2, NC=2" still ends with 3 and
  // "MT=5, NC=2" with 4. MT=7 keeps NC, and NC typed alone stands.
  const Case cases[] = {
      {"MT=2 from 5: three conditions", "MT=2", 12, 10, [](ZELVANE_DATA& d) { d.MT = 5; d.NC = 4; },
       [](const ZELVANE_DATA& d) { EXPECT_EQ(d.NC, 3); }},
      {"MT=2, NC=2 from 3: the type's three", "MT=2, NC=2", 12, 10, [](ZELVANE_DATA& d) { d.MT = 3; d.NC = 2; },
       [](const ZELVANE_DATA& d) { EXPECT_EQ(d.NC, 3); }},
      {"MT=5, NC=2 from 1: the type's four", "MT=5, NC=2", 12, 10, [](ZELVANE_DATA& d) { d.MT = 1; d.NC = 4; },
       [](const ZELVANE_DATA& d) { EXPECT_EQ(d.NC, 4); }},
      {"MT=3 from 1: two", "MT=3", 12, 10, [](ZELVANE_DATA& d) { d.MT = 1; d.NC = 4; },
       [](const ZELVANE_DATA& d) { EXPECT_EQ(d.NC, 2); }},
      {"MT=7 keeps NC", "MT=7", 12, 10, [](ZELVANE_DATA& d) { d.MT = 1; d.NC = 3; },
       [](const ZELVANE_DATA& d) { EXPECT_EQ(d.NC, 3); }},
      {"NC=2 alone", "NC=2", 12, 10, [](ZELVANE_DATA& d) { d.MT = 5; d.NC = 4; },
       [](const ZELVANE_DATA& d) { EXPECT_EQ(d.NC, 2); }},
      {"XM=40: both panels", "XM=40", 12, 10, [](ZELVANE_DATA& d) { d.XMI = 7; d.XMF = 9; d.XPMI = 3; },
       [](const ZELVANE_DATA& d) {
         // XM typed sets both panels' XMI and XMF, while XPMI, not typed, keeps its 3.
         EXPECT_EQ(d.XM, 40.0);
         EXPECT_EQ(d.XMI, 40.0);
         EXPECT_EQ(d.XMF, 40.0);
         EXPECT_EQ(d.XPMI, 3.0);
       }},
      {"XMI=10 alone", "XMI=10", 12, 10, [](ZELVANE_DATA& d) { d.XMF = 9; },
       [](const ZELVANE_DATA& d) {
         EXPECT_EQ(d.XMI, 10.0);
         EXPECT_EQ(d.XMF, 9.0);
         EXPECT_EQ(d.XM, 25.0);
       }},
      {"XPM=8: both panels", "XPM=8", 12, 10, [](ZELVANE_DATA&) {},
       [](const ZELVANE_DATA& d) {
         EXPECT_EQ(d.XPMI, 8.0);
         EXPECT_EQ(d.XPMF, 8.0);
       }},
      {"N1=30, N2=10 on 30 elements", "N1=30, N2=10", 40, 30, [](ZELVANE_DATA& d) { d.N2 = 20; },
       [](const ZELVANE_DATA& d) {
         // N1=30, N2=10 on a 30-element line: the element range comes out ascending, NEL1 10 and
         // NEL2 30.
         EXPECT_EQ(d.NEL1, 10);
         EXPECT_EQ(d.NEL2, 30);
       }},
      {"N2=50 on 20 elements", "N2=50", 30, 20, [](ZELVANE_DATA& d) { d.NEL2 = 25; d.NP2 = 15; },
       [](const ZELVANE_DATA& d) {
         // N2 past the 20-element line is cut to 20, and NEL2 with it (25 to 20); NP2, already
         // inside, keeps 15.
         EXPECT_EQ(d.N2, 20);
         EXPECT_EQ(d.NEL2, 20);
         EXPECT_EQ(d.NP2, 15);
       }},
      {"N1=8, N2=3: a backward range", "N1=8, N2=3", 12, 10, [](ZELVANE_DATA&) {},
       [](const ZELVANE_DATA& d) {
         EXPECT_EQ(d.NEL1, 3);  // the second rule, then ascending
         EXPECT_EQ(d.NEL2, 8);
       }},
      {"PE(3)=12 after two pairs", "PE(3)=12", 12, 10,
       [](ZELVANE_DATA& d) {
         d.NPRIN = 2;
         d.IJPRIN(1, 1) = 1; d.IJPRIN(2, 1) = 4; d.IJPRIN(1, 2) = 2; d.IJPRIN(2, 2) = 6;
       },
       [](const ZELVANE_DATA& d) {
         // A PE typed alone for place 3 gets 1 as its partner and raises NPRIN from 2 to 3.
         EXPECT_EQ(d.IJPRIN(1, 3), 1);
         EXPECT_EQ(d.IJPRIN(2, 3), 12);
         EXPECT_EQ(d.NPRIN, 3);
       }},
      {"PE(3)=12, NPRIN=5", "PE(3)=12, NPRIN=5", 12, 10, [](ZELVANE_DATA& d) { d.NPRIN = 2; },
       [](const ZELVANE_DATA& d) { EXPECT_EQ(d.NPRIN, 5); }},
      {"PE(2)=9 with a pair in place 5: the last pair counts", "PE(2)=9", 12, 10,
       [](ZELVANE_DATA& d) {
         // NPRIN becomes the place of the last filled pair, 5 here, not the place just typed (2).
         d.NPRIN = 1;
         d.IJPRIN(1, 5) = 3; d.IJPRIN(2, 5) = 7;
       },
       [](const ZELVANE_DATA& d) { EXPECT_EQ(d.NPRIN, 5); }},
      {"PP(4)=3, PE(4)=6", "PP(4)=3, PE(4)=6", 12, 10, [](ZELVANE_DATA&) {},
       [](const ZELVANE_DATA& d) {
         EXPECT_EQ(d.IJPRIN(1, 4), 3);
         EXPECT_EQ(d.IJPRIN(2, 4), 6);
         EXPECT_EQ(d.NPRIN, 4);
       }},
      {"MPE(2)=7 alone", "MPE(2)=7", 12, 10, [](ZELVANE_DATA&) {},
       [](const ZELVANE_DATA& d) {
         // MPE(2) alone fills MP(1,2) with 1; column 1, not typed, keeps its 0.
         EXPECT_EQ(d.MP(1, 2), 1);
         EXPECT_EQ(d.MP(2, 2), 7);
         EXPECT_EQ(d.MP(2, 1), 0);
       }},
      {"MPP(1)=3 alone", "MPP(1)=3", 12, 10, [](ZELVANE_DATA& d) { d.MP(2, 1) = 6; },
       [](const ZELVANE_DATA& d) {
         // MPP(1) alone leaves the paired MP(2,1) at the 6 it held.
         EXPECT_EQ(d.MP(1, 1), 3);
         EXPECT_EQ(d.MP(2, 1), 6);
       }},
      {"NP1=9, NP2=2 swapped", "NP1=9, NP2=2", 12, 10, [](ZELVANE_DATA&) {},
       [](const ZELVANE_DATA& d) {
         // NP1 and NP2 typed backwards are stored ascending.
         EXPECT_EQ(d.NP1, 2);
         EXPECT_EQ(d.NP2, 9);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The capacity and the number of elements are passed to start() so that range clipping has a
    // line to clip against.
    start(typed(c.text), c.capacity, c.elements);
    c.before(D());
    command('I');
    c.check(D());
    // A title list with only "Enter Input" means no read error or put-back occurred, and the
    // dialog must be closed afterwards.
    EXPECT_EQ(titles(101), std::vector<std::string>{"Enter Input"});
    EXPECT_FALSE(run->k.dialogs.visible(101));
  }
}

TEST_F(InputText, TheTypedTextReachesTheReaderThroughTheScratchFileAlone) {
  start(typed("N1=2, N2=30,\\nXM=40\\nXPM=8") + typed("N1=3"));
  command('I');
  EXPECT_EQ(D().N1, 2);
  EXPECT_EQ(D().XPM, 8.0);
  command('I');
  EXPECT_EQ(D().N1, 3);
  // Nothing of the first, longer text stays.
  EXPECT_EQ(P().SF.SCRATCH.readBack(), "&DATA \nN1=3\n&\n");
  EXPECT_TRUE(record().contains("dialog 101 put 1004 Enter new values for input parameters. When done, Press OK. "));
}

// "N1=1 2" gives N1 two entries: the first is stored before the error, the title becomes the error
// summary and the text is put back for editing. The dialog is shown a second time after one
// message box, then cancelled with button 2.
TEST_F(InputText, AReadErrorBringsTheTextBackTitledWithItsSummary) {
  start("text 1001 N1=1 2\nbutton 1\nbox 1\nbutton 2\n");
  D().N1 = 4;
  command('I');
  EXPECT_EQ(D().N1, 1);  // stored before the error
  EXPECT_EQ(titles(101), (std::vector<std::string>{"Enter Input", "Too many entries for N1"}));
  EXPECT_TRUE(record().contains("dialog 101 put 1001 N1=1 2"));
  EXPECT_EQ(record().starting("box ").size(), 1u);
  EXPECT_EQ(record().starting("dialog 101 show").size(), 2u);
}

// The first command is ended by F5 and takes N2=4. The second is cancelled, so its N2=6 is
// dropped.
TEST_F(InputText, F5IsOkAndCancelChangesNothing) {
  start("text 1001 N2=4\nkey F5\ntext 1001 N2=6\nbutton 2\n");
  command('I');
  EXPECT_EQ(D().N2, 4);
  command('I');
  EXPECT_EQ(D().N2, 4);
}

// nt(1)=0 empties the line, so the dialog returns with the reader's message in the text field and
// its title unchanged. The second typed text then makes element 1 a drift.
TEST_F(InputText, AnEmptyLineBringsTheDialogBackWithItsMessage) {
  start(typed("nt(1)=0") + typed("nt(1)=1"));
  command('I');
  EXPECT_TRUE(record().contains("dialog 101 put 1001  The first element must defined\\n Current Value of nt(    1)=    0"));
  EXPECT_EQ(titles(101), std::vector<std::string>{"Enter Input"});
  EXPECT_EQ(D().NT(1), NT_DRIFT);
}

// Each bad value is put back and the dialog reopens with a title naming it; button 2 then cancels.
TEST_F(InputText, ValuesNoRunCanUseArePutBackAndTheDialogSaysSo) {
  struct Case {
    const char* text;
    const char* title;
  };
  const Case cases[] = {
      {"FREQ=0", "FREQ must be above 0; the old value is kept."},
      {"FREQ=-425", "FREQ must be above 0; the old value is kept."},
      {"W=0", "W must be above 0; the old value is kept."},
      {"ER=-938", "ER must be above 0; the old value is kept."},
      {"Q=0", "Q must not be 0; the old value is kept."},
      {"Q=0, W=-1, FREQ=0", "FREQ must be above 0; the old value is kept."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    start(typed(c.text) + "button 2\n");
    D().W = 2.0;
    D().FREQ = 350.0;
    command('I');
    EXPECT_EQ(D().FREQ, 350.0);
    EXPECT_EQ(D().W, 2.0);
    EXPECT_EQ(D().ER, 938.271998);
    EXPECT_EQ(D().Q, 1.0);
    // WAVEL is still worked from the kept FREQ: 1000 · 299.792458 / 350 ≈ 856.55.
    EXPECT_NEAR(D().WAVEL, 1000.0 * 299.792458 / 350.0, 1e-9);
    EXPECT_EQ(titles(101), (std::vector<std::string>{"Enter Input", c.title}));
    EXPECT_TRUE(record().contains(std::string("dialog 101 put 1001 ") + c.text));
  }
  // Q is refused only at 0, so -1 is taken. The FREQ beside it is also taken, giving WAVEL = 1000
  // · 299.792458 / 200 ≈ 1498.96.
  start(typed("Q=-1, FREQ=200"));  // a negative charge is a charge
  command('I');
  EXPECT_EQ(D().Q, -1.0);
  EXPECT_NEAR(D().WAVEL, 1000.0 * 299.792458 / 200.0, 1e-9);
}

// A beta of 0 or less, or a negative emittance, describes no beam: each is
// put back, the rest of the text taken; an emittance of 0 (a plane without
// emittance) and a small positive beta are taken.
TEST_F(InputText, ABetaNotAbove0OrANegativeEmittanceIsPutBack) {
  struct Case {
    const char* text;
    const char* title;  // nullptr: taken
    Vec1<double, 4> BEAMI;
    Vec1<double, 2> EMITI;
  };
  const Vec1<double, 4> B0{{0.5, 0.764, -0.2, 0.327}};
  const Vec1<double, 2> E0{{7.0, 9.0}};
  // Only the offending component is put back: in "BEAMI= 0.1 -0.764 0.3 0.4" components 1, 3 and 4
  // are taken and component 2 keeps 0.764.
  const Case cases[] = {
      {"BEAMI= 0.1 -0.764 0.3 0.4", "BEAMI(2) must be above 0; the old value is kept.", {{0.1, 0.764, 0.3, 0.4}}, E0},
      {"BEAMI(4)=0.0", "BEAMI(4) must be above 0; the old value is kept.", B0, E0},
      {"EMITI= -10.0 10.0", "EMITI(1) must not be negative; the old value is kept.", B0, {{7.0, 10.0}}},
      {"EMITI(2)=-1E-9, BEAMI(2)=-1", "BEAMI(2) must be above 0; the old value is kept.", B0, E0},
      {"EMITI= 10.0 0.0", nullptr, B0, {{10.0, 0.0}}},
      {"BEAMI(2)=1E-6", nullptr, {{0.5, 1e-6, -0.2, 0.327}}, E0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    start(typed(c.text) + "button 2\n");
    D().BEAMI = B0;
    D().EMITI = E0;
    command('I');
    EXPECT_EQ(D().BEAMI, c.BEAMI);
    EXPECT_EQ(D().EMITI, c.EMITI);
    std::vector<std::string> want{"Enter Input"};
    if (c.title != nullptr) want.emplace_back(c.title);
    EXPECT_EQ(titles(101), want);
  }
}

// With the scratch file closed nothing is read: N2 keeps the 10 start() left, and the title says
// why.
TEST_F(InputText, AScratchFileThatCannotBeWrittenReadsNothingAndSaysSo) {
  start(typed("N2=4") + "button 2\n");
  P().SF.SCRATCH.close();
  command('I');
  EXPECT_EQ(D().N2, 10);
  EXPECT_EQ(titles(101), (std::vector<std::string>{"Enter Input",
                                                   "The text cannot be written to the scratch file; nothing was read."}));
}

// With the close warning on, a close request opens one box. Answer 0 keeps the dialog waiting, so
// the later text and OK still apply N2=5.
TEST_F(InputText, ACloseRequestGoesToTheCloseWarningAndCancelKeepsWaiting) {
  start("close 0\nbox 0\ntext 1001 N2=5\nbutton 1\n");
  P().C.CLOSEREQUESTWARNING = true;
  command('I');
  EXPECT_EQ(record().starting("box ").size(), 1u);
  EXPECT_EQ(D().N2, 5);
}

class Couplings : public CommandRun {};

// CMVIN parses the text into column 2 of MVC: first subscript, second subscript, sign. Column 3 is
// never touched. A failed parse zeroes the first subscript and the sign but leaves the second at
// 77, and writes its message lines.
TEST_F(Couplings, EachCouplingTextIsParsedIntoItsColumn) {
  struct Case {
    const char* text;
    int d, n, sign;
    std::vector<std::string> lines;
  };
  // "A(4, 3 1)" reads 31, because blanks inside a subscript are passed over. The empty text clears
  // the column without any line.
  const Case cases[] = {
      {"A(1,18)", 1, 18, 1, {}},
      {"-A(2,5)", 2, 5, -1, {}},
      {"a(3,240)", 3, 240, 1, {}},
      {"-a(5, 7)", 5, 7, -1, {}},
      {"A(4, 3 1)", 4, 31, 1, {}},
      {"", 0, 0, 0, {}},
      {"A(6,5)", 0, 77, 0, {"Error in 1st Subscript CMV(2)"}},
      {"A(0,5)", 0, 77, 0, {"Error in 1st Subscript CMV(2)"}},
      {"A(1;5)", 0, 77, 0, {"Error in Subscripts CMV(2)"}},
      {"A(1,123456)", 0, 77, 0, {"Error 2nd Subscript CMV(2)"}},
      {"A(1,)", 0, 77, 0, {"Error 2nd Subscript CMV(2)"}},
      {"A(1,5", 0, 77, 0, {"Error in ')' Input CMV(2)"}},
      {"B(1,5)", 0, 77, 0, {"Error in 'A' Input CMV(2)"}},
      {"A( ,5)", 0, 77, 0, {"No Input in 1st Sub CMV(2)"}},
      {"A(x,5)", 0, 77, 0, {"Error - CMV 1st Subscript Read"}},
      {"A[1,5)", 0, 77, 0, {"Error in '(' Input CMV(2)"}},
      {"A(1,x)", 0, 77, 0, {"Error - CMV 2nd Subscript Read"}},
      {"-A(1,123)xyz", 0, 77, 0, {"Error Reading CMV(2) Input", "Error in 'A' Input CMV(2)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    start("");
    D().MVC(1, 2) = 4;
    D().MVC(2, 2) = 77;
    D().MVC(3, 2) = 1;
    D().MVC(1, 3) = 5;  // the next coupling stays as it is
    CMVIN(P().PC, c.text, 2, D().MVC, D().ICSV);
    EXPECT_EQ(D().MVC(1, 2), c.d);
    EXPECT_EQ(D().MVC(2, 2), c.n);
    EXPECT_EQ(D().MVC(3, 2), c.sign);
    EXPECT_EQ(D().MVC(1, 3), 5);
    EXPECT_EQ(texts(), c.lines);
    // Each message line is written 50 units below the one before, from 2000 down.
    EXPECT_EQ(D().IY, 2000 - 50 * static_cast<int>(c.lines.size()));  // one line below the other
  }
}

// The text of each typed coupling is kept exactly as typed, even when, as for CMV(4), parsing it
// fails with a message.
TEST_F(Couplings, ATypedCouplingIsParsedAndItsTextKeptAsTyped) {
  start(typed("CMV(3)='-A(2,5)', CMV(4)='B(1,5)'"));
  command('I');
  EXPECT_EQ(D().MVC(1, 3), 2);
  EXPECT_EQ(D().MVC(2, 3), 5);
  EXPECT_EQ(D().MVC(3, 3), -1);
  EXPECT_EQ(D().CMV(3), "-A(2,5)");
  EXPECT_EQ(D().CMV(4), "B(1,5)");
  EXPECT_EQ(texts(), std::vector<std::string>{"Error in 'A' Input CMV(4)"});
}

// Typing the coupling again without the minus sign sets its sign back to 1.
TEST_F(Couplings, AnInverseCouplingIsMadeDirectAgainByTypingIt) {
  start(typed("CMV(1)='-A(2,5)'") + typed("CMV(1)='A(2,5)'"));
  command('I');
  EXPECT_EQ(D().MVC(3, 1), -1);
  command('I');
  EXPECT_EQ(D().MVC(1, 1), 2);
  EXPECT_EQ(D().MVC(2, 1), 5);
  EXPECT_EQ(D().MVC(3, 1), 1);
}

// Only couplings that appear in the typed text are parsed. The stored "B(9,9)" would have produced
// an error line had it been parsed.
TEST_F(Couplings, ACouplingClearedByAReadIsRetypedAndOneNotTypedIsLeftAlone) {
  start(typed("CMV(1)='A(1,3)'"));
  D().CMV(1) = "A(1,3)";  // as a file read leaves it: the text kept, the numbers cleared
  D().CMV(2) = "B(9,9)";
  command('I');
  EXPECT_EQ(D().MVC(1, 1), 1);
  EXPECT_EQ(D().MVC(2, 1), 3);
  EXPECT_EQ(D().MVC(3, 1), 1);
  EXPECT_EQ(D().CMV(2), "B(9,9)");
  EXPECT_TRUE(texts().empty());  // CMV(2) was not typed: not parsed
}

// Fixture for commands D and A, which first ask dialog 116 for a count (1045) and a starting
// element number (1048).
class ElementTable : public CommandRun {
 protected:
  // The numbers dialog 116 is given, then OK.
  static std::string numbers(int how, int where) {
    return "text 1045 " + std::to_string(how) + "\ntext 1048 " + std::to_string(where) + "\nbutton 1\n";
  }
  // True when place k holds an end marker, no comment and all five parameters at zero.
  bool emptied(int k) {
    bool zero = true;
    for (int i = 1; i <= 5; ++i) zero = zero && D().A(i, k) == 0.0;
    return D().NT(k) == NT_END && D().CMT(k).empty() && zero;
  }
};

// labels() shows each place by its element's comment, with "-" for an emptied place. For example,
// "3 from 4" on 12 places removes E4 to E6 and moves E7 to E10 down to places 4 to 7, leaving a
// line of 7. A count of 2e9 from 2e9 changes nothing.
TEST_F(ElementTable, DeleteMovesTheRestDownAndEmptiesWhatItFrees) {
  struct Case {
    const char* what;
    int capacity, how, where;
    const char* labels;
    int line;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"3 from 4", 12, 3, 4, "E1 E2 E3 E7 E8 E9 E10 - - - - -", 7, {}},
      {"2 from 10: place 12 moves to 10", 12, 2, 10, "E1 E2 E3 E4 E5 E6 E7 E8 E9 - - -", 9, {}},
      {"2 from 11: past the table", 12, 2, 11, "E1 E2 E3 E4 E5 E6 E7 E8 E9 E10 - -", 10, {}},
      {"all 12 from 1", 12, 12, 1, "- - - - - - - - - - - -", 0, {}},
      {"a full line, 3 from 4", 10, 3, 4, "E1 E2 E3 E7 E8 E9 E10 - - -", 7, {}},
      {"a full line, 1 from 10", 10, 1, 10, "E1 E2 E3 E4 E5 E6 E7 E8 E9 -", 9, {}},
      {"a full line, 5 from 9: past the table", 10, 5, 9, "E1 E2 E3 E4 E5 E6 E7 E8 - -", 8, {}},
      {"far beyond the line", 12, 2000000000, 2000000000, "E1 E2 E3 E4 E5 E6 E7 E8 E9 E10 - -", 10, {}},
      {"none", 12, 0, 4, "E1 E2 E3 E4 E5 E6 E7 E8 E9 E10 - -", 10, {}},
      {"from element 0", 12, 3, 0, "E1 E2 E3 E4 E5 E6 E7 E8 E9 E10 - -", 10,
       {" Element numbers start at 1: nothing changed."}},
      {"from element -5", 10, 3, -5, "E1 E2 E3 E4 E5 E6 E7 E8 E9 E10", 10,
       {" Element numbers start at 1: nothing changed."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    start(numbers(c.how, c.where), c.capacity);
    command('D');
    EXPECT_EQ(labels(), c.labels);
    EXPECT_EQ(COUNTLINE(D()), c.line);
    EXPECT_EQ(texts(), c.lines);
    for (int k = 1; k <= c.line; ++k) {
      const int from = std::stoi(D().CMT(k).substr(1));
      // A(5,k) = 10·n + 5 for the element labelled En, so this ties each place's parameters to its
      // label.
      EXPECT_EQ(D().A(5, k), 10.0 * from + 5) << k;  // every parameter moved with its element
    }
    // NP2 and NEL2 end at the new line length, but never above the 10 they started at.
    EXPECT_EQ(D().NP2, std::min(10, c.line));
    EXPECT_EQ(D().NEL2, std::min(10, c.line));
    EXPECT_EQ(titles(116), std::vector<std::string>{" Delete elements"});
  }
}

// NP1 and NEL1 are clipped to the new line length but not raised: NEL1 = 6 below a new end of 7
// stays 6. Deleting 15 from element 3 leaves a line of 2.
TEST_F(ElementTable, DeleteKeepsTheProfileAndEllipseElementsInsideTheLine) {
  struct Case {
    const char* what;
    int how, where, NP1, NEL1;
    int line;  // the count after the delete, which also bounds NP2 and NEL2 (10 before)
    int wantNP1, wantNEL1;
  };
  const Case cases[] = {
      {"both beyond the new end", 3, 4, 10, 9, 7, 7, 7},
      {"NP1 on the new end, NEL1 below it", 3, 4, 7, 6, 7, 7, 6},
      {"one past the new end", 3, 4, 8, 8, 7, 7, 7},
      {"inside", 3, 4, 2, 3, 7, 2, 3},
      {"the line ends before element 3", 15, 3, 10, 10, 2, 2, 2},
      {"no line left", 12, 1, 4, 5, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    start(numbers(c.how, c.where));
    D().NP1 = c.NP1;
    D().NEL1 = c.NEL1;
    D().N2 = 10;
    command('D');
    ASSERT_EQ(COUNTLINE(D()), c.line);
    EXPECT_EQ(D().NP1, c.wantNP1);
    EXPECT_EQ(D().NEL1, c.wantNEL1);
    EXPECT_EQ(D().NP2, c.line);
    EXPECT_EQ(D().NEL2, c.line);
    EXPECT_EQ(D().N2, 10);  // the trace's range is not clipped
  }
}

// Deleting from the middle (3 from 4) and deleting the tail (4 from 8) both empty places 8 to 10.
TEST_F(ElementTable, EveryPlaceADeleteFreesIsEmptied) {
  start(numbers(3, 4), 10);
  command('D');
  for (int k = 8; k <= 10; ++k) EXPECT_TRUE(emptied(k)) << k;
  start(numbers(4, 8), 10);
  command('D');
  for (int k = 8; k <= 10; ++k) EXPECT_TRUE(emptied(k)) << k;
}

// Adding 2 at 5 moves E5 to E10 up two places and puts drifts at 5 and 6. Dialog 101 then offers
// their namelist lines with a(1,k)=5.0, which OK accepts.
TEST_F(ElementTable, AddOpensAGapOfDriftsAndOffersTheirLines) {
  start(numbers(2, 5) + "button 1\n");
  command('A');
  EXPECT_EQ(labels(), "E1 E2 E3 E4 - - E5 E6 E7 E8 E9 E10");
  EXPECT_EQ(COUNTLINE(D()), 12);  // a full table without an end marker is a line
  EXPECT_EQ(D().NP2, 12);
  for (int k : {5, 6}) {
    EXPECT_EQ(D().NT(k), NT_DRIFT);
    EXPECT_EQ(D().A(1, k), 5.0);  // the prepared lines, accepted
    EXPECT_EQ(D().A(2, k), 0.0);
  }
  // E10, now at place 12, still carries its own third parameter.
  EXPECT_EQ(D().A(3, 12), 103.0);
  EXPECT_TRUE(record().contains("dialog 101 put 1001 nt(5)=1, a(1,5)=5.0,\\nnt(6)=1, a(1,6)=5.0,\\n"));
  EXPECT_EQ(titles(116), std::vector<std::string>{" Add elements"});
  EXPECT_EQ(titles(101), std::vector<std::string>{"Edit the elements below in namelist format as desired."});
}

// A type code typed for a new element that names no element ends the line
// there, and A says so as a read does; a negative beta typed in A's text is
// put back as I puts it back.
TEST_F(ElementTable, AddSaysWhereATypeCodeEndsTheLineAndRefusesABeta) {
  // The first A types nt(6)=17 into the offered lines. The second A adds one element at 1, types a
  // negative beta, is refused, and is then cancelled.
  start(numbers(2, 5) + "text 1001 nt(5)=1, a(1,5)=5.0, nt(6)=17, a(1,6)=5.0\nbutton 1\n" + numbers(1, 1) +
        "text 1001 nt(2)=1, beami(2)=-0.5\nbutton 1\nbutton 2\n");
  D().BEAMI(2) = 0.764;
  command('A');
  EXPECT_EQ(D().NT(6), 17);
  EXPECT_EQ(texts(), std::vector<std::string>{" NT(6)=17 is no element type: the line ends before element 6."});
  command('A');
  EXPECT_EQ(D().BEAMI(2), 0.764);
  EXPECT_EQ(titles(101).back(), "BEAMI(2) must be above 0; the old value is kept.");
}

// When the offered lines are cancelled, the gap remains as drifts of length 0 and still counts in
// the 12-place line.
TEST_F(ElementTable, ACancelledAddLeavesZeroLengthDrifts) {
  start(numbers(2, 10) + "button 2\n");
  command('A');
  EXPECT_EQ(labels(), "E1 E2 E3 E4 E5 E6 E7 E8 E9 - - E10");
  EXPECT_EQ(D().A(4, 12), 104.0);
  for (int k : {10, 11}) {
    EXPECT_EQ(D().NT(k), NT_DRIFT);
    EXPECT_EQ(D().A(1, k), 0.0);
  }
  EXPECT_EQ(COUNTLINE(D()), 12);
}

// Every case is refused the same way: the table is left exactly as it was, and the warning is put
// into the text field under the plain title.
TEST_F(ElementTable, AnAddWithoutRoomMovesNothing) {
  struct Case {
    const char* what;
    int capacity, how, where;
  };
  const Case cases[] = {
      {"3 at 5 would push two out", 12, 3, 5},
      {"3 after the end would push one out", 12, 3, 11},
      {"2 after the end, up to the last place", 12, 2, 11},
      {"a gap past the table", 12, 1, 12},
      {"a full line, 1 at 5", 10, 1, 5},
      {"a full line, 1 after its end", 10, 1, 11},
      {"more than the table", 12, 2000000000, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    start(numbers(c.how, c.where) + "button 2\n", c.capacity);
    const std::string before = labels();
    command('A');
    EXPECT_EQ(labels(), before);
    EXPECT_TRUE(record().contains("dialog 101 put 1001 WARNING: No elements moved. Ready to replace."));
    EXPECT_EQ(titles(101), std::vector<std::string>{"Enter Input"});
  }
}

// A starting number of 0 is refused with a line. A count of -1 at 3 changes nothing and writes no
// line. In neither case does dialog 101 open.
TEST_F(ElementTable, AddRefusesElementNumbersBelowOneAndIgnoresNoCount) {
  start(numbers(2, 0) + numbers(-1, 3), 12);
  command('A');
  command('A');
  EXPECT_EQ(labels(), "E1 E2 E3 E4 E5 E6 E7 E8 E9 E10 - -");
  EXPECT_EQ(texts(), std::vector<std::string>{" Element numbers start at 1: nothing changed."});
  EXPECT_TRUE(record().starting("dialog 101 show").empty());
}

// A close request in dialog 116 goes to the close-warning box. Answer 0 keeps waiting, and the
// numbers typed afterwards then delete E2.
TEST_F(ElementTable, ACloseRequestInTheNumbersDialogGoesToTheCloseWarning) {
  start("close 0\nbox 0\n" + numbers(1, 2));
  P().C.CLOSEREQUESTWARNING = true;
  command('D');
  EXPECT_EQ(record().starting("box ").size(), 1u);
  EXPECT_EQ(labels(), "E1 E3 E4 E5 E6 E7 E8 E9 E10 - - -");
}

}  // namespace
}  // namespace zv
