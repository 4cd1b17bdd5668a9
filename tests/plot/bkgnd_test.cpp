#include "plot/bkgnd.h"

#include "tests/plot/plot_fixture.h"

namespace zv::test {
namespace {

class Frame : public PlotTest {
 protected:
  Frame() {
    d.XMI = d.XMF = 5.0;
    d.XPMI = d.XPMF = 10.0;
    d.YM = 25.0;
  }
  // Elements 1..n: drifts of 100 mm unless set otherwise; type 0 after them.
  void line(int n) {
    for (int i = 1; i <= n; ++i) {
      d.NT(i) = NT_DRIFT;
      d.A(1, i) = 100.0;
    }
    d.NT(n + 1) = NT_END;
    d.NP1 = 1;
    d.NP2 = n;
  }
  // The texts drawn at the label lines of the element row.
  std::vector<std::string> labelsAt(int y) const {
    std::vector<std::string> out;
    for (const std::string& t : texts()) {
      std::istringstream in(t);
      int x = 0, ty = 0;
      in >> x >> ty;
      if (ty == y) out.push_back(t);
    }
    return out;
  }
};

TEST_F(Frame, PanelsScalesAndTextsOfANewGraph) {
  line(3);
  d.BETAX = 2.0;
  d.IX = 1234;
  d.IY = 567;
  d.LOWR = 300;
  BKGND(p, 0);
  EXPECT_EQ(d.IX, 1234);
  EXPECT_EQ(d.IY, 567);
  EXPECT_EQ(d.LOWR, 0);
  EXPECT_EQ(k.record.starting("endpage").size(), 1u);
  for (const char* t : {"100 2175   5.000 mm   X      10.000 mrad", "100 1275   5.000 mm   X      10.000 mrad",
                        "3000 2175   5.000 mm   X      10.000 mrad", "3000 1275   5.000 mm   X      10.000 mrad",
                        "3780 1200 NP2=3", "100 1125   25.00 mm (Horiz)", "1300 1125     2.0 mm/mrad (BETAX)",
                        "100 125   25.00 mm (Vert)", "100 1200 NP1=1", "3330 125 Length=   300.00mm"})
    EXPECT_TRUE(hasText(t)) << t;
  EXPECT_FALSE(hasText("1300 125     0.0 mm/mrad (BETAY)"));
  EXPECT_EQ(d.IXL, 100);
  EXPECT_EQ(d.IYM, 625);
  EXPECT_DOUBLE_EQ(d.DIS, 300.0);
  EXPECT_DOUBLE_EQ(d.XCON, 3800.0 / 300.0);
  EXPECT_DOUBLE_EQ(d.YCON, 22.0);
  EXPECT_DOUBLE_EQ(d.PCON, 22.0 * 25.0 / 360.0);
  EXPECT_DOUBLE_EQ(d.BXCON, 22.0 * 25.0 / 2.0);
  EXPECT_DOUBLE_EQ(d.BYCON, 0.0);
  // The profile panel is the current one after the frame.
  EXPECT_EQ(d.IXY(1), 100);
  EXPECT_EQ(d.IXY(4), 1175);
}

TEST_F(Frame, CentroidScaleTextsFollowTheLastTrace) {
  line(2);
  d.XC = 1.5;
  BKGND(p, 0);
  EXPECT_TRUE(hasText("100 1075    1.50 mm (Centroid)"));
  EXPECT_TRUE(hasText("100 175   -1.50 mm (Centroid)"));
  k.record.clear();
  d.IDISC = 1;
  BKGND(p, 0);
  EXPECT_TRUE(hasText("100 1075    1.50 mm (Centroid Scale)"));
}

TEST_F(Frame, ElementRowNumbersLabelsAndBoxes) {
  line(4);
  d.NT(1) = NT_DOUBLET;  // two 100 mm quadrupoles 50 mm apart
  d.A(2, 1) = 100.0;
  d.A(3, 1) = 50.0;
  d.NT(2) = NT_TRIPLET;  // outer 100, gaps 20, inner 60
  d.A(2, 2) = 100.0;
  d.A(3, 2) = 20.0;
  d.A(5, 2) = 60.0;
  d.NT(3) = NT_BEND;  // 100 mm bend, vertical
  d.A(1, 3) = 10.0;
  d.A(2, 3) = 1000.0 / (10.0 * c.PIOVER180) / 10.0;
  d.A(4, 3) = 1.0;
  d.NT(4) = NT_BEND;  // a horizontal bend: box and number, no label
  d.A(1, 4) = 10.0;
  d.A(2, 4) = d.A(2, 3);
  d.A(4, 4) = 0.0;
  BKGND(p, 0);
  // Doublet 250 mm, triplet 300, bends 100 each: 750 mm over 3800 units.
  const double u = 3800.0 / 750.0;
  const auto labels = labelsAt(625 + 25);
  ASSERT_EQ(labels.size(), 3u);
  const int c1 = (100 + (100 + static_cast<int>(250 * u))) / 2;
  EXPECT_EQ(labels[0], std::to_string(c1 - 45) + " 650 DBL");
  EXPECT_EQ(labels[1].substr(labels[1].size() - 3), "TRP");
  EXPECT_EQ(labels[2].substr(labels[2].size() - 4), "B(v)");
  EXPECT_EQ(labelsAt(575).size(), 4u);  // four element numbers
  EXPECT_TRUE(hasText(std::to_string(c1 - 15 + 7) + " 575 1"));
  // Boxes: the vertical edges of all element boxes, in mm along the line.
  std::vector<double> edges;
  for (const Segment& s : segments())
    if (s.x0 == s.x1 && std::min(s.y0, s.y1) == 525 && std::max(s.y0, s.y1) == 725) edges.push_back(std::round((s.x0 - 100) / u));
  std::sort(edges.begin(), edges.end());
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
  const std::vector<double> want{0, 100, 150, 250, 350, 370, 430, 450, 550, 650, 750};
  EXPECT_EQ(edges, want);
}

TEST_F(Frame, SolenoidColumnRfqCellsRampAndWigglerGetOneBoxOverTheirLengthAndTheirLabel) {
  // Solenoid, column, RFQ cell, magnetic ramp, wiggler and ramped RFQ cell,
  // each between drifts of 30 mm, with the length each type keeps in its
  // own parameter: 760 mm over 3800 units, 5 units a mm.
  struct Boxed {
    int type, lengthParameter;
    double length;
    const char* label;
  } boxed[] = {{NT_SOLENOID, 2, 120, "SOL"}, {NT_COLUMN, 1, 80, "COL"},  {NT_RFQ, 3, 60, "RFQ"},
               {NT_MAGRAMP, 3, 140, "MGR"},  {NT_WIGGLER, 1, 100, " S "}, {NT_RFQB, 3, 50, "RFQ"}};
  line(13);
  for (int i = 1; i <= 13; ++i) d.A(1, i) = 30.0;
  std::vector<double> want;
  double at = 30.0;
  for (int k = 0; k < 6; ++k) {
    const int n = 2 * k + 2;
    d.NT(n) = boxed[k].type;
    d.A(1, n) = 0.0;
    d.A(boxed[k].lengthParameter, n) = boxed[k].length;
    want.push_back(at);
    want.push_back(at + boxed[k].length);
    at += boxed[k].length + 30.0;
  }
  BKGND(p, 0);
  ASSERT_DOUBLE_EQ(d.XCON, 5.0);
  // The vertical sides of the boxes, 200 units high on the axis, in mm.
  std::vector<double> edges;
  for (const Segment& s : segments())
    if (s.x0 == s.x1 && std::min(s.y0, s.y1) == 525 && std::max(s.y0, s.y1) == 725) edges.push_back((s.x0 - 100) / 5.0);
  std::sort(edges.begin(), edges.end());
  EXPECT_EQ(edges, want);
  const auto labels = labelsAt(625 + 25);
  ASSERT_EQ(labels.size(), 6u);
  for (int k = 0; k < 6; ++k) {
    const std::string& l = labels[static_cast<std::size_t>(k)];
    EXPECT_EQ(l.substr(l.size() - 3), boxed[k].label) << l;
  }
}

TEST_F(Frame, LabelsAlternateOnLongLines) {
  for (const int n : {21, 22}) {
    k.record.clear();
    line(n);
    for (int i = 1; i <= n; ++i) d.NT(i) = NT_LENS;
    BKGND(p, 0);
    const auto low = labelsAt(650), high = labelsAt(700);
    if (n == 21) {
      EXPECT_EQ(low.size(), 21u);
      EXPECT_TRUE(high.empty());
    } else {
      EXPECT_EQ(low.size(), 11u);   // odd elements
      EXPECT_EQ(high.size(), 11u);  // even elements one line higher
    }
  }
}

TEST_F(Frame, AnOverlayOnlyRefreshesTheInitialBeamFromSigi) {
  line(3);
  d.IX = 10;
  d.IY = 20;
  BKGND(p, 2);
  EXPECT_TRUE(k.record.lines().empty());
  EXPECT_EQ(d.IX, 10);
  EXPECT_EQ(d.IY, 20);
  // A beam of alpha -1, beta 2 (x) and alpha 0.5, beta 1 (y), emittances 3 and 4.
  d.IBS = 20;
  const double ex = 3, ey = 4;
  d.SIGI(1, 1) = 2 * ex;
  d.SIGI(1, 2) = d.SIGI(2, 1) = 1 * ex;
  d.SIGI(2, 2) = (1 + 1.0) / 2 * ex;
  d.SIGI(3, 3) = 1 * ey;
  d.SIGI(3, 4) = d.SIGI(4, 3) = -0.5 * ey;
  d.SIGI(4, 4) = 1.25 * ey;
  d.W = 2.5;
  BKGND(p, 2);
  EXPECT_TRUE(k.record.lines().empty());
  EXPECT_NEAR(d.BEAMI(1), -1.0, 1e-12);
  EXPECT_NEAR(d.BEAMI(2), 2.0, 1e-12);
  EXPECT_NEAR(d.BEAMI(3), 0.5, 1e-12);
  EXPECT_NEAR(d.BEAMI(4), 1.0, 1e-12);
  EXPECT_NEAR(d.EMITI(1), 3.0, 1e-12);
  EXPECT_NEAR(d.EMITI(2), 4.0, 1e-12);
  const double g = 1 + 2.5 / d.ER;
  EXPECT_DOUBLE_EQ(d.WW, 2.5);
  EXPECT_NEAR(d.GAM, g, 1e-15);
  EXPECT_NEAR(d.BG, std::sqrt(g * g - 1), 1e-12);
  EXPECT_NEAR(d.BETA, std::sqrt(1 - 1 / (g * g)), 1e-12);
}

TEST_F(Frame, AStartingSigmaWithoutRestEnergyGivesAParticleAtRest) {
  // A data file that sets no ER leaves it 0: gamma 1, no velocity, never a NaN.
  line(3);
  d.IBS = 5;
  d.ER = 0.0;
  d.W = 2.5;
  d.SIGI(1, 1) = d.SIGI(2, 2) = d.SIGI(3, 3) = d.SIGI(4, 4) = 1.0;
  BKGND(p, 2);
  EXPECT_DOUBLE_EQ(d.WW, 2.5);
  EXPECT_DOUBLE_EQ(d.GAM, 1.0);
  EXPECT_DOUBLE_EQ(d.BG, 0.0);
  EXPECT_DOUBLE_EQ(d.BETA, 0.0);
}

TEST_F(Frame, ALineWithNoElementsGivesTheFrameWithoutScales) {
  d.NT(1) = NT_END;
  d.NP1 = 1;
  d.NP2 = 3;
  d.XCON = 7.0;
  BKGND(p, 0);
  EXPECT_DOUBLE_EQ(d.XCON, 7.0);
  for (const std::string& t : texts()) EXPECT_EQ(t.find("Length="), std::string::npos);
  EXPECT_TRUE(hasText("100 1200 NP1=1"));
}

TEST_F(Frame, AZeroLengthLineKeepsEveryElementAtTheLeftEnd) {
  line(2);
  d.NT(1) = d.NT(2) = NT_LENS;
  BKGND(p, 0);
  EXPECT_EQ(d.XCON, 0.0);
  EXPECT_TRUE(hasText("3330 125 Length=     0.00mm"));
}

}  // namespace
}  // namespace zv::test
