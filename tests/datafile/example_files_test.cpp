// Beam lines written as a user writes them, read without error.
#include <gtest/gtest.h>

#include "reader_fixture.h"

namespace zv {
namespace {

using test::ReaderEnv;

// The fixture must read with status 0 and show no box. The checks then cover the header values,
// the beam and emittance arrays, the element types and labels, and a few element parameters.
TEST(ExampleFiles, FodoCell) {
  ReaderEnv env;
  ASSERT_EQ(env.readFixture("fodo.zvx"), 0);
  EXPECT_TRUE(env.box.shown.empty());
  const ZELVANE_DATA& d = env.d;
  EXPECT_EQ(d.COMENT, "FODO cell: two quadrupoles and three drifts");
  EXPECT_DOUBLE_EQ(d.ER, 938.272);
  EXPECT_EQ(d.W, 2.0);
  EXPECT_EQ(d.FREQ, 425.0);
  EXPECT_EQ(d.XI, 10.0);
  // BEAMI is compared as a whole four-value vector, so a value that is missing or shifted anywhere
  // in the list fails this one check.
  EXPECT_EQ(d.BEAMI, (Vec1<double, 4>{{0.5, 0.25, -0.5, 0.25}}));
  EXPECT_EQ(d.EMITI(2), 1.2);
  EXPECT_EQ(d.N2, 5);
  EXPECT_EQ(d.NEL2, 5);
  const std::vector<int> nt{1, 3, 1, 3, 1, 0};
  const std::vector<std::string> cmt{"D1", "QF", "D2", "QD", "D3"};
  // The counters are 1-based like the model's arrays and index the 0-based expectation vectors
  // with n - 1. The streamed n names the element in a failure message.
  for (int n = 1; n <= 6; ++n) EXPECT_EQ(d.NT(n), nt[static_cast<std::size_t>(n - 1)]) << n;
  for (int n = 1; n <= 5; ++n) EXPECT_EQ(d.CMT(n), cmt[static_cast<std::size_t>(n - 1)]) << n;
  // The second index of A is the element number, the same number NT and CMT use. A(2,2) and A(2,4)
  // have opposite signs for the two elements of type 3.
  EXPECT_EQ(d.A(1, 2), 100.0);
  EXPECT_EQ(d.A(2, 2), 12.5);
  EXPECT_EQ(d.A(2, 4), -12.5);
  EXPECT_EQ(d.A(1, 5), 50.0);
  EXPECT_EQ(d.XPM, 20.0);
}

// The fixture's text is lower case, yet it must fill the same variables as upper-case names. The
// element types run 1, 9, 8, 9, 1, with both type-9 entries labelled as edges.
TEST(ExampleFiles, BendWithItsEdgesInLowerCase) {
  ReaderEnv env;
  ASSERT_EQ(env.readFixture("bend_edges.zvx"), 0);
  const ZELVANE_DATA& d = env.d;
  // This fixture sets COMMENT, while the FODO fixture sets COMENT. FINDITEM finds both as names.
  EXPECT_EQ(d.COMMENT, "45 degree bend with its pole-face edges");
  EXPECT_EQ(d.W, 5.0);
  EXPECT_EQ(d.FREQ, 200.0);
  for (int n = 1; n <= 5; ++n) EXPECT_EQ(d.NT(n), std::vector<int>({1, 9, 8, 9, 1})[static_cast<std::size_t>(n - 1)]);
  EXPECT_EQ(d.CMT(2), "Edge in");
  EXPECT_EQ(d.CMT(4), "Edge out");
  EXPECT_EQ(d.A(1, 3), 45.0);
  EXPECT_EQ(d.A(2, 3), 1000.0);
  EXPECT_EQ(d.A(3, 4), 50.0);
  EXPECT_EQ(d.A(1, 5), 200.0);
  EXPECT_EQ(d.DPOP, 1.5);
}

// CMTHLD, HOLD, WS, XXI, sigs and hrm are checked at slots 1, 3 and 15, which spread the hold
// store across the fixture.
TEST(ExampleFiles, HoldSlots) {
  ReaderEnv env;
  ASSERT_EQ(env.readFixture("hold_slots.zvx"), 0);
  const ZELVANE_DATA& d = env.d;
  EXPECT_EQ(d.CMTHLD(1), "Matched beam at the entrance");
  EXPECT_EQ(d.CMTHLD(15), "Transfer matrix of the first cell");
  EXPECT_EQ(d.HOLD(3, 1), -0.5);
  EXPECT_EQ(d.WS(1), 2.5);
  EXPECT_EQ(d.XXI(1), 20.0);
  EXPECT_EQ(d.sigs(15)(1, 1), 4.0);
  EXPECT_EQ(d.sigs(15)(2, 2), 9.0);
  EXPECT_EQ(d.hrm(15)(1, 1), 1.0);
  EXPECT_EQ(d.hrm(15)(1, 2), 0.5);  // the sixth value starts column 2
  EXPECT_EQ(d.hrm(15)(2, 2), 1.0);
  // SIGI must come out diagonal, with i at (i, i) and 0 everywhere else.
  for (int i = 1; i <= 5; ++i)
    for (int j = 1; j <= 5; ++j) EXPECT_EQ(d.SIGI(i, j), i == j ? i : 0.0);
  EXPECT_EQ(d.IBS, 15);
}

// Values set before the read, at places the fixture never names, must survive it. The reader
// therefore writes only the entries the file lists and clears nothing beforehand.
TEST(ExampleFiles, ValuesNotInTheFileKeepWhatTheyHad) {
  ReaderEnv env;
  env.d.sigs(2)(3, 4) = 7.0;
  env.d.A(4, 9) = 2.5;
  env.d.MP(1, 1) = 3;
  ASSERT_EQ(env.readFixture("hold_slots.zvx"), 0);
  EXPECT_EQ(env.d.sigs(2)(3, 4), 7.0);
  EXPECT_EQ(env.d.A(4, 9), 2.5);
  EXPECT_EQ(env.d.MP(1, 1), 3);
}

}  // namespace
}  // namespace zv
