#include "plot/ellipse.h"

#include "plot/bkgnd.h"
#include "plot/primitives.h"

#include "tests/plot/plot_fixture.h"

namespace zv::test {
namespace {

class Ellipse : public PlotTest {
 protected:
  // A panel 100..1000 x 2125..3025 showing +-range on both axes.
  void panel(double xr, double xpr) {
    d.IXY(1) = 100;
    d.IXY(2) = 1000;
    d.IXY(3) = 2125;
    d.IXY(4) = 3025;
    d.XY(1) = -xr;
    d.XY(2) = xr;
    d.XY(3) = -xpr;
    d.XY(4) = xpr;
  }
};

struct Twiss {
  double a, b, e;
};

TEST_F(Ellipse, EveryVertexLiesOnTheEllipseToRounding) {
  // All four fit their panel (sqrt(e beta), sqrt(e gamma) under 2).
  // Truncation puts the true point within one unit of each vertex, towards
  // the centre; so the ellipse's level function, evaluated over the unit
  // neighbourhood of the vertex, brackets the emittance.
  for (const Twiss t : {Twiss{0.0, 1.0, 1.0}, Twiss{1.5, 2.0, 0.8}, Twiss{-2.0, 2.0, 0.6}, Twiss{0.3, 3.0, 0.4}}) {
    k.record.clear();
    panel(2.0, 2.0);
    ELLIPSE(p, t.a, t.b, t.e, 0, 0, 2);
    const double ux = 900.0 / 4.0, uy = 900.0 / 4.0;  // units per mm and per mrad
    const double g = (1 + t.a * t.a) / t.b;
    auto level = [&](double u, double v) {
      const double x = u / ux, xp = v / uy;
      return g * x * x + 2 * t.a * x * xp + t.b * xp * xp;
    };
    const auto segs = segments();
    ASSERT_EQ(segs.size(), 72u);
    for (const Segment& s : segs) {
      for (const auto& [px, py] : {std::pair{s.x0, s.y0}, std::pair{s.x1, s.y1}})
        EXPECT_TRUE(bracketsLevel(level, px - 550, py - 2575, t.e)) << t.a;
      EXPECT_EQ(s.colour, 159);
    }
  }
}

// The panel's two ranges differ (2 mm across, 8 mrad up): x takes 225
// units per mm, x' 56.25 per mrad, so a vertical offset scaled by the
// horizontal range puts the vertices off the ellipse.
TEST_F(Ellipse, UnequalRangesScaleEachAxisByItsOwnRange) {
  for (const Twiss t : {Twiss{0.0, 0.5, 2.0}, Twiss{1.5, 0.25, 3.0}, Twiss{-0.8, 0.4, 1.5}}) {
    k.record.clear();
    panel(2.0, 8.0);
    ELLIPSE(p, t.a, t.b, t.e, 0, 0, 2);
    const double g = (1 + t.a * t.a) / t.b;
    const auto level = [&](double u, double v) {
      const double x = u / 225.0, xp = v / 56.25;
      return g * x * x + 2 * t.a * x * xp + t.b * xp * xp;
    };
    const auto segs = segments();
    ASSERT_EQ(segs.size(), 72u);
    double top = 0;
    for (const Segment& s : segs) {
      top = std::max(top, s.y1 - 2575);
      for (const auto& [px, py] : {std::pair{s.x0, s.y0}, std::pair{s.x1, s.y1}})
        EXPECT_TRUE(bracketsLevel(level, px - 550, py - 2575, t.e)) << t.a;
    }
    // The ellipse's height: sqrt(e gamma) mrad.
    EXPECT_NEAR(top, std::sqrt(t.e * g) * 56.25, 1.5) << t.a;
  }
}

TEST_F(Ellipse, UnitCircleStartsOnTheRightAndClosesThroughItsMirror) {
  panel(2.0, 2.0);
  ELLIPSE(p, 0.0, 1.0, 1.0, 0, 0, 3);
  const auto segs = segments();
  ASSERT_EQ(segs.size(), 72u);
  EXPECT_EQ(segs[0].x0, 550 + 225);
  EXPECT_EQ(segs[0].y0, 2575);
  EXPECT_EQ(segs[1].x0, 550 - 225);  // the mirror through the centre
  // The last step reaches the left end of the upper half.
  EXPECT_EQ(segs[70].x1, 550 - 225);
  EXPECT_EQ(segs[70].y1, 2575);
  for (const Segment& s : segs) {
    EXPECT_NEAR(std::hypot(s.x1 - 550, s.y1 - 2575), 225, 1.5);
  }
}

TEST_F(Ellipse, DashedDrawsTheOddStepsOnly) {
  panel(2.0, 2.0);
  ELLIPSE(p, 0.0, 1.0, 1.0, 1, 0, 2);
  const auto segs = segments();
  ASSERT_EQ(segs.size(), 36u);
  // Step 1 runs from 0 to 5 degrees, step 3 from 10 to 15.
  EXPECT_NEAR(std::atan2(segs[2].y0 - 2575, segs[2].x0 - 550) * 180 / M_PI, 10, 0.5);
}

TEST_F(Ellipse, NothingForNoBetaOrANegativeOrZeroEmittance) {
  panel(2.0, 2.0);
  for (const Twiss t : {Twiss{0, 0, 1}, Twiss{0, 1, -1}, Twiss{0, 1, 0}, Twiss{0, -1, 1}, Twiss{0, std::nan(""), 1}})
    ELLIPSE(p, t.a, t.b, t.e, 0, 1, 2);
  EXPECT_TRUE(k.record.lines().empty());
}

TEST_F(Ellipse, ALargeEllipseRunsAlongThePanelEdges) {
  panel(2.0, 2.0);
  ELLIPSE(p, 0.5, 1.0, 40.0, 0, 0, 2);
  for (const Segment& s : segments()) {
    for (double x : {s.x0, s.x1}) EXPECT_TRUE(x >= 100 && x <= 1000) << x;
    for (double y : {s.y0, s.y1}) EXPECT_TRUE(y >= 2125 && y <= 3025) << y;
  }
  // A zero range makes the scale infinite: clamped, still inside the panel.
  k.record.clear();
  panel(0.0, 0.0);
  ELLIPSE(p, 0.5, 1.0, 1.0, 0, 0, 2);
  ASSERT_EQ(segments().size(), 72u);
  for (const Segment& s : segments()) EXPECT_TRUE(s.x1 >= 100 && s.x1 <= 1000 && s.y1 >= 2125 && s.y1 <= 3025);
}

TEST_F(Ellipse, CentroidMarksOnlyWithAnOffsetAndUnclipped) {
  panel(2.0, 2.0);
  d.BEAMC(1) = 1.0;
  d.BEAMC(2) = -0.5;
  d.BEAMC(3) = 10.0;  // far outside the panel: the mark is not clipped
  d.BEAMC(4) = 0.0;
  ELLIPSE(p, 0, 1, 1, 0, 1, 2);
  EXPECT_TRUE(texts().empty());
  d.IDISC = 1;
  ELLIPSE(p, 0, 1, 1, 0, 1, 2);
  ELLIPSE(p, 0, 1, 1, 0, 2, 3);
  ELLIPSE(p, 0, 1, 1, 0, 3, 3);
  // x: 550 + 225 - 15, 2575 - 112 - 16; y: 550 + 2250 - 15, 2575 + 0 - 25.
  EXPECT_EQ(texts(), (std::vector<std::string>{"760 2447 +", "2785 2550 *"}));
  // Unequal ranges: each offset by its own axis, 225 per mm across and
  // 56.25 per mrad up.
  k.record.clear();
  panel(2.0, 8.0);
  d.BEAMC(4) = 2.0;
  ELLIPSE(p, 0, 1, 1, 0, 1, 2);
  ELLIPSE(p, 0, 1, 1, 0, 2, 3);
  EXPECT_EQ(texts(), (std::vector<std::string>{"760 2531 +", "2785 2662 *"}));
}

// The scale lines and A/B labels of both columns, on both character cells.
// A text ends one cell per character after its start; one that would end
// past the right edge (4000) starts there less its length.
TEST_F(PlotTest, ThePhaseSpaceTextsEndWithinThePage) {
  struct Case {
    int ICSH;
    int scaleX, labelX;  // where the right column's scale lines and labels start
  };
  // 31 and 33 characters: 3000 + 31 * 30 = 3930 fits; 3015 + 33 * 30 = 4005
  // does not (4000 - 990 = 3010); with 36 units 4000 - 1116 and 4000 - 1188.
  for (const Case& c : {Case{30, 3000, 3010}, Case{36, 2884, 2812}}) {
    SCOPED_TRACE(c.ICSH);
    k.record.clear();
    d.ICSH = c.ICSH;
    d.ICSV = c.ICSH == 36 ? 60 : 50;
    d.XMI = 2.5;
    d.XPMI = 7.5;
    d.XMF = d.XPMF = 10.0;
    d.JPLT = 1;
    d.BEAMO = {{-5.88594e-3, 0.764477, 1.25, 0.327220}};
    d.EMITO = {{10.0, 10.0}};
    BKGND(p, 0);
    DRWLIP(p, 1);
    DRWLIP(p, 2);
    std::vector<int> left, right;
    for (const std::string& t : texts()) {
      std::istringstream in(t);
      int x = 0, y = 0;
      in >> x >> y;
      const std::string text = t.substr(t.find(' ', t.find(' ') + 1) + 1);
      const std::size_t cells = text.find_last_not_of(' ') + 1;
      EXPECT_LE(x + static_cast<int>(cells) * c.ICSH, 4000) << t;
      if (text.find(" mrad") != std::string::npos || text.find(" A=") == 1) (x < 2000 ? left : right).push_back(x);
    }
    const int half = c.ICSH / 2;
    EXPECT_EQ(left, (std::vector<int>{100, 100, 100 + half, 100 + half}));
    EXPECT_EQ(right, (std::vector<int>{c.scaleX, c.scaleX, c.labelX, c.labelX}));
  }
}

TEST_F(PlotTest, DrwlipDrawsBothPlanesWithLabelsAndCaption) {
  d.JPLT = 1;
  d.XMI = 2.0;
  d.XPMI = 2.0;
  d.XMF = 4.0;
  d.XPMF = 4.0;
  d.BEAMO(1) = 1.2345;
  d.BEAMO(2) = 0.5;
  d.BEAMO(3) = -1.0;
  d.BEAMO(4) = 2.0;
  d.EMITO(1) = 1.0;
  d.EMITO(2) = 1.0;
  d.N1 = 1;
  d.N2 = 10;
  d.NEL1 = 1;
  d.NEL2 = 10;
  DRWLIP(p, 1);
  EXPECT_TRUE(hasText("115 2975 H A= 1.23450E+00   B= 5.00000E-01"));
  EXPECT_TRUE(hasText("115 2075 V A=-1.00000E+00   B= 2.00000E+00"));
  EXPECT_TRUE(hasText("280 3050 Beam at NEL1=1"));
  EXPECT_EQ(d.IY, 2075);
  // Colours: x ellipse in index 2, y in index 3, each panel inside its box.
  int xs = 0, ys = 0;
  for (const Segment& s : segments()) {
    if (s.colour == 159) {
      ++xs;
      EXPECT_GE(s.y1, 2125);
    }
    if (s.colour == 31) {
      ++ys;
      EXPECT_LE(s.y1, 2125);
    }
  }
  EXPECT_EQ(xs, 72);
  EXPECT_EQ(ys, 72);
  DRWLIP(p, 2);
  EXPECT_TRUE(hasText("3180 3050 Beam at NEL2=10"));
}

// Each column with ranges of its own, unequal across and up: every
// vertex of the x and y ellipses lies on its ellipse at those scales.
TEST_F(PlotTest, DrwlipScalesEachPanelByItsColumnsTwoRanges) {
  d.JPLT = 1;
  d.XMI = 2.0;
  d.XPMI = 8.0;
  d.XMF = 5.0;
  d.XPMF = 4.0;
  d.BEAMO = {{0.5, 0.4, -1.0, 0.25}};
  d.EMITO = {{2.0, 1.5}};
  for (const int J : {1, 2}) {
    k.record.clear();
    DRWLIP(p, J);
    const double ux = 450.0 / (J == 1 ? 2.0 : 5.0), uy = 450.0 / (J == 1 ? 8.0 : 4.0);
    const int xc = J == 1 ? 550 : 3450;
    int n = 0;
    for (const Segment& s : segments()) {
      const int I = s.colour == 159 ? 1 : 2;
      const double a = d.BEAMO(2 * I - 1), b = d.BEAMO(2 * I), e = d.EMITO(I), g = (1 + a * a) / b;
      const int yc = I == 1 ? 2575 : 1675;
      const auto level = [&](double u, double v) {
        const double x = u / ux, xp = v / uy;
        return g * x * x + 2 * a * x * xp + b * xp * xp;
      };
      for (const auto& [px, py] : {std::pair{s.x0, s.y0}, std::pair{s.x1, s.y1}})
        EXPECT_TRUE(bracketsLevel(level, px - xc, py - yc, e)) << J;
      ++n;
    }
    EXPECT_EQ(n, 144) << J;
  }
}

// A plane without emittance (EMITO 0) has no ellipse and no Twiss values of
// its own: its label says so, in its colour, where the values stand; the
// other plane is drawn as ever.
TEST_F(PlotTest, DrwlipSaysWhichPlaneHasNoEmittance) {
  d.JPLT = 1;
  d.XMI = d.XPMI = d.XMF = d.XPMF = 2.0;
  d.BEAMO = {{0.5, 0.764, 0.0, 0.327}};  // y as the input left it
  // A text at height y, wherever it starts.
  const auto at = [&](int y, const std::string& text) {
    for (const std::string& t : texts())
      if (t.substr(t.find(' ') + 1) == std::to_string(y) + " " + text) return true;
    return false;
  };
  for (const int none : {1, 2}) {
    k.record.clear();
    p.graph = GRAPH_TEXTS{};  // a graph of its own
    d.EMITO = none == 2 ? Vec1<double, 2>{{10.0, 0.0}} : Vec1<double, 2>{{0.0, 10.0}};
    DRWLIP(p, 2);
    EXPECT_TRUE(none == 2 ? at(2075, "V no emittance") : at(2975, "H no emittance")) << none;
    EXPECT_TRUE(none == 2 ? at(2975, "H A= 5.00000E-01   B= 7.64000E-01") : at(2075, "V A= 0.00000E+00   B= 3.27000E-01"))
        << none;
    int drawn = 0, other = 0;
    for (const Segment& s : segments()) (s.colour == (none == 2 ? 159 : 31) ? drawn : other) += 1;
    EXPECT_EQ(drawn, 72) << none;
    EXPECT_EQ(other, 0) << none;
  }
}

TEST_F(PlotTest, DrwlipBackwardExchangesTheWordsNotTheNumbers) {
  d.JPLT = 1;
  d.XMI = d.XPMI = d.XMF = d.XPMF = 2.0;
  d.BEAMO(2) = d.BEAMO(4) = 1.0;
  d.EMITO(1) = d.EMITO(2) = 1.0;
  d.N1 = 10;
  d.N2 = 1;
  d.NEL1 = 1;
  d.NEL2 = 10;
  DRWLIP(p, 1);
  DRWLIP(p, 2);
  EXPECT_TRUE(hasText("280 3050 Beam at NEL2=1"));
  EXPECT_TRUE(hasText("3180 3050 Beam at NEL1=10"));
  k.record.clear();
  d.JPLT = 0;  // a silent trace draws nothing
  DRWLIP(p, 1);
  EXPECT_TRUE(k.record.lines().empty());
}

// The traces of one graph (G, then T over it): a label or caption that
// differs from those standing takes the next free row of its panel, one
// cell lower each; the same text again is drawn where it stands; a new
// picture starts from the top row again.
class GraphTexts : public PlotTest {
 protected:
  GraphTexts() {
    d.JPLT = 1;
    d.XMI = d.XPMI = d.XMF = d.XPMF = 2.0;
    d.BEAMO = {{0.5, 1.25, -0.25, 0.75}};
    d.EMITO = {{1.0, 1.0}};
    d.N1 = d.NEL1 = 1;
    d.N2 = d.NEL2 = 10;
  }
  // The texts drawn since the last look.
  std::vector<std::string> fresh() {
    std::vector<std::string> t = texts();
    k.record.clear();
    return t;
  }
};

TEST_F(GraphTexts, ALaterTraceOfTheGraphLabelsItsBeamOnTheNextFreeRow) {
  // The right labels (33 cells) would end at 3015 + 990 > 4000: they start at 3010.
  DRWLIP(p, 2);
  const std::vector<std::string> g{"3010 2975 H A= 5.00000E-01   B= 1.25000E+00",
                                   "3010 2075 V A=-2.50000E-01   B= 7.50000E-01", "3180 3050 Beam at NEL2=10"};
  EXPECT_EQ(fresh(), g);
  DRWLIP(p, 2);  // the same beam: the same texts at the same places
  EXPECT_EQ(fresh(), g);
  DRWLIPNOTREACHED(p, 2);  // a trace that stops: its own row, under G's
  EXPECT_EQ(fresh(), (std::vector<std::string>{"3015 2925 H not reached", "3015 2025 V not reached",
                                               "3180 3050 Beam at NEL2=10"}));
  EXPECT_EQ(d.IY, 2025);  // at the y panel's label
  d.BEAMO(1) = -0.5;  // another x beam: the third row; y as the first trace's
  DRWLIP(p, 2);
  EXPECT_EQ(fresh(), (std::vector<std::string>{"3010 2875 H A=-5.00000E-01   B= 1.25000E+00",
                                               "3010 2075 V A=-2.50000E-01   B= 7.50000E-01",
                                               "3180 3050 Beam at NEL2=10"}));
  // The left column's rows are its own.
  DRWLIP(p, 1);
  EXPECT_EQ(fresh(), (std::vector<std::string>{"115 2975 H A=-5.00000E-01   B= 1.25000E+00",
                                               "115 2075 V A=-2.50000E-01   B= 7.50000E-01",
                                               "280 3050 Beam at NEL1=1"}));
  ERACE(p);
  k.record.clear();
  d.BEAMO(1) = 0.5;
  DRWLIPNOTREACHED(p, 2);  // a new picture: the top row again
  EXPECT_EQ(fresh(), (std::vector<std::string>{"3015 2975 H not reached", "3015 2075 V not reached",
                                               "3180 3050 Beam at NEL2=10"}));
}

TEST_F(GraphTexts, AnotherCaptionGoesIntoTheTopPanelAheadOfItsLabels) {
  DRWLIP(p, 2);
  k.record.clear();
  d.NEL2 = 7;  // the overlay's beam is at element 7
  DRWLIP(p, 2);
  EXPECT_EQ(fresh(), (std::vector<std::string>{"3010 2875 H A= 5.00000E-01   B= 1.25000E+00",
                                               "3010 2075 V A=-2.50000E-01   B= 7.50000E-01",
                                               "3180 2925 Beam at NEL2=7"}));
  d.NEL2 = 10;  // back at the first caption: over the column again
  DRWLIP(p, 2);
  EXPECT_EQ(fresh(), (std::vector<std::string>{"3010 2975 H A= 5.00000E-01   B= 1.25000E+00",
                                               "3010 2075 V A=-2.50000E-01   B= 7.50000E-01",
                                               "3180 3050 Beam at NEL2=10"}));
}

// A panel of 900 holds its rows down to the one just above its scale line
// (at the panel's bottom + one cell): 900 / 50 - 2 = 16 rows from 2975 to
// 2225 on a cell of 50, 900 / 60 - 2 = 13 from 2965 to 2245 on one of 60.
// When all are taken, the last is used again.
TEST_F(GraphTexts, TheRowsEndAboveThePanelsScaleLine) {
  struct Case {
    int ICSH, ICSV, rows, lastY;
  };
  for (const Case t : {Case{30, 50, 16, 2225}, Case{36, 60, 13, 2245}}) {
    SCOPED_TRACE(t.ICSV);
    ERACE(p);
    d.ICSH = t.ICSH;
    d.ICSV = t.ICSV;
    std::vector<int> ys;
    for (int n = 0; n <= t.rows; ++n) {
      k.record.clear();
      d.BEAMO(1) = n;
      DRWLIP(p, 1);
      ys.push_back(std::stoi(texts()[0].substr(texts()[0].find(' ') + 1)));
    }
    for (int n = 0; n < t.rows; ++n) EXPECT_EQ(ys[static_cast<std::size_t>(n)], 3025 - (n + 1) * t.ICSV) << n;
    EXPECT_EQ(ys[static_cast<std::size_t>(t.rows - 1)], t.lastY);
    EXPECT_EQ(ys.back(), t.lastY);
    EXPECT_GE(t.lastY, 2125 + 2 * t.ICSV);  // the scale line's cell ends there
  }
}

}  // namespace
}  // namespace zv::test
