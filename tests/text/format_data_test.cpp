// Integer texts, the common format of a block of reals, single values at a
// number of significant digits, and texts that read back through the tokeniser.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <vector>

#include "text/format_data.h"
#include "text/line_parser_data.h"

namespace zv {
namespace {

// Each test starts from its own FORMATDATA, filled by FILLCHN, so no state carries from one test
// to the next.
FORMATDATA filled() {
  FORMATDATA fd;
  FILLCHN(fd);
  return fd;
}

TEST(Ichn, ShortestIntegerTexts) {
  const FORMATDATA fd = filled();
  // INT_MIN alone comes out as "NAN", while -2147483647 is written in full; the groups of three
  // digits after the first keep their zeros, as 1005020 and 100100 show.
  const std::vector<std::pair<int, std::string>> cases{
      {0, "0"}, {-7, "-7"}, {999, "999"}, {-999, "-999"}, {1000, "1000"}, {-1000, "-1000"}, {1005020, "1005020"},
      // a group of exactly 100 after the first keeps its digits, no 0 before it
      {1100, "1100"}, {100100, "100100"}, {1000000, "1000000"}, {-2000001, "-2000001"},
      {2147483647, "2147483647"}, {-2147483647, "-2147483647"}, {INT_MIN, "NAN"}};
  for (const auto& [i, s] : cases) EXPECT_EQ(ICHN(fd, i), s) << i;
  // Against the standard library's text over a sweep of magnitudes.
  for (long long v = 1; v < 2147483647LL; v = v * 7 + 3) {
    // The sweep v = 7v + 3 runs 1, 10, 73, 514, 3601 and onward, staying below INT_MAX, so every
    // length of text from one digit to ten is compared with std::to_string, each with its
    // negation.
    EXPECT_EQ(ICHN(fd, static_cast<int>(v)), std::to_string(v));
    EXPECT_EQ(ICHN(fd, static_cast<int>(-v)), std::to_string(-v));
  }
}

struct SingleCase {
  double value;
  std::string text;
};

class SingleValues : public ::testing::TestWithParam<SingleCase> {};

TEST_P(SingleValues, EightSignificantDigits) {
  FORMATDATA fd = filled();
  // One value at 8 significant digits; its text is read back through valtext(1), which is 1-based.
  FINDFMATS(fd, {GetParam().value}, 8);
  EXPECT_EQ(fd.valtext(1), GetParam().text);
}

// The table shows where the forms change: 9999999 and -1.0e7 stay fixed, but 1.0e7 takes the
// exponent form; -0.0 gives "0.0"; 3.00000005 gives "3" while 2.9999999999, rounding up, gives
// "3.".
INSTANTIATE_TEST_SUITE_P(
    Values, SingleValues,
    ::testing::Values(SingleCase{425, "425"}, SingleCase{0.5, "0.5"}, SingleCase{-2.25, "-2.25"},
                      SingleCase{1.5e-5, "1.5E-05"}, SingleCase{123456789, "1.2345679E+08"},
                      SingleCase{2.0e7, "2.E+07"}, SingleCase{123.0000002, "123."}, SingleCase{0.0, "0.0"},
                      SingleCase{-0.0, "0.0"}, SingleCase{3.00000005, "3"}, SingleCase{2.9999999999, "3."},
                      SingleCase{-1.0e7, "-10000000"}, SingleCase{1.0e7, "1.E+07"}, SingleCase{0.001, "0.001"},
                      SingleCase{-0.75, "-0.75"}, SingleCase{9999999.0, "9999999"},
                      // From 0.001 to 0.1 the fixed form has 8 - trunc(log10|x| + 1) decimals.
                      SingleCase{0.0123456789, "0.01234568"}, SingleCase{-0.0987654321, "-0.09876543"},
                      SingleCase{0.00123456789, "0.001234568"}, SingleCase{0.05, "0.05"},
                      // Rounds up to one more integer digit: the field grows, the text reads back.
                      SingleCase{9.9999999996, "10."}, SingleCase{0.99999999996, "1.0"},
                      // Three-digit exponents.
                      SingleCase{1.0e100, "1.E+100"}, SingleCase{-2.5e-120, "-2.5E-120"},
                      SingleCase{9.99999999999e99, "1.E+100"}));

TEST(Findfmats, SeveralValuesAndLeadingBlanks) {
  FORMATDATA fd = filled();
  // VALTEXT[5] is what valtext(6) returns, past the four values written, so this checks that
  // FINDFMATS leaves later slots untouched.
  fd.VALTEXT[5] = "kept";
  std::array<std::string, 8> fmts;
  // Two leading blanks go before every text, and fmts receives one format per value, with slots
  // past the fourth value left empty.
  FINDFMATS(fd, {425.0, 0.5, 0.0, -1.5e-5}, 8, 2, &fmts);
  EXPECT_EQ(fd.valtext(1), "  425");
  EXPECT_EQ(fd.valtext(2), "  0.5");
  EXPECT_EQ(fd.valtext(3), "  0.0");
  EXPECT_EQ(fd.valtext(4), "  -1.5E-05");
  EXPECT_EQ(fd.valtext(6), "kept");
  EXPECT_EQ(fmts[0], "(f12.0)");
  EXPECT_EQ(fmts[1], "(0pF5.1)");
  EXPECT_EQ(fmts[2], "(f12.0)");
  EXPECT_EQ(fmts[3], "(1pE10.1)");
  EXPECT_EQ(fmts[4], "");
  // Without NSIGDIGS: 13 digits.
  FINDFMATS(fd, {1.0 / 3.0});
  EXPECT_EQ(fd.valtext(1), "0.3333333333333");
}

struct BlockCase {
  std::vector<double> values;
  int nlsp;
  std::optional<int> digits;
  std::string fmat;
  std::vector<std::string> texts;
};

class Blocks : public ::testing::TestWithParam<BlockCase> {};

TEST_P(Blocks, OneFormatForAllValues) {
  const BlockCase& c = GetParam();
  FORMATDATA fd = filled();
  std::string FMAT;
  // GETFMAT sets FMAT and returns an optional item; the Fortran format text is compared even when
  // no item comes back.
  const auto item = GETFMAT(fd, FMAT, static_cast<int>(c.values.size()), c.nlsp, c.values, c.digits);
  EXPECT_EQ(FMAT, c.fmat);
  ASSERT_TRUE(item);
  for (std::size_t i = 0; i < c.texts.size(); ++i) {
    const fmt::Arg a = item->kind == fmt::Kind::I ? fmt::Arg(static_cast<int>(std::trunc(c.values[i])))
                                                  : fmt::Arg(c.values[i]);
    EXPECT_EQ(fmt::writeItem(*item, a), c.texts[i]) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sets, Blocks,
    ::testing::Values(
        BlockCase{{0.5, 2, -1.25, 3}, 0, 8, "(0pF5.2)", {" 0.50", " 2.00", "-1.25", " 3.00"}},
        BlockCase{{1000, 1e-12}, 0, 8, "(1pE7.1)", {"1.0E+03", "1.0E-12"}},
        BlockCase{{1000, 1e-12}, 0, std::nullopt, "(I4)", {"1000", "   0"}},
        BlockCase{{0, 0, 0}, 0, 8, "(0pF3 .1)", {"0.0", "0.0"}},
        BlockCase{{0, 0}, 2, 6, "(0pF5 .1)", {"  0.0"}},
        BlockCase{{0, 0}, 9, 6, "(0pF12.1)", {"         0.0"}},
        // Integral values are still reals when digits are given.
        BlockCase{{1, 2, 3}, 0, 8, "(0pF3.1)", {"1.0", "2.0", "3.0"}},
        BlockCase{{-5, 250}, 0, std::nullopt, "(I4)", {"  -5", " 250"}},
        // Mixed sign and magnitude, with leading blanks.
        BlockCase{{12.5, -0.125, 3}, 2, 6, "(0pF9.3)", {"   12.500", "   -0.125", "    3.000"}},
        BlockCase{{-2.5e8, 3.25e5, 1}, 0, 8, "(1pE9.2)", {"-2.50E+08", " 3.25E+05", " 1.00E+00"}},
        BlockCase{{1e-4, -3e-4}, 0, 6, "(1pE8.1)", {" 1.0E-04", "-3.0E-04"}},
        BlockCase{{9.99999999, 1}, 0, 8, "(0pF4.1)", {"10.0", " 1.0"}},
        BlockCase{{1e150, 2e3}, 0, 4, "(1pE8.1)", {"1.0E+150", " 2.0E+03"}}));

// A count of zero or an empty span both give no item and leave FMAT empty, whatever it held
// before.
TEST(Getfmat, NothingToFormatLeavesItBlank) {
  FORMATDATA fd = filled();
  std::string FMAT = "old";
  EXPECT_FALSE(GETFMAT(fd, FMAT, 0, 0, std::vector<double>{1.0}, 8));
  EXPECT_EQ(FMAT, "");
  FMAT = "old";
  EXPECT_FALSE(GETFMAT(fd, FMAT, 3, 0, std::span<const double>{}, 8));
  EXPECT_EQ(FMAT, "");
}

// WORK grows to the largest count seen (25) and stays at that size for a later, smaller block.
TEST(Getfmat, WorkArrayGrowsAndNeverShrinks) {
  FORMATDATA fd = filled();
  std::string FMAT;
  GETFMAT(fd, FMAT, 25, 0, std::vector<double>(25, 1.5), 8);
  EXPECT_EQ(fd.WORK.size(), 25u);
  GETFMAT(fd, FMAT, 4, 0, std::vector<double>(4, 1.5), 8);
  EXPECT_EQ(fd.WORK.size(), 25u);
}

// A NaN in the block keeps the item from being an integer kind; FINDFMATS writes texts containing
// "NaN" and "Inf".
TEST(Getfmat, NonFiniteValuesNeverBecomeIntegers) {
  FORMATDATA fd = filled();
  std::string FMAT;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const auto item = GETFMAT(fd, FMAT, 2, 0, std::vector<double>{nan, 2.0});
  ASSERT_TRUE(item);
  EXPECT_NE(item->kind, fmt::Kind::I);
  FINDFMATS(fd, {nan, std::numeric_limits<double>::infinity()}, 8);
  EXPECT_NE(fd.valtext(1).find("NaN"), std::string::npos);
  EXPECT_NE(fd.valtext(2).find("Inf"), std::string::npos);
}

// Significant digits the FINDFMATS text of x carries at 8 digits: 8, except
// in the fixed format below 0.1, whose 8 - trunc(log10|x| + 1) decimals hold
// fewer significant digits.
int carriedDigits(double x) {
  // Worked case: for x = 0.0123456789, nlsig = trunc(-0.908) = 0, so ndec = 8; leading =
  // floor(-1.908) + 1 = -1, giving min(8, 7) = 7 carried digits, as in "0.01234568". For 425,
  // nlsig = 3, ndec = 5 and leading = 3, giving 8.
  const double ax = std::fabs(x);
  if (ax >= 0.001 && ax < 1.0e7) {
    const int nlsig = static_cast<int>(std::trunc(std::log10(ax) + 1.0));
    const int ndec = std::max(8 - nlsig, 0);
    const int leading = static_cast<int>(std::floor(std::log10(ax))) + 1;  // digits before the point (<= 0 below 1)
    return std::min(8, leading + ndec);
  }
  return 8;
}

TEST(Findfmats, TextsReadBackAtTheirSignificantDigits) {
  FORMATDATA fd = filled();
  LINEPARSERDATA p;
  std::vector<double> values;
  // 86 exponents from -300 to 300 in steps of 7, each with six mantissas, among them ones that
  // round up across a power of ten.
  for (int e = -300; e <= 300; e += 7)
    for (double m : {1.0, 1.2345678901, 3.14159265358979, 9.99999999, 9.9999999999, 5.55555555555})
      values.push_back(m * std::pow(10.0, e));
  // Values just either side of the thresholds where the fixed and exponent forms change.
  for (double b : {1e-3, 1e7, 0.1, 1.0, 0.01})
    for (double f : {1.0, 1.0 - 1e-12, 1.0 + 1e-12, 1.0 - 1e-9}) values.push_back(b * f);
  int checked = 0;
  for (double v : values)
    for (double x : {v, -v}) {
      FINDFMATS(fd, {x}, 8);
      p.JCHR = fd.valtext(1);
      // The text must read back through the tokeniser as exactly one numeric token, not as a word.
      BREAK0(p);
      ASSERT_EQ(p.NPBK, 1) << fd.valtext(1);
      ASSERT_NE(p.ITYPE(1), ' ') << fd.valtext(1);
      const int digits = carriedDigits(x);
      // Half a unit in the last carried digit, plus rounding slack.
      const double tol = 0.5 * std::pow(10.0, std::floor(std::log10(std::fabs(x))) - digits + 1) * (1 + 1e-9) +
                         std::fabs(x) * 1e-15;
      EXPECT_NEAR(p.ANUMB(1), x, tol) << fd.valtext(1) << " digits " << digits;
      ++checked;
    }
  // The lists give 536 values, each checked with both signs: 1072 in all.
  EXPECT_GT(checked, 500);
}

}  // namespace
}  // namespace zv
