// Command P on the scripted kit: the parameter lines and the element table
// of a short line, the optional lines, the parameters each type lists, a
// line longer than a page with its prompt, and the keys that end a page.
#include <gtest/gtest.h>

#include "tests/app/input_fixture.h"

namespace zv {
namespace {

using testing::CommandRun;

class Listing : public CommandRun {
 protected:
  // The line of three 99 mm drifts a fresh start holds.
  void startDefault(const std::string& script = "", int capacity = 12, int elements = 3) {
    start(script, capacity, elements);
    for (int k = 1; k <= elements; ++k) {
      D().A(1, k) = 99.0;
      for (int i = 2; i <= 5; ++i) D().A(i, k) = 0.0;
    }
    P().C.FILNAM = "default_line_of_three_drifts.zvx";
    D().COMENT = "three drifts";
  }
  std::vector<std::string> lines() const { return record().starting("text "); }
};

TEST_F(Listing, TheDefaultLine) {
  startDefault();
  command('P');
  // One line above the plot area's top (3025 + 50) would reach above the
  // page (3100): the listing starts at 3100 - 50.
  const std::vector<std::string> want{
      "text 940 3050  UNITS: mm, mrad, T/m, mA, MV/m          FILENAME: default_line_of_thre",
      "text 940 2950  ER=  938.27200   Q= 1.   W=    0.90000   XI=    0.000",
      "text 940 2900  EMITI=      9.0000      9.0000",
      "text 940 2850  BEAMI =     1.0000     0.1000    -1.0000     0.1000",
      "text 940 2800  BEAMCI=     0.0000     0.0000     0.0000     0.0000",
      "text 940 2750  BEAMC =     0.0000     0.0000     0.0000     0.0000",
      "text 940 2700  BEAMF =     0.0000     0.0000     0.0000     0.0000",
      "text 940 2650  FREQ=  425.000,  PQEXT=  2.50, ICHROM= 0, IBS= 0 XC=  0.00",
      "text 940 2600  XM= 25.0,  XPM= 10.0000,  YM= 25.0",
      "text 940 2550  N1=    1,  N2=    3,   SMAX=  5.0,  PQSMAX=  2.5",
      "text 940 2500  NEL1 =   1,  NEL2 =   3,  NP1 =   1,  NP2 =   3",
      "text 940 2450  MT=  0   NC=  0   LOC=   0   0   0",
      "text 1150 2400      n  NT(n)   A(1,n)     A(2,n)     A(3,n)     A(4,n)     A(5,n)",
      "text 1000 2350 E1         1    1    99.0000",
      "text 1000 2300 E2         2    1    99.0000",
      "text 1000 2250 E3         3    1    99.0000",
      "text 1270 2150 three drifts                                                ",
  };
  EXPECT_EQ(lines(), want);
}

TEST_F(Listing, OptionalLinesMatchingVariablesAndExtraValues) {
  startDefault("", 12, 6);
  ZELVANE_DATA& d = D();
  d.NPRIN = 12;
  for (int j = 1; j <= 12; ++j) {
    d.IJPRIN(1, j) = j % 5 + 1;
    d.IJPRIN(2, j) = j + 40;
  }
  d.XHW = {{1.5, 2.25, -3.0}};
  d.YHW = {{0.5, 0.75, 100.0}};
  d.MT = 3;
  d.NC = 3;
  d.MP(1, 1) = 1;  // A(1,5)
  d.MP(2, 1) = 5;
  d.MP(1, 2) = 7;  // no parameter 7
  d.MP(2, 2) = 5;
  d.MP(1, 3) = 1;  // A(1,2) coupled to A(1,4), and one coupled outside the table
  d.MP(2, 3) = 2;
  d.MVC(1, 3) = 1;
  d.MVC(2, 3) = 4;
  d.MVC(3, 3) = -1;
  d.A(1, 5) = 123.456;
  d.A(1, 2) = 0.5;
  d.A(1, 4) = -42.0;
  d.NXTRA = 7;
  for (int k = 1; k <= 10; ++k) d.EXTRA(k) = 1.5 * k;
  command('P');
  const std::vector<std::string> got = texts();
  auto at = [&](const std::string& line) {
    for (std::size_t i = 0; i < got.size(); ++i)
      if (got[i] == line) return static_cast<int>(i);
    ADD_FAILURE() << "no line " << line;
    return -1;
  };
  // Ten pairs whatever NPRIN says; E11.5 fills its field, as Fortran writes it.
  at(" NPRIN=12 IJPRIN(I,J)= 2 41 3 42 4 43 5 44 1 45 2 46 3 47 4 48 5 49 1 50");
  at(" XHW=   1.50   2.25  -3.00   YHW=   0.50   0.75 100.00");
  const int head = at("      MP(1,N)  MP(2,N)   VALUE        MVC      VALUE");
  at("         1        5     0.1235E+03");
  at("         1        2     0.5000E+00    1    4   -1   -.4200E+02");
  at("    EXTRA VARIABLES");
  at("0.15000E+010.30000E+010.45000E+010.60000E+010.75000E+01");
  at("0.90000E+010.10500E+02");
  // Rows two lines apart, a skipped variable one line.
  const auto y = [&](const std::string& text) {
    for (const std::string& l : record().starting("text "))
      if (l.size() >= text.size() && l.compare(l.size() - text.size(), text.size(), text) == 0)
        return std::stoi(l.substr(l.find(' ', 5) + 1));
    return -1;
  };
  const int yHead = y("MVC      VALUE");
  EXPECT_EQ(y("     0.1235E+03"), yHead - 50);
  EXPECT_EQ(y("   -.4200E+02"), yHead - 200);
  EXPECT_EQ(y("    EXTRA VARIABLES"), yHead - 300);
  EXPECT_GT(head, 0);

  // A coupling outside the table shows no coupled value; more than ten
  // extra values list ten.
  startDefault("", 12, 6);
  D().MT = 5;
  D().NC = 1;
  D().MP(1, 1) = 2;
  D().MP(2, 1) = 3;
  D().MVC(1, 1) = 1;
  D().MVC(2, 1) = 13;
  D().MVC(3, 1) = 1;
  D().NXTRA = 12;
  for (int k = 1; k <= 10; ++k) D().EXTRA(k) = -k;
  command('P');
  const std::vector<std::string> t = texts();
  EXPECT_NE(std::find(t.begin(), t.end(), "         2        3     0.0000E+00    1   13    1   "), t.end());
  EXPECT_NE(std::find(t.begin(), t.end(), "-.60000E+01-.70000E+01-.80000E+01-.90000E+01-.10000E+02"), t.end());
}

TEST_F(Listing, EachTypeListsItsParametersAndWhatElseIsStored) {
  startDefault("", 12, 8);
  struct Row {
    int type;
    std::vector<double> a;
  };
  const Row rows[] = {{1, {250.0, 0, 0, 0, 0}},       {2, {100.0, -80.0, 0, 0, 0}},
                      {8, {30.0, 500.0, 0.5, 0, 0}},  {1, {10.0, 0, 7.5, 0, 0}},
                      {16, {1.5, 2.5, 60.0, -30.0, 1}}, {3, {12.0, 80.0, 0, 0, 0}},
                      {17, {1, 2, 3, 4, 5}},          {1, {5, 0, 0, 0, 0}}};
  for (int k = 1; k <= 8; ++k) {
    D().NT(k) = rows[k - 1].type;
    for (int i = 1; i <= 5; ++i) D().A(i, k) = rows[k - 1].a[static_cast<std::size_t>(i - 1)];
  }
  D().NP2 = 8;
  command('P');
  const std::vector<std::string> t = texts();
  const std::vector<std::string> table(t.end() - 7, t.end());
  const std::vector<std::string> want{
      "E1         1    1   250.0000",
      "E2         2    2   100.0000   -80.0000",
      "E3         3    8    30.0000   500.0000     0.5000     0.0000",  // the drawn flag counts
      "E4         4    1    10.0000     0.0000     7.5000",               // stored beyond the map's one
      "E5         5   16     1.5000     2.5000    60.0000   -30.0000     1.0000",
      "E6         6    3    12.0000    80.0000",
      "three drifts                                                ",  // type 17 ends the table
  };
  EXPECT_EQ(table, want);
}

TEST_F(Listing, ALineLongerThanAPageContinuesWithPAtThePointer) {
  startDefault("key P 1500 2900\n", 70, 60);
  run->k.drawing.textsOnly = false;
  command('P');
  const auto& all = record().lines();
  std::vector<std::string> t;
  std::size_t prompt = 0, clears = 0, copied = 0;
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (all[i] == "endpage") ++clears;
    if (all[i].rfind("text ", 0) == 0) t.push_back(all[i]);
    if (all[i].find("CONTINUES PRINTOUT") != std::string::npos) prompt = i;
    if (all[i].rfind("picture put", 0) == 0 && prompt != 0 && copied == 0) copied = i;
  }
  EXPECT_EQ(clears, 2u);  // the start and the page
  EXPECT_GT(copied, prompt);  // the page shown before the wait
  // The prompt where the next row would stand at or below 2 ICSV (100):
  // from row 1 at 2350 (the listing starting at 3050), row 46 would.
  const auto it = std::find(t.begin(), t.end(), "text 1150 100 --> \"P\" CONTINUES PRINTOUT AT CURSER");
  ASSERT_NE(it, t.end());
  EXPECT_EQ(*(it - 1), "text 1000 150 E45       45    1    99.0000");
  EXPECT_EQ(*(it + 1), "text 1350 2900 E46       46    1    99.0000");
  EXPECT_EQ(t.back(), "text 1620 2100 three drifts                                                ");
}

TEST_F(Listing, AKeyAtThePromptEndsTheListingAndOnlyAConfirmedOpenOrSaveGoesOn) {
  // Q and G are taken by the listing: no match, no trace.
  for (const char* key : {"key Q 800 1200\n", "key G 800 1200\n", "menu 40017\n"}) {
    SCOPED_TRACE(key);
    startDefault(key, 70, 60);
    command('P');
    EXPECT_EQ(texts().back(), "--> \"P\" CONTINUES PRINTOUT AT CURSER");
    EXPECT_FALSE(D().TRACED);
    if (key[0] == 'k') {
      EXPECT_EQ(D().IY, 1250);  // one line above the pointer
    }
  }

  // '#' opens the file chosen in its dialog.
  startDefault("", 70, 60);
  const std::string other = put("other.zvx", "&DATA\nNT(1)=1, A(1,1)=42.0, N1=1, N2=1, COMENT='the other line'\n&END\n");
  run->k.script.append("key # 800 1200\nfile " + other + "\n");
  command('P');
  EXPECT_EQ(P().C.FILNAM, "other.zvx");
  EXPECT_EQ(D().A(1, 1), 42.0);
  EXPECT_EQ(D().COMENT, "the other line");

  // 's' saves to the name confirmed.
  startDefault("", 70, 60);
  P().C.FILNAM = "kept.zvx";
  run->k.script.append("key s 800 1200\nfile " + at("saved.zvx") + "\nbox 1\n");
  command('P');
  EXPECT_NE(read(at("saved.zvx")).find("three drifts"), std::string::npos);
}

}  // namespace
}  // namespace zv
