// The projections picture: its six panels, titles and scale texts, the
// columns of a backward trace, the colours the grids take, and ellipses only
// where the projected determinant is positive, drawn on panels whose two
// ranges differ.
#include "plot/projections.h"

#include "tests/plot/plot_fixture.h"

namespace zv::test {
namespace {

class Projections : public PlotTest {
 protected:
  Projections() {
    d.N1 = 1;
    d.N2 = 10;
    d.XMI = 25.0;
    d.XPMI = 10.0;
    d.XMF = 40.0;
    d.XPMF = 16.0;
  }
  // Segments inside panel (column K, row J) in a colour.
  int segmentsIn(int K, int J, int colour) const {
    const double x0 = K == 1 ? 100 : 3000, y0 = 2125 - 900 * (J - 1);
    int n = 0;
    for (const Segment& s : segments())
      if (s.colour == colour && s.x0 > x0 && s.x0 < x0 + 900 && s.y0 > y0 && s.y0 < y0 + 900 && s.x1 > x0 &&
          s.x1 < x0 + 900 && s.y1 > y0 && s.y1 < y0 + 900)
        ++n;
    return n;
  }
  static constexpr int C3 = 31, C5 = 64;  // kit colours of indices 3 and 5
};

TEST_F(Projections, PanelsTitlesAndScalesOfAForwardTrace) {
  PROJEC(p);
  EXPECT_EQ(texts(), (std::vector<std::string>{
                         "130 2225 x-y   ", "130 2175  25.000 mm X  25.000 mm  ",
                         "3030 2225 x-y   ", "3030 2175  25.000 mm X  25.000 mm  ",
                         "130 1325 x-dp/p", "130 1275  25.000 mm X  25.000 mrad",
                         "3030 1325 x-dp/p", "3030 1275  25.000 mm X  25.000 mrad",
                         "130 425 y-dp/p", "130 375  25.000 mm X  10.000 mrad", "430 275 N1 =     1",
                         "3030 425 y-dp/p", "3030 375  25.000 mm X  10.000 mrad", "3330 275 N2 =    10"}));
  EXPECT_EQ(d.IX, 3030);
  EXPECT_EQ(d.IY, 425);
  EXPECT_EQ(d.LOWR, 0);
  EXPECT_EQ(k.record.lines().front(), "endpage");
  // Six grids of 3 + 3 lines; before any trace SIG is zero: no ellipse.
  EXPECT_EQ(segments().size(), 36u);
}

TEST_F(Projections, ABackwardTracePutsTheInitialBeamOnTheRightWithTheFinalRanges) {
  d.N1 = 12;
  d.N2 = 3;
  PROJEC(p);
  EXPECT_TRUE(hasText("3330 275 N1 =    12"));
  EXPECT_TRUE(hasText("430 275 N2 =     3"));
  EXPECT_TRUE(hasText("130 2175  40.000 mm X  40.000 mm  "));
  EXPECT_TRUE(hasText("3030 375  40.000 mm X  16.000 mrad"));
  // SIGI (with a beam) on the right, the zero SIG on the left.
  d.SIGI(1, 1) = 100.0;
  d.SIGI(3, 3) = 25.0;
  k.record.clear();
  PROJEC(p);
  EXPECT_EQ(segmentsIn(2, 1, C3), 72);
  EXPECT_EQ(segmentsIn(1, 1, C3), 0);
}

TEST_F(Projections, EllipsesOnlyWhereTheProjectedDeterminantIsPositive) {
  // No momentum spread in SIGI: rows 2 and 3 have none; SIG has one.
  d.SIGI(1, 1) = 100.0;
  d.SIGI(3, 3) = 25.0;
  d.SIGI(1, 3) = d.SIGI(3, 1) = 20.0;
  d.SIG = d.SIGI;
  d.SIG(5, 5) = 4.0;
  d.SIG(1, 5) = d.SIG(5, 1) = 5.0;
  d.SIG(3, 5) = d.SIG(5, 3) = 12.0;  // 25 * 4 - 144 < 0: no y-dp/p ellipse
  PROJEC(p);
  EXPECT_EQ(segmentsIn(1, 1, C3), 72);
  EXPECT_EQ(segmentsIn(1, 2, C5), 0);
  EXPECT_EQ(segmentsIn(1, 3, C3), 0);
  EXPECT_EQ(segmentsIn(2, 1, C3), 72);
  EXPECT_EQ(segmentsIn(2, 2, C5), 72);
  EXPECT_EQ(segmentsIn(2, 3, C3), 0);
}

TEST_F(Projections, TheEllipseIsThatOfTheSubMatrixOnUnequalRanges) {
  // y-dp/p of the initial beam: 25 mm across, 10 mrad up, so 18 and 45
  // plot units per unit. Every vertex satisfies v' S^-1 v = 1 for the 2 x 2
  // block S, to the unit the truncation takes off.
  const double s33 = 9.0, s55 = 4.0, s35 = 3.0;
  d.SIGI(3, 3) = s33;
  d.SIGI(5, 5) = s55;
  d.SIGI(3, 5) = d.SIGI(5, 3) = s35;
  PROJEC(p);
  const double det = s33 * s55 - s35 * s35;
  const auto level = [&](double u, double v) {
    const double y = u / 18.0, dp = v / 45.0;
    return (s55 * y * y - 2 * s35 * y * dp + s33 * dp * dp) / det;
  };
  int n = 0;
  for (const Segment& s : segments()) {
    if (s.colour != C3 || s.y0 > 1225 || s.x0 > 1000) continue;
    ++n;
    for (const auto& [px, py] : {std::pair{s.x0, s.y0}, std::pair{s.x1, s.y1}})
      EXPECT_TRUE(bracketsLevel(level, px - 550, py - 775, 1.0));
  }
  EXPECT_EQ(n, 72);
  // Its widest point: sqrt(s33) mm across, 54 units right of the centre.
  double right = 0;
  for (const Segment& s : segments())
    if (s.colour == C3 && s.y0 < 1225 && s.x0 < 1000) right = std::max(right, s.x1 - 550);
  EXPECT_NEAR(right, std::sqrt(s33) * 18.0, 1.0);
}

TEST_F(Projections, TheGridsTakeTheColourCurrentWhenTheyAreDrawn) {
  k.kit().drawing->colour(77);  // left by the previous command
  d.SIGI(1, 1) = 100.0;
  d.SIGI(3, 3) = 25.0;
  PROJEC(p);
  const std::vector<Segment> s = segments();
  ASSERT_GE(s.size(), 12u);
  EXPECT_EQ(s[0].colour, 77);
  // The second grid follows the first panel's ellipse.
  EXPECT_EQ(s[6 + 72].colour, C3);
  EXPECT_EQ(s[6 + 72].x0, 3000.5);
  // The third (row 2, left) follows the right panel's scale text, colour 1.
  EXPECT_EQ(s[12 + 72].colour, 223);
}

}  // namespace
}  // namespace zv::test
