// Keys L, U and Q on the program's records and the scripted kit: dialog 103
// filled, read back from typed cells and its boxes; the marks as points of
// the picture; the range prompts of dialog 101 and a pending Escape ending
// the search; the RFQ line on a fresh graph.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tests/app/input_fixture.h"

namespace zv {
namespace {

class AnalysisCommands : public testing::CommandRun {
 protected:
  // Two drifts of 1000 mm, the rest of the table empty.
  void twoDrifts(const std::string& script) {
    start(script, 6, 2);
    D().A(1, 1) = D().A(1, 2) = 1000.0;
    D().BEAMI = Vec1<double, 4>{{0.3, 2.0, -0.2, 1.5}};
    D().EMITI = Vec1<double, 2>{{7.0, 3.0}};
    run->k.drawing.textsOnly = false;
  }
  bool recorded(const std::string& line) const { return record().contains(line); }
  std::vector<std::string> lines(const std::string& prefix) const { return record().starting(prefix); }
};

TEST_F(AnalysisCommands, LFillsDialog103AndReadsTheTypedCells) {
  // The user types the places and widths (row, column), then Calculate; the
  // result dialog closes with its close box.
  twoDrifts(
      "cell 1007 1 1 0\ncell 1007 2 1 1\ncell 1007 3 1 2\n"
      "cell 1007 1 2 2\ncell 1007 2 2 2.828427125\ncell 1007 3 2 4.472135955\n"
      "cell 1007 1 3 1\ncell 1007 2 3 1.414213562\ncell 1007 3 3 2.236067977\n"
      "button 1\nbutton 2\n");
  command('G');
  const int before = P().ICNTR;
  command('L');
  EXPECT_EQ(titles(103), (std::vector<std::string>{"Enter locations and half-width data:",
                                                   "Calculated emittance from three width measurements:"}));
  EXPECT_TRUE(recorded("dialog 103 put 1044   7,     3"));
  // The fitted emittances, 5 significant digits: 4 and 1 to within the rounding of the widths typed.
  const auto shown = lines("dialog 103 put 1044 ");
  ASSERT_EQ(shown.size(), 2u);
  double ex = 0, ey = 0;
  ASSERT_EQ(std::sscanf(shown[1].c_str(), "dialog 103 put 1044 %lf, %lf", &ex, &ey), 2) << shown[1];
  EXPECT_NEAR(ex, 4.0, 1e-4);
  EXPECT_NEAR(ey, 1.0, 1e-4);
  EXPECT_TRUE(recorded("dialog 103 put 1004 The X and Y emittances are in mm-mradians"));
  EXPECT_EQ(lines("dialog 103 show").size(), 2u);
  EXPECT_EQ(lines("dialog 103 hide").size(), 2u);
  EXPECT_EQ(D().LOC(3), 2);
  EXPECT_DOUBLE_EQ(D().YHW(2), 1.414213562);
  EXPECT_NEAR(D().SIGI(2, 2), 4.0, 1e-8);
  EXPECT_NEAR(D().SIGI(4, 4), 1.0, 1e-8);
  EXPECT_EQ(D().EMITI(1), 7.0);
  EXPECT_EQ(P().ICNTR, before + 2);
  // The marks: two points per place, at the place's exit on the profile plot.
  const ZELVANE_DATA& d = D();
  for (int r = 1; r <= 3; ++r) {
    const int x = static_cast<int>(d.IXL + (d.DIST(d.LOC(r) + 1) - d.DIST(d.NP1)) * d.XCON);
    const int above = static_cast<int>(d.IYM + d.XHW(r) * d.YCON), below = static_cast<int>(d.IYM - d.YHW(r) * d.YCON);
    EXPECT_TRUE(recorded("point " + std::to_string(x) + " " + std::to_string(above))) << r;
    EXPECT_TRUE(recorded("point " + std::to_string(x) + " " + std::to_string(below))) << r;
  }
}

TEST_F(AnalysisCommands, LShowsItsBoxesAndConsumesOtherEvents) {
  // Places 0, 1, 1 (equal), then 0, 2, 1 (out of order), then Cancel; a key
  // and the main window's close request in between change nothing.
  twoDrifts("key G\nclose 0\nbutton 1\nbox 1\ncell 1007 2 1 2\nbutton 1\nbox 1\nbutton 2\n");
  D().LOC = Vec1<int, 3>{{0, 1, 1}};
  D().XHW = D().YHW = Vec1<double, 3>{{2, 3, 4}};
  command('L');
  const auto boxes = lines("box ");
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_NE(boxes[0].find("You must enter three different locations for the half widths."), std::string::npos);
  EXPECT_NE(boxes[0].find("Error"), std::string::npos);
  EXPECT_NE(boxes[1].find("The three locations must increase along the line, from 0 up to 2, its last element."),
            std::string::npos);
  EXPECT_EQ(titles(103).size(), 3u);
  EXPECT_TRUE(lines("point ").empty());
  EXPECT_EQ(D().N1, 1);
}

TEST_F(AnalysisCommands, UAsksEachRangeAndEscapeEndsTheSearch) {
  start("text 1001 0 20 5\nbutton 1\npending key 27\n", 6, 2);
  D().MT = 5;
  D().NC = 1;
  D().MP(1, 1) = 1;
  D().MP(2, 1) = 2;
  const double before = D().A(1, 2);
  command('U');
  EXPECT_EQ(titles(101), std::vector<std::string>{" A(1,    2)=   21.0000.   ENTER (MIN,MAX,STEP):"});
  EXPECT_TRUE(recorded("dialog 101 put 1001  "));
  EXPECT_TRUE(recorded("dialog 101 focus 1001"));
  const auto t = texts();
  ASSERT_GE(t.size(), 3u);
  EXPECT_EQ(t[t.size() - 3], " Enter RANGE VALUES for matching elements:");
  EXPECT_EQ(t[t.size() - 2], " MATCHING-STANDBY (NIT=      5)");
  EXPECT_EQ(t.back(), " Search cancelled after 0 of 5 points.");
  EXPECT_EQ(D().A(1, 2), before);
}

TEST_F(AnalysisCommands, UWithABadTextAsksAgainThenSearchesOnEveryCore) {
  start("text 1001 0 20\nbutton 1\ntext 1001 15,25,5\nbutton 1\n", 6, 2);
  P().SEARCHWORKERS = 4;
  D().MT = 5;
  D().NC = 1;
  D().MP(1, 1) = 1;
  D().MP(2, 1) = 2;
  D().BEAMI = Vec1<double, 4>{{1.0, 0.1, -1.0, 0.1}};
  D().BEAMF = Vec1<double, 4>{{-1.0, 0.1, -1.0, 0.1}};
  D().XI = 0.0;
  command('U');
  EXPECT_EQ(titles(101), (std::vector<std::string>{" A(1,    2)=   21.0000.   ENTER (MIN,MAX,STEP):",
                                                   " A(1,    2)=   21.0000.   RE-ENTER (MIN,MAX,STEP > 0):"}));
  EXPECT_TRUE(recorded("dialog 101 put 1001 0 20"));  // the text comes back
  // The figure of merit of a second drift of length L after the first of
  // 11 mm, worked out here: through a drift of s metres alpha becomes
  // alpha - gamma s and beta becomes beta - 2 alpha s + gamma s^2; the
  // mismatch factor of ellipses (a1, b1) and (a2, b2) is
  // sqrt((R + sqrt(R^2 - 4)) / 2) - 1 with R = b1 g2 + b2 g1 - 2 a1 a2; the
  // larger of the two planes counts. x nears its target as the line grows,
  // y leaves it: the best of the start (21) and the grid (15, 20, 25).
  const auto factor = [](double a, double b, double s, double af, double bf) {
    const double g = (1.0 + a * a) / b;
    const double a1 = a - g * s, b1 = b - 2.0 * a * s + g * s * s, g1 = (1.0 + a1 * a1) / b1;
    const double R = b1 * (1.0 + af * af) / bf + bf * g1 - 2.0 * a1 * af;
    return std::sqrt((R + std::sqrt(std::abs(R * R - 4.0))) / 2.0) - 1.0;
  };
  double best = 0.0, bestFC = 1e300;
  for (const double L : {21.0, 15.0, 20.0, 25.0}) {
    const double s = (11.0 + L) / 1000.0;
    const double fc = std::max(factor(1.0, 0.1, s, -1.0, 0.1), factor(-1.0, 0.1, s, -1.0, 0.1));
    if (fc < bestFC) best = L, bestFC = fc;
  }
  ASSERT_EQ(best, 25.0);  // 0.8273 there, 0.8893 at the start
  const auto t = texts();
  EXPECT_EQ(t[t.size() - 4], " MATCHING-STANDBY (NIT=      3)");
  EXPECT_EQ(t[t.size() - 3], "       MMF    New Values");
  EXPECT_EQ(D().A(1, 2), best);
  EXPECT_NEAR(std::stod(t[t.size() - 2]), bestFC, 5e-5);
  EXPECT_EQ(t.back(), "              25.0000");
}

TEST_F(AnalysisCommands, QDrawsAFreshGraphAndItsLine) {
  start("", 6, 4);
  D().N1 = 3;
  const std::size_t from = record().lines().size();
  command('Q');
  const auto& l = record().lines();
  const auto line = std::find_if(l.begin() + static_cast<std::ptrdiff_t>(from), l.end(),
                                 [](const std::string& s) { return s.rfind("text 1090 1225 xmm=", 0) == 0; });
  EXPECT_NE(line, l.end());
  EXPECT_EQ(D().N1, 3);
  EXPECT_EQ(D().N2, 4);
  EXPECT_EQ(D().IX, 1090);
  EXPECT_EQ(D().IY, 1225);
}

TEST_F(AnalysisCommands, QRefusesN1Of1) {
  start("", 6, 4);
  command('Q');
  EXPECT_EQ(texts().back(), " ERROR: Q needs N1 >= 2");
}

}  // namespace
}  // namespace zv
