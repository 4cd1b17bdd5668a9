// The formatter against gfortran's own output (recorded once in a fixture by
// tests/fixtures/text/make_reference.f90) and the format lists built in code.
#include <gtest/gtest.h>

#include <charconv>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "text/fortran_format.h"

namespace zv {
namespace {

struct RefCase {
  std::string kind;
  int w = 0, d = 0;
  std::string value;
  std::string expected;
};

std::vector<RefCase> loadReference() {
  std::ifstream in(std::string(ZV_FIXTURES) + "/text/fortran_reference.txt");
  std::vector<RefCase> out;
  std::string line;
  while (std::getline(in, line)) {
    const auto bar = line.find('|');
    std::istringstream head(line.substr(0, bar));
    RefCase c;
    head >> c.kind >> c.w >> c.d >> c.value;
    c.expected = line.substr(bar + 1, line.size() - bar - 2);
    out.push_back(c);
  }
  return out;
}

double toDouble(const std::string& s) {
  double v = 0.0;
  const char* first = s.data();
  bool neg = false;
  if (*first == '-') {
    neg = true;
    ++first;
  }
  std::from_chars(first, s.data() + s.size(), v);
  return neg ? -v : v;
}

std::string ours(const RefCase& c) {
  if (c.kind == "F") return fmt::fixed(toDouble(c.value), c.w, c.d);
  if (c.kind == "E") return fmt::expo(toDouble(c.value), c.w, c.d, 0);
  if (c.kind == "PE") return fmt::expo(toDouble(c.value), c.w, c.d, 1);
  if (c.kind == "2PE") return fmt::expo(toDouble(c.value), c.w, c.d, 2);
  if (c.kind == "I") return fmt::integer(std::stoll(c.value), c.w);
  return fmt::text(c.value, c.w);
}

TEST(FortranFormat, MatchesGfortranFieldByField) {
  const std::vector<RefCase> cases = loadReference();
  ASSERT_GT(cases.size(), 500u);
  int threeDigit = 0;
  for (const RefCase& c : cases) {
    SCOPED_TRACE(c.kind + std::to_string(c.w) + "." + std::to_string(c.d) + " of " + c.value);
    const std::string got = ours(c);
    ASSERT_EQ(got.size(), static_cast<std::size_t>(c.w < 0 ? c.value.size() : c.w));
    // Fortran drops the letter of a three-digit exponent ("1.0000+100");
    // where the field has a column to spare we keep it ("1.0000E+100"),
    // so that the tokeniser can read the text back.
    const auto sign = c.expected.find_last_of("+-");
    const bool fortranThreeDigit = (c.kind == "E" || c.kind == "PE" || c.kind == "2PE") && c.expected.find('E') == std::string::npos &&
                                   c.expected[0] != '*' && sign != std::string::npos && sign > 1;
    if (fortranThreeDigit && c.expected[0] == ' ') {
      ++threeDigit;
      std::string withLetter = c.expected.substr(1);
      withLetter.insert(sign - 1, "E");
      EXPECT_EQ(got, withLetter);
    } else {
      EXPECT_EQ(got, c.expected);
    }
  }
  EXPECT_GT(threeDigit, 0);
}

TEST(FortranFormat, ListWritesLiteralsBlanksAndRepeats) {
  using namespace fmt;
  const Format line{" X=", F(10, 4), X(2), "N=", I(5)};
  EXPECT_EQ(write(line, {1.5, 42}), " X=    1.5000  N=   42");
  const Format row{A(8), rep(3, {PE(12, 5), X(1)})};
  EXPECT_EQ(write(row, {"SIG", 1.0, -2.5e-3, 4.0e10}), "     SIG 1.00000E+00 -2.50000E-03  4.00000E+10 ");
  // Writing stops at the first edit item without a value; literals before it are written.
  EXPECT_EQ(write(Format{I(3), " mm", I(3), " end"}, {7}), "  7 mm");
  EXPECT_EQ(write(Format{A()}, {"whole text"}), "whole text");
}

TEST(FortranFormat, ScaleFactorTwoPutsTwoDigitsBeforeThePoint) {
  using namespace fmt;
  // The matching progress line: F11.4, then 2PE13.5 per residual.
  EXPECT_EQ(write(Format{F(11, 4), rep(2, PE(2, 13, 5))}, {0.1234, 1.234567e-3, -0.5}),
            "     0.1234  12.3457E-04 -50.0000E-02");
  // Every significant digit before the point (k = d + 1) leaves none after it;
  // a scale beyond that has no form.
  EXPECT_EQ(expo(12.0, 7, 1, 2), "12.E+00");
  EXPECT_EQ(expo(12.0, 9, 1, 3), "*********");
}

TEST(FortranFormat, CallerFaultsAreReported) {
  using namespace fmt;
  EXPECT_THROW(write(Format{I(3)}, {1.5}), std::invalid_argument);
  EXPECT_THROW(write(Format{F(6, 2)}, {"x"}), std::invalid_argument);
  EXPECT_THROW(write(Format{F(6, 2)}, {1.0, 2.0}), std::invalid_argument);
}

TEST(FortranFormat, NonFiniteValuesFillTheField) {
  EXPECT_EQ(fmt::fixed(std::numeric_limits<double>::quiet_NaN(), 6, 2), "   NaN");
  EXPECT_EQ(fmt::fixed(-std::numeric_limits<double>::infinity(), 10, 2), " -Infinity");
  EXPECT_EQ(fmt::expo(std::numeric_limits<double>::infinity(), 5, 2, 1), "  Inf");
  EXPECT_EQ(fmt::fixed(std::numeric_limits<double>::infinity(), 2, 0), "**");
}

}  // namespace
}  // namespace zv
