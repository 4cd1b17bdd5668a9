// What both kits' integer fields take and read: one sign at most, decimal
// digits within the int range, blanks around them; and what a field may
// hold on the way to one (it reads 0).
#include <gtest/gtest.h>

#include "kit/dialog_cells.h"

namespace kit {
namespace {

TEST(WholeNumberText, OneSignAndDigitsWithinTheIntRange) {
  struct Case {
    const char* text;
    bool whole;
    int value;
  };
  const Case cases[] = {
      {"2147483647", true, 2147483647},   {"2147483648", false, 0},
      {"-2147483648", true, -2147483647 - 1}, {"-2147483649", false, 0},
      {"3000000000", false, 0},           {"1,000", false, 0},
      {"1.000", false, 0},                {"1 000", false, 0},
      {" -5\t", true, -5},                {"+7", true, 7},
      {"007", true, 7},                   {"+-5", false, 0},
      {"-+5", false, 0},                  {"--5", false, 0},
      {"++5", false, 0},                  {"- 5", false, 0},
      {"1e3", false, 0},                  {"0x10", false, 0},
      {"", false, 0},                     {"-", false, 0},
  };
  for (const Case& c : cases) {
    int v = 0;
    EXPECT_EQ(readWholeNumber(c.text, v), c.whole) << "'" << c.text << "'";
    EXPECT_EQ(v, c.value) << "'" << c.text << "'";
  }
}

TEST(WholeNumberText, BlanksAndASignAloneStartANumberAndNothingElseDoes) {
  for (const char* start : {"", "  ", "-", "+", " - "}) EXPECT_TRUE(startsWholeNumber(start)) << "'" << start << "'";
  for (const char* other : {"5", "-5", "+-", "--", ",", "1,", "e"})
    EXPECT_FALSE(startsWholeNumber(other)) << "'" << other << "'";
}

}  // namespace
}  // namespace kit
