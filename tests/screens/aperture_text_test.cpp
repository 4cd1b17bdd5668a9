// The aperture command's texts: the factor as typed, and the filters of its
// file dialog.
#include <gtest/gtest.h>

#include "resources/file_filters.h"
#include "screens/aperture.h"

namespace zv {
namespace {

// A number is read from the text's first word: leading blanks and newlines are skipped, a comma or
// blank ends it, and a Fortran D exponent counts ("1.5D-1" gives 0.15). A word with letters joined
// to the number, or no word at all, gives no factor.
TEST(ApertureFactor, TheFirstWordWhenItIsANumber) {
  struct Case {
    const char* text;
    std::optional<double> factor;
  };
  const Case cases[] = {
      {"1.5", 1.5},        {"  2", 2.0},           {"0", 0.0},          {"-3.25", -3.25},  {"1.5D-1", 0.15},
      {"2, more", 2.0},    {"4 and so on", 4.0},   {"\n7\n", 7.0},      {"abc", std::nullopt},
      {"", std::nullopt},  {"   ", std::nullopt}, {"1.5x", std::nullopt}, {",", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(apertureFactor(c.text), c.factor) << '"' << c.text << '"';
}

TEST(ApertureFactor, TheTableHeaderWritesTheFactorInThirteenPlaces) {
  EXPECT_EQ(apertureTableHeader(2.0)[0],
            " ZELVANE PROFILES/APERTURE DATA (Aperture Multiplication Factor=      2.000000)");
  // 1.0e9 needs more than thirteen places at six decimals, so the field is filled with thirteen
  // asterisks.
  EXPECT_EQ(apertureTableHeader(1.0e9)[0],
            " ZELVANE PROFILES/APERTURE DATA (Aperture Multiplication Factor= *************)");
  EXPECT_EQ(apertureTableHeader(1.0).size(), 8u);
  // The first 20 characters of the name, the date after 37 blanks.
  EXPECT_EQ(apertureFileHeader("a_long_file_name_of_thirty.zvx", "03/05/2006", "c")[0],
            " FILENAME: a_long_file_name_of_" + std::string(37, ' ') + "03/05/2006");
}

TEST(FileFilters, PairsUpToTheLastClosingBar) {
  const std::vector<kit::FileFilter> f = FILEFILTERS(APERTURE_FILTER_TEXT);
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[0].description, "Aperture file (*.txt) ");
  EXPECT_EQ(f[0].patterns, "*.txt");
  EXPECT_EQ(f[1].patterns, "*.*");
  // Only a pair closed by a bar counts: here "B |*.b" has no closing bar, so one filter is left.
  EXPECT_EQ(FILEFILTERS("A |*.a|B |*.b").size(), 1u);
  EXPECT_TRUE(FILEFILTERS("").empty());
}

}  // namespace
}  // namespace zv
