// The lines a trace writes under the final-values column: broken at blanks
// to fit between the panels, placed under the column's last line, one after
// the other for the traces of one graph, the same line again in its place,
// never over a text on the picture; a line with no room left is not drawn.
#include "plot/under_column.h"

#include "plot/final_values.h"
#include "plot/primitives.h"
#include "plot/screen_text.h"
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
  // The pieces of a line drawn at its place, as the program draws them.
  Pieces draw(const std::string& line) {
    const UnderColumnPlace place = UNDERCOLUMN(p, line);
    Pieces out;
    int y = place.y;
    for (const std::string& piece : place.pieces) {
      WRTSS(p, place.x, y, piece, 1);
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

// The lines go down from under the column to the plot area's bottom
// (75): a line whose last piece would stand lower is not drawn, and from
// then on no new line is, so that none seems to follow a line the picture
// lacks; a line that stands already is drawn again at its place.
TEST_F(UnderColumn, TheLastRowThatFitsIsThePlotAreasBottom) {
  p.graph.columnEnd = 275;
  EXPECT_EQ(draw("one"), (Pieces{"1490 225 one"}));
  EXPECT_EQ(draw("two"), (Pieces{"1490 175 two"}));
  EXPECT_EQ(draw("three"), (Pieces{"1490 125 three"}));
  EXPECT_EQ(draw("four"), (Pieces{"1490 75 four"}));  // on the bottom
  EXPECT_EQ(draw("five"), Pieces{});                  // at 25: below it
  EXPECT_EQ(draw("six"), Pieces{});
  EXPECT_EQ(draw("two"), (Pieces{"1490 175 two"}));
  EXPECT_EQ(texts().size(), 5u);  // four lines, and "two" again

  // A line of two pieces: its second on the bottom, or one unit below.
  struct Case {
    int columnEnd;
    Pieces want;
  };
  for (const Case& c : {Case{175, {"1490 125  The beam is no longer finite after element 2",
                                   "1490 75  (Sol): the trace stops there."}},
                        Case{174, {}}}) {
    ERACE(p);
    p.graph.columnEnd = c.columnEnd;
    EXPECT_EQ(draw(STOP), c.want) << c.columnEnd;
  }
}

// A text on the picture under the column (here a 50-high cell from y 1000
// or 1001, over x 1500..1590) is passed over: a piece may end where it
// starts, and a line whose piece would reach one unit into it goes on to
// the next row that is clear, the lines after it below it.
TEST_F(UnderColumn, ALinePassesOverATextOnThePicture) {
  struct Case {
    int textY;
    Pieces want;
  };
  for (const Case& c : {Case{1000, {"1490 1100 one", "1490 1050 two", "1490 950 three"}},
                        Case{1001, {"1490 1100 one", "1490 950 two", "1490 900 three"}}}) {
    ERACE(p);
    WRTSS(p, 1500, c.textY, "SOL", 1);
    p.graph.columnEnd = 1150;
    Pieces got;
    for (const char* line : {"one", "two", "three"}) {
      const Pieces drawn = draw(line);
      got.insert(got.end(), drawn.begin(), drawn.end());
    }
    EXPECT_EQ(got, c.want) << c.textY;
  }
  // A text ending where a piece starts is no cover: "SOL" at 1400 ends at 1490.
  ERACE(p);
  WRTSS(p, 1400, 1100, "SOL", 1);
  p.graph.columnEnd = 1150;
  EXPECT_EQ(draw("one"), (Pieces{"1490 1100 one"}));
}

// A text covers its cells up to its last character's: "one" at 1490 covers
// 1490..1580. "SOL" from 1430 has its L on 1490..1520, from 1550 its S on
// 1550..1580: "one" would cover that one cell, and goes a row lower. From
// 1580 "SOL" starts where "one" ends.
TEST_F(UnderColumn, ALineCoveringOneCharacterOfATextGoesOn) {
  struct Case {
    int textX;
    Pieces want;
  };
  for (const Case& c : {Case{1430, {"1490 1050 one"}}, Case{1550, {"1490 1050 one"}}, Case{1580, {"1490 1100 one"}}}) {
    ERACE(p);
    WRTSS(p, c.textX, 1100, "SOL", 1);
    p.graph.columnEnd = 1150;
    EXPECT_EQ(draw("one"), c.want) << c.textX;
  }
}

// A text asked above the page's top edge stands on its top row, 3100 - 50 =
// 3050, and a line passes it there: a centroid mark "+" (drawn where the
// centroid is, off its panel too) from x 1882 covers 1882..1912. On a
// picture without a column the stop line starts at 3025 + 50 / 4 = 3037, its
// first piece over 1520..2840 and 3037..3087, which holds the mark: it goes
// a row lower. Asked at 3087 the mark's cell would clear that row were it
// where it was asked. From 2840 the mark starts where the piece ends.
TEST_F(UnderColumn, ALinePassesATextMovedDownFromAboveThePage) {
  struct Case {
    int markX, markY;
    Pieces want;
  };
  const Pieces lower{"1490 2987  The beam is no longer finite after element 2",
                     "1490 2937  (Sol): the trace stops there."};
  for (const Case& c : {Case{1882, 3455, lower}, Case{1882, 3087, lower},
                        Case{2840, 3455,
                             {"1490 3037  The beam is no longer finite after element 2",
                              "1490 2987  (Sol): the trace stops there."}}}) {
    ERACE(p);
    WRTSS(p, c.markX, c.markY, "+", 1);
    ASSERT_EQ(texts().back(), std::to_string(c.markX) + " 3050 +");
    EXPECT_EQ(draw(STOP), c.want) << c.markX << " " << c.markY;
  }
}

// On the small screen (cell 36 x 60) a column of 20 printout values and a
// matching block ends at y 400, below the profile panel's top (1175): the
// stop line and the radius line each take rows of their own under it, down
// to the plot area's bottom (75).
TEST_F(UnderColumn, UnderAColumnEndingBelowTheProfilePanelsTop) {
  c.IWINWID = 800;
  d.ICSH = 36;
  d.ICSV = 60;
  p.graph.columnEnd = 400;
  const std::string stop25 = " The beam is no longer finite after element 25 (Sol): the trace stops there.";
  const std::string notReached = "  Minimum Beampipe Radius Req'd (Factor=  1.000)  R= not reached";
  EXPECT_EQ(draw(stop25), (Pieces{"1388 340  The beam is no longer finite after",
                                  "1388 280  element 25 (Sol): the trace stops", "1388 220  there."}));
  EXPECT_EQ(draw(notReached),
            (Pieces{"1388 160   Minimum Beampipe Radius Req'd", "1388 100   (Factor=  1.000)  R= not reached"}));
  // The next trace's differing stop line has no room left.
  EXPECT_EQ(draw(" The beam is no longer finite after element 26 (Sol): the trace stops there."), Pieces{});
  EXPECT_EQ(draw(notReached),
            (Pieces{"1388 160   Minimum Beampipe Radius Req'd", "1388 100   (Factor=  1.000)  R= not reached"}));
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
