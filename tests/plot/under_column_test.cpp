// The lines a trace writes under the final-values column: broken at blanks
// to fit between the panels, placed under the column's last line, one after
// the other for the traces of one graph, the same line again in its place.
#include "plot/under_column.h"

#include "plot/final_values.h"
#include "plot/primitives.h"
#include "tests/plot/plot_fixture.h"

namespace zv::test {
namespace {

using Pieces = std::vector<std::string>;

const std::string STOP = " The beam is no longer finite after element 2 (Sol): the trace stops there.";
const std::string RADIUS = "  Minimum Beampipe Radius Req'd (Factor=  1.000)  R=    3.40 mm";

TEST(BreakAtBlanks, PiecesEndAtABlankAndKeepTheLinesIndent) {
  struct Case {
    const char* name;
    std::string line;
    int cells;
    Pieces want;
  };
  const Case cases[] = {
      // 45 and 30 characters; " element 2 (Sol):" would make the first 52.
      {"stop line in 47", STOP, 47, {" The beam is no longer finite after element 2", " (Sol): the trace stops there."}},
      // " element 2 (Sol): the trace stops there." is 40 characters.
      {"stop line in 39", STOP, 39, {" The beam is no longer finite after", " element 2 (Sol): the trace stops", " there."}},
      {"stop line in 40", STOP, 40, {" The beam is no longer finite after", " element 2 (Sol): the trace stops there."}},
      // "  Minimum ... (Factor=" is 40 characters, but the blanks after "="
      // pad its value: the factor stays with its name.
      {"radius line in 47", RADIUS, 47, {"  Minimum Beampipe Radius Req'd", "  (Factor=  1.000)  R=    3.40 mm"}},
      {"radius line in 40", RADIUS, 40, {"  Minimum Beampipe Radius Req'd", "  (Factor=  1.000)  R=    3.40 mm"}},
      {"radius line in 63", RADIUS, 63, {RADIUS}},
      {"just fits", "abc def", 7, {"abc def"}},
      {"one more than fits", "abc def", 6, {"abc", "def"}},
      {"trailing blanks are no characters", "ab   ", 2, {"ab"}},
      {"a word wider than a piece is cut", "abcdefgh ij", 4, {"abcd", "efgh", "ij"}},
      {"blank", "   ", 5, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(breakAtBlanks(c.line, c.cells), c.want) << c.name;
}

class UnderColumn : public PlotTest {
 protected:
  UnderColumn() { c.FILNAM = "sol.zvx"; }
  // The pieces of a line drawn at its place.
  Pieces draw(const std::string& line) {
    const UnderColumnPlace place = UNDERCOLUMN(p, line);
    Pieces out;
    int y = place.y;
    for (const std::string& piece : place.pieces) {
      out.push_back(std::to_string(place.x) + " " + std::to_string(y) + " " + piece);
      y -= d.ICSV;
    }
    return out;
  }
};

// The column of a trace with matching type 0 ends with its footer's time
// line: the matching type at 3037 - 8 x 50 = 2637, the footer four lines
// lower, its fourth line at 2437 - 3 x 50 = 2287. The lines go under it from
// the x of the emittance lines, 2000 - 8 x 30 - 9 x 30 = 1490, and end by 2900.
TEST_F(UnderColumn, UnderTheColumnOneAfterTheOtherAndTheSameLineInItsPlace) {
  FINGRAF(p, 0);
  ASSERT_EQ(texts().back().substr(0, 15), "1700 2287 TIME:");
  EXPECT_EQ(draw(STOP), (Pieces{"1490 2237  The beam is no longer finite after element 2",
                                "1490 2187  (Sol): the trace stops there."}));
  EXPECT_EQ(draw(RADIUS), (Pieces{"1490 2137   Minimum Beampipe Radius Req'd",
                                  "1490 2087   (Factor=  1.000)  R=    3.40 mm"}));
  // T: the same stop line is drawn again where it stands; another radius
  // goes under the lines there are.
  EXPECT_EQ(draw(STOP + "  "), (Pieces{"1490 2237  The beam is no longer finite after element 2",
                                       "1490 2187  (Sol): the trace stops there."}));
  EXPECT_EQ(draw("  R= 9.35 mm"), (Pieces{"1490 2037   R= 9.35 mm"}));
  // An overlay changes no column: the lines go on under the first one.
  FINGRAF(p, 2);
  EXPECT_EQ(draw("x"), (Pieces{"1490 1987 x"}));
  // A new picture without a column: from the column's top line, 3025 + 50 / 4.
  ERACE(p);
  EXPECT_EQ(draw(STOP), (Pieces{"1490 3037  The beam is no longer finite after element 2",
                                "1490 2987  (Sol): the trace stops there."}));
}

// The last piece of a line stands at the profile panel's top (75 + 1100) at
// the lowest; a line that would reach lower starts again right under the
// column.
TEST_F(UnderColumn, ALineThatWouldReachTheProfilePanelStartsAgainUnderTheColumn) {
  p.graph.columnEnd = 1275;
  EXPECT_EQ(draw("one"), (Pieces{"1490 1225 one"}));
  EXPECT_EQ(draw("two"), (Pieces{"1490 1175 two"}));  // its cell ends at 1225, the panel's top at 1175
  EXPECT_EQ(draw("three"), (Pieces{"1490 1225 three"}));
  p.graph.columnEnd = 1325;
  p.graph.under.clear();
  p.graph.nextUnder = 0;
  EXPECT_EQ(draw(STOP), (Pieces{"1490 1275  The beam is no longer finite after element 2",
                                "1490 1225  (Sol): the trace stops there."}));
  EXPECT_EQ(draw(RADIUS), (Pieces{"1490 1275   Minimum Beampipe Radius Req'd",
                                  "1490 1225   (Factor=  1.000)  R=    3.40 mm"}));
}

// On the cell of 36 x 60 the right column's labels (33 cells) start at
// 4000 - 33 x 36 = 2812, left of 2900: the pieces end by then, from
// 2000 - 17 x 36 = 1388: 39 cells.
TEST_F(UnderColumn, OnTheLargerCellThePiecesEndBeforeTheRightLabels) {
  d.ICSH = 36;
  d.ICSV = 60;
  p.graph.columnEnd = 2140;
  EXPECT_EQ(draw(STOP), (Pieces{"1388 2080  The beam is no longer finite after",
                                "1388 2020  element 2 (Sol): the trace stops", "1388 1960  there."}));
  for (const std::string& piece : UNDERCOLUMN(p, RADIUS).pieces)
    EXPECT_LE(1388 + 36 * static_cast<int>(piece.size()), 2812) << piece;
}

}  // namespace
}  // namespace zv::test
