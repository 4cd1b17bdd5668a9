// Commands Z and W on the scripted kit: the half-widths and correlations of
// the traced beam against the test's own arithmetic, the refusals, and the
// phase and energy report before and after a trace.
#include <gtest/gtest.h>

#include <cmath>

#include "app/data_file_open.h"
#include "text/fortran_format.h"
#include "tests/app/input_fixture.h"

namespace zv {
namespace {

using testing::CommandRun;

class Reports : public CommandRun {
 protected:
  // An asymmetric beam: unequal planes, correlated, with a momentum spread.
  void beam(double s55) {
    const double v[5][5] = {{4.0, -1.2, 0.3, 0.1, 0.5},
                            {-1.2, 0.9, -0.05, 0.2, -0.1},
                            {0.3, -0.05, 16.0, 2.0, 0.8},
                            {0.1, 0.2, 2.0, 0.36, 0.05},
                            {0.5, -0.1, 0.8, 0.05, s55}};
    for (int i = 1; i <= 5; ++i)
      for (int j = 1; j <= 5; ++j) D().SIG(i, j) = v[i - 1][j - 1];
    D().TRACED = true;  // as a trace leaves it
  }
};

TEST_F(Reports, ZShowsHalfWidthsAndCorrelationsAsALowerTriangle) {
  for (const double s55 : {0.0, 6.25}) {
    SCOPED_TRACE(s55);
    start("");
    beam(s55);
    if (s55 == 0.0)
      for (int j = 1; j <= 4; ++j) D().SIG(5, j) = D().SIG(j, 5) = 0.0;  // no spread, no correlation
    command('Z');
    const std::vector<std::string> t = texts();
    ASSERT_EQ(t.size(), 7u);
    EXPECT_EQ(t[0], " Modified beam matrix");
    EXPECT_EQ(t[1], " (mm, mrad, %dp/p)");
    const Mat5& S = D().SIG;
    for (int i = 1; i <= 5; ++i) {
      // sqrt(SIG(i,i)), the fifth in percent (dp/p in 1e-3); r = SIG(i,j) / sqrt(SIG(i,i) SIG(j,j)).
      std::string want = fmt::fixed(i == 5 ? std::sqrt(S(5, 5)) / 10.0 : std::sqrt(S(i, i)), 9, 4);
      for (int j = 1; j < i; ++j)
        want += fmt::fixed(S(i, i) * S(j, j) > 0.0 ? S(i, j) / std::sqrt(S(i, i) * S(j, j)) : 0.0, 8, 3);
      EXPECT_EQ(t[static_cast<std::size_t>(i + 1)], want);
    }
    if (s55 == 0.0) EXPECT_EQ(t[6], "   0.0000   0.000   0.000   0.000   0.000");
    else EXPECT_EQ(t[6], "   0.2500   0.100  -0.042   0.080   0.033");
    EXPECT_EQ(t[2], "   2.0000");
    EXPECT_EQ(t[3], "   0.9487  -0.632");
  }
}

TEST_F(Reports, ZRefusesAMatrixNoTraceSetOrANegativeVariance) {
  struct Case {
    const char* what;
    int i;
    double v;
  };
  for (const Case c : {Case{"before any trace", 0, 0.0}, Case{"SIG(2,2) < 0", 2, -1.0}, Case{"SIG(5,5) < 0", 5, -0.5},
                       Case{"a matrix no trace left", -1, 0.0}}) {
    SCOPED_TRACE(c.what);
    start("");
    if (c.i != 0) beam(1.0);
    if (c.i > 0) D().SIG(c.i, c.i) = c.v;
    if (c.i < 0) D().TRACED = false;
    command('Z');
    EXPECT_EQ(texts(), std::vector<std::string>{"Sigma matrix not yet set or calculated."});
  }
}

// After a trace a plane without size is shown too: its half-widths 0 and
// every correlation with its coordinates 0.
TEST_F(Reports, ZAfterATraceShowsAPlaneOfNoSize) {
  start("");
  beam(6.25);
  for (int j = 1; j <= 5; ++j) D().SIG(3, j) = D().SIG(j, 3) = D().SIG(4, j) = D().SIG(j, 4) = 0.0;
  command('Z');
  // x: 2 mm, 0.9487 mrad, r21 = -1.2 / (2 0.9487) = -0.632; y and y' 0; the
  // fifth 2.5e-3 = 0.25 %, r51 = 0.5 / (2 2.5) = 0.100, r52 = -0.1 / (0.9487 2.5) = -0.042.
  EXPECT_EQ(texts(), (std::vector<std::string>{" Modified beam matrix", " (mm, mrad, %dp/p)", "   2.0000",
                                                "   0.9487  -0.632", "   0.0000   0.000   0.000",
                                                "   0.0000   0.000   0.000   0.000",
                                                "   0.2500   0.100  -0.042   0.000   0.000"}));
}

TEST_F(Reports, WWaitsForATraceAndThenReportsTheEndOfIt) {
  start("");
  command('W');
  EXPECT_EQ(record().starting("text "), std::vector<std::string>{"text 1000 2000 Run a trace first"});

  start("");
  P().C.PIOVER180 = std::atan(1.0) / 45.0;
  D().DPOP = 2.5;  // 1e-3, kept by the drifts
  P().steps.FOLLOW(P(), 0);
  D().PHI = -0.5;  // rad, as an RF cell would leave it
  command('W');
  // dW = (gamma + 1) / gamma W dp/p, in keV for W in MeV and dp/p in 1e-3.
  const double g = 1.0 + 0.9 / 938.271998;
  const double DW = (g + 1.0) / g * 0.9 * 2.5;
  EXPECT_EQ(record().starting("text "),
            (std::vector<std::string>{"text 1090 100 Phi=-28.6deg,  W=  0.900MeV",
                                      "text 130 50 DP=  0.00deg,  DW=" + fmt::fixed(DW, 9, 2) + "keV,  ",
                                      "text 1090 50 DZ=   0.00mm,  DP/P=  2.500 mrad"}));
  EXPECT_EQ(fmt::fixed(DW, 9, 2), "     4.50");

  // A read since the trace: its results are of another line.
  CLEARFORREAD(D());
  run->k.record.clear();
  command('W');
  EXPECT_EQ(texts(), std::vector<std::string>{"Run a trace first"});
}

// A trace that stopped short leaves its stop to the reports until the next
// read, whose line has had no trace yet.
TEST_F(Reports, AReadClearsTheStopOfTheLastTrace) {
  start("");
  D().NT(3) = NT_LENS;
  D().A(1, 3) = D().A(2, 3) = 1e-300;  // mm: the beam overflows there
  P().steps.FOLLOW(P(), 0);
  command('Z');
  EXPECT_EQ(texts(), std::vector<std::string>{" The last trace stopped after element 3: its end values were not reached."});

  CLEARFORREAD(D());
  run->k.record.clear();
  command('Z');
  command('W');
  EXPECT_EQ(texts(), (std::vector<std::string>{"Sigma matrix not yet set or calculated.", "Run a trace first"}));
}

}  // namespace
}  // namespace zv
