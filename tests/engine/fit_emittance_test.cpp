// Emittance from three widths: beams the test transports itself with its own
// 4x4 matrices come back from their widths (also through a rotation that
// couples the planes), the singular and unrealistic cases, the passes with
// current, the place checks, the stored-beam refusal and the marks.
#include <gtest/gtest.h>

#include <deque>
#include <numbers>
#include <optional>
#include <sstream>

#include "engine/fit/emittance_fit.h"
#include "engine/model/beam_matrices.h"
#include "engine/trace/follow.h"
#include "tests/engine/fit_bench.h"

namespace zv {
namespace {

using namespace testing_trace;

// Dialog 103 answered from a list: Calculate (with the rows the user left,
// or new ones) or Cancel; everything asked of it is kept.
struct ScriptedWidths final : EmittanceDialog {
  struct Answer {
    bool calculate = true;
    std::optional<WidthEntries> rows;
  };
  std::deque<Answer> answers;
  std::vector<std::string> titles, texts, emittances, boxes;
  std::vector<std::pair<double, double>> marks;
  int pictures = 0;

  bool ask(const std::string& title, const std::string& text, WidthEntries& rows, const std::string& e) override {
    titles.push_back(title);
    texts.push_back(text);
    emittances.push_back(e);
    if (answers.empty()) {
      ADD_FAILURE() << "dialog 103 asked once more: " << title;
      return false;
    }
    const Answer a = answers.front();
    answers.pop_front();
    if (a.calculate && a.rows) rows = *a.rows;
    return a.calculate;
  }
  void errorBox(const std::string& message) override { boxes.push_back(message); }
  void mark(double x, double y) override { marks.emplace_back(x, y); }
  void showPicture() override { ++pictures; }

  void calculate(const WidthEntries& rows) { answers.push_back({true, rows}); }
  void cancel() { answers.push_back({false, std::nullopt}); }
};

// The transverse 4x4 block of a beam matrix, transported by the test's own
// matrices: drifts (x grows by L[m] x') and rotations (x' = c x + s y).
using M4 = std::array<std::array<double, 4>, 4>;
M4 identity4() {
  M4 m{};
  for (int i = 0; i < 4; ++i) m[i][i] = 1.0;
  return m;
}
M4 drift4(double Lmm) {
  M4 m = identity4();
  m[0][1] = m[2][3] = Lmm / 1000.0;
  return m;
}
M4 rotation4(double deg) {
  const double a = deg * std::numbers::pi / 180.0, c = std::cos(a), s = std::sin(a);
  M4 m{};
  m[0][0] = m[1][1] = m[2][2] = m[3][3] = c;
  m[0][2] = m[1][3] = s;
  m[2][0] = m[3][1] = -s;
  return m;
}
M4 times(const M4& a, const M4& b) {  // a after b
  M4 r{};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      for (int k = 0; k < 4; ++k) r[i][j] += a[i][k] * b[k][j];
  return r;
}
M4 transported(const M4& m, const M4& s) {  // m s m^T
  M4 r{};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      for (int k = 0; k < 4; ++k)
        for (int l = 0; l < 4; ++l) r[i][j] += m[i][k] * s[k][l] * m[j][l];
  return r;
}
// An upright-plane beam: (alpha, beta, emittance) per plane.
M4 beam4(double ax, double bx, double ex, double ay, double by, double ey) {
  const Mat5 s = uprightBeam(bx, ax, ex, by, ay, ey);
  M4 r{};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) r[i][j] = s(i + 1, j + 1);
  return r;
}

struct EmittanceBench : FitBench {
  ScriptedWidths dialog;
  EmittanceContext e{f, plot, dialog};
  int ICNTR = 0;
  explicit EmittanceBench(const std::vector<Elem>& elems) : FitBench(elems) {
    d.BEAMI = Vec1<double, 4>{{0.3, 2.0, -0.2, 1.5}};
    d.EMITI = Vec1<double, 2>{{7.0, 3.0}};
    d.NEL1 = 1;
  }
  void run() {
    screen.lines.clear();
    EMEAS(e, fd, ICNTR);
  }
  int plottedTraces() const { return static_cast<int>(std::count(plot.drwlip.begin(), plot.drwlip.end(), 2)); }
};

WidthEntries widths(std::array<int, 3> loc, std::array<double, 3> x, std::array<double, 3> y) {
  WidthEntries w;
  for (int r = 1; r <= 3; ++r) {
    w.LOC(r) = loc[static_cast<std::size_t>(r - 1)];
    w.XHW(r) = x[static_cast<std::size_t>(r - 1)];
    w.YHW(r) = y[static_cast<std::size_t>(r - 1)];
  }
  return w;
}

// The half widths of beam s at the places, behind the line's matrices up to each.
WidthEntries widthsOf(const M4& s, std::array<int, 3> loc, const std::vector<M4>& elements) {
  WidthEntries w;
  for (int r = 1; r <= 3; ++r) {
    M4 m = identity4();
    for (int n = 0; n < loc[static_cast<std::size_t>(r - 1)]; ++n) m = times(elements[static_cast<std::size_t>(n)], m);
    const M4 t = transported(m, s);
    w.LOC(r) = loc[static_cast<std::size_t>(r - 1)];
    w.XHW(r) = std::sqrt(t[0][0]);
    w.YHW(r) = std::sqrt(t[2][2]);
  }
  return w;
}

std::vector<double> numbersIn(const std::string& s) {
  std::string t = s;
  for (char& c : t)
    if (c == ',') c = ' ';
  std::istringstream in(t);
  std::vector<double> out;
  for (double v; in >> v;) out.push_back(v);
  return out;
}

const char* const INPUT_TITLE = "Enter locations and half-width data:";
const char* const RESULT_TITLE = "Calculated emittance from three width measurements:";
const char* const UNREALISTIC = "Unrealistic solution!  Check data entries:";
const char* const SINGULAR = "Singular system!  Check data entries:";

// ---- Beams come back from their widths ----

TEST(Emittance, TwoDriftsGiveTheBeamInOnePassAndPutTheRestBack) {
  EmittanceBench b({drift(1000), drift(1000)});
  b.d.N2 = 2;
  b.d.NEL2 = 2;
  const auto BEAMI = b.d.BEAMI;
  const auto EMITI = b.d.EMITI;
  // epsilon = 4, alpha = 0, beta = 1 in both planes: 4, 8, 20 mm^2 at 0, 1, 2 m.
  b.dialog.calculate(widths({0, 1, 2}, {2, 2.828427125, 4.472135955}, {2, 2.828427125, 4.472135955}));
  b.dialog.cancel();
  b.run();
  for (int k : {1, 3}) {
    EXPECT_NEAR(b.d.SIGI(k, k), 4.0, 1e-8);
    EXPECT_NEAR(b.d.SIGI(k, k + 1), 0.0, 1e-8);
    EXPECT_NEAR(b.d.SIGI(k + 1, k), 0.0, 1e-8);
    EXPECT_NEAR(b.d.SIGI(k + 1, k + 1), 4.0, 1e-8);
  }
  ASSERT_EQ(b.dialog.titles, (std::vector<std::string>{INPUT_TITLE, RESULT_TITLE}));
  EXPECT_EQ(b.dialog.texts[1], "The X and Y emittances are in mm-mradians");
  const std::vector<double> shown = numbersIn(b.dialog.emittances[1]);
  ASSERT_EQ(shown.size(), 2u) << b.dialog.emittances[1];
  EXPECT_DOUBLE_EQ(shown[0], 4.0);
  EXPECT_DOUBLE_EQ(shown[1], 4.0);
  EXPECT_EQ(b.dialog.emittances[0].substr(0, 2), "  ");  // the entry values, 7 and 3
  EXPECT_EQ(numbersIn(b.dialog.emittances[0]), (std::vector<double>{7.0, 3.0}));
  EXPECT_EQ(b.d.BEAMI, BEAMI);
  EXPECT_EQ(b.d.EMITI, EMITI);
  EXPECT_EQ(b.d.N1, 1);
  EXPECT_EQ(b.d.N2, 2);
  EXPECT_EQ(b.d.NEL1, 1);
  EXPECT_EQ(b.d.NEL2, 2);
  EXPECT_EQ(b.d.XI, 0.0);
  EXPECT_EQ(b.plottedTraces(), 1);  // one silent pass, then the plotted trace
  EXPECT_EQ(b.ICNTR, 2);
  EXPECT_EQ(b.screen.lines, std::vector<std::string>{"POSITN"});
  // The widths entered stay for the next call.
  EXPECT_EQ(b.d.LOC(3), 2);
  EXPECT_DOUBLE_EQ(b.d.XHW(3), 4.472135955);
}

// A start that is not positive does not matter to the first pass.
TEST(Emittance, AStartingEmittanceThatIsNotPositiveIsNoDivisionByZero) {
  for (const Vec1<double, 2> start : {Vec1<double, 2>{{0.0, -3.0}}, Vec1<double, 2>{{std::nan(""), 0.0}}}) {
    EmittanceBench b({drift(1000), drift(1000)});
    b.d.EMITI = start;
    b.dialog.calculate(widths({0, 1, 2}, {2, std::sqrt(8.0), std::sqrt(20.0)}, {1, std::sqrt(2.0), std::sqrt(5.0)}));
    b.dialog.cancel();
    b.run();
    EXPECT_NEAR(b.d.SIGI(2, 2), 4.0, 1e-9);
    EXPECT_NEAR(b.d.SIGI(4, 4), 1.0, 1e-9);
    EXPECT_EQ(numbersIn(b.dialog.emittances[1]), (std::vector<double>{4.0, 1.0}));
  }
}

// A rotation at the start couples the planes: the x rows carry the y terms.
// Unequal beams in x and y, widths from the test's own matrices.
TEST(Emittance, ARotationOf30DegreesGivesItsBeamBack) {
  EmittanceBench b({rotation(30), drift(700), drift(1300)});
  const M4 s = beam4(0.5, 1.2, 4.0, -0.3, 0.8, 2.0);
  b.dialog.calculate(widthsOf(s, {0, 2, 3}, {rotation4(30), drift4(700), drift4(1300)}));
  b.dialog.cancel();
  b.run();
  ASSERT_EQ(b.dialog.titles.size(), 2u);
  EXPECT_EQ(b.dialog.titles[1], RESULT_TITLE);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      const double want = (i < 2) == (j < 2) ? s[i][j] : 0.0;  // the fit leaves the x-y terms 0
      EXPECT_NEAR(b.d.SIGI(i + 1, j + 1), want, 1e-9 * (1.0 + std::abs(want))) << i << j;
    }
  EXPECT_EQ(numbersIn(b.dialog.emittances[1]), (std::vector<double>{4.0, 2.0}));
}

// Places that see the same transfer matrix give two equal pairs of rows: no
// elimination can go on, and the singular path is taken.
TEST(Emittance, TwoPlacesWithOneMatrixAreSingular) {
  EmittanceBench b({drift(1000), lens(0, 0)});
  b.dialog.calculate(widths({0, 1, 2}, {2, 3, 3}, {2, 3, 3}));
  b.dialog.cancel();
  b.run();
  EXPECT_EQ(b.dialog.titles, (std::vector<std::string>{INPUT_TITLE, SINGULAR}));
}

TEST(Emittance, At45DegreesTheSystemIsSingular) {
  EmittanceBench b({rotation(45), drift(700), drift(1300)});
  b.d.XI = 2.5;
  b.dialog.calculate(
      widthsOf(beam4(0.5, 1.2, 4.0, -0.3, 0.8, 2.0), {0, 2, 3}, {rotation4(45), drift4(700), drift4(1300)}));
  b.dialog.cancel();
  b.run();
  ASSERT_EQ(b.dialog.titles, (std::vector<std::string>{INPUT_TITLE, SINGULAR}));
  EXPECT_NE(b.dialog.texts[1].find("You may edit the input fields and try again, or press Cancel to quit."),
            std::string::npos);
  EXPECT_EQ(b.d.XI, 2.5);
  EXPECT_EQ(b.ICNTR, 0);
}

// Widths no beam can have: 2, 0.1 and 3 mm at 0, 1 and 2 m of drift ask for
// sigma12 = -5.24 and sigma22 = 6.49, a squared emittance of 4 * 6.49 - 5.24^2 < 0.
TEST(Emittance, WidthsNoBeamCanHaveAskAgainWithTheCurrentUnchanged) {
  EmittanceBench b({drift(1000), drift(1000)});
  b.d.XI = 3.0;
  b.dialog.calculate(widths({0, 1, 2}, {2, 0.1, 3}, {1, 1.5, 2}));
  b.dialog.answers.push_back({true, std::nullopt});  // Calculate again on the same entries
  b.dialog.cancel();
  b.run();
  ASSERT_EQ(b.dialog.titles, (std::vector<std::string>{INPUT_TITLE, UNREALISTIC, UNREALISTIC}));
  EXPECT_EQ(b.d.XI, 3.0);
  EXPECT_EQ(b.d.XHW(2), 0.1);  // the entries shown again
  EXPECT_EQ(b.plottedTraces(), 0);
}

// With current the fit takes five passes, the first without it; the widths
// of a beam traced with current come back to the stated tolerance.
TEST(Emittance, WithCurrentFourPassesDrawAndTheFitReproducesTheWidths) {
  const std::vector<Elem> line{drift(150), quad(8.0, 60), drift(150), quad(-8.0, 60), drift(150)};
  FitBench source(line);
  source.d.XI = 8.0;
  source.d.BEAMI = Vec1<double, 4>{{0.4, 0.9, -0.6, 1.1}};
  source.d.EMITI = Vec1<double, 2>{{5.0, 3.0}};
  const std::array<int, 3> loc{0, 3, 5};
  WidthEntries w;
  for (int r = 1; r <= 3; ++r) {
    w.LOC(r) = loc[static_cast<std::size_t>(r - 1)];
    if (w.LOC(r) == 0) {
      INSIG(source.d);
      w.XHW(r) = std::sqrt(source.d.SIGI(1, 1));
      w.YHW(r) = std::sqrt(source.d.SIGI(3, 3));
      continue;
    }
    source.d.N2 = source.d.NEL2 = w.LOC(r);
    FOLLOW(source.t, 0);
    w.XHW(r) = std::sqrt(source.d.SIG(1, 1));
    w.YHW(r) = std::sqrt(source.d.SIG(3, 3));
  }

  EmittanceBench b(line);
  b.d.XI = 8.0;
  b.dialog.calculate(w);
  b.dialog.cancel();
  b.run();
  ASSERT_EQ(b.dialog.titles.back(), RESULT_TITLE);
  EXPECT_EQ(b.plottedTraces(), 5);  // passes 2 to 5, then the final trace
  EXPECT_EQ(b.d.XI, 8.0);

  // A trace from the fitted SIGI (taken as it stands) meets the widths.
  b.d.IBS = 1;
  const double tolerance = 1e-6;  // relative; only four passes carry the current
  for (int r = 2; r <= 3; ++r) {
    b.d.N1 = 1;
    b.d.N2 = b.d.NEL2 = w.LOC(r);
    FOLLOW(b.t, 0);
    EXPECT_NEAR(std::sqrt(b.d.SIG(1, 1)) / w.XHW(r), 1.0, tolerance) << r;
    EXPECT_NEAR(std::sqrt(b.d.SIG(3, 3)) / w.YHW(r), 1.0, tolerance) << r;
  }
  // The current matters here: without it the same beam misses the widths.
  b.d.XI = 0.0;
  FOLLOW(b.t, 0);
  EXPECT_GT(std::abs(std::sqrt(b.d.SIG(1, 1)) / w.XHW(3) - 1.0), 0.01);  // 3 % here
  EXPECT_NEAR(std::sqrt(b.d.SIGI(1, 1)), w.XHW(1), 1e-12);
  EXPECT_NEAR(emittance(b.d.SIGI, 1), 5.0, 5.0 * 1e-5);
  EXPECT_NEAR(emittance(b.d.SIGI, 2), 3.0, 3.0 * 1e-5);
}

// A profile plot that ends before the third place stops no trace of the fit.
TEST(Emittance, APlotRangeShorterThanThePlacesStopsNoTrace) {
  EmittanceBench b({drift(1000), drift(1000), drift(500)});
  b.d.NP2 = 1;
  b.d.NEL2 = 1;
  b.dialog.calculate(
      widths({0, 1, 3}, {2, std::sqrt(8.0), std::sqrt(4.0 + 6.25 * 4.0)}, {2, std::sqrt(8.0), std::sqrt(29.0)}));
  b.dialog.cancel();
  b.run();
  EXPECT_NEAR(b.d.SIGI(2, 2), 4.0, 1e-9);
  EXPECT_NEAR(b.d.SIGI(4, 4), 4.0, 1e-9);
  EXPECT_EQ(b.d.NP2, 1);
  EXPECT_EQ(b.d.NEL2, 1);
}

// ---- The places ----

struct PlaceCase {
  std::array<int, 3> loc;
  const char* box;  // nullptr: accepted
};

class Places : public ::testing::TestWithParam<PlaceCase> {};

constexpr const char* EQUAL = "You must enter three different locations for the half widths.";
constexpr const char* ORDER = "The three locations must increase along the line, from 0 up to 3, its last element.";

TEST_P(Places, AreCheckedBeforeAnyTrace) {
  const PlaceCase& c = GetParam();
  EmittanceBench b({drift(1000), drift(1000), drift(1000)});
  b.dialog.calculate(widths(c.loc, {2, 3, 4}, {2, 3, 4}));
  b.dialog.cancel();
  b.dialog.cancel();
  b.run();
  if (c.box == nullptr) {
    EXPECT_TRUE(b.dialog.boxes.empty());
    EXPECT_EQ(b.dialog.marks.size(), 6u);
    return;
  }
  EXPECT_EQ(b.dialog.boxes, std::vector<std::string>{c.box});
  EXPECT_EQ(b.dialog.titles, (std::vector<std::string>{INPUT_TITLE, INPUT_TITLE}));  // the dialog again
  EXPECT_TRUE(b.dialog.marks.empty());
  EXPECT_TRUE(b.plot.drwlip.empty());
  EXPECT_EQ(b.d.LOC(1), c.loc[0]);  // the entries are kept to be corrected
}

INSTANTIATE_TEST_SUITE_P(Emittance, Places,
                         ::testing::Values(PlaceCase{{0, 1, 1}, EQUAL}, PlaceCase{{2, 1, 2}, EQUAL},
                                           PlaceCase{{3, 3, 3}, EQUAL}, PlaceCase{{1, 0, 2}, ORDER},
                                           PlaceCase{{0, 2, 1}, ORDER}, PlaceCase{{-1, 1, 2}, ORDER},
                                           PlaceCase{{0, 1, 4}, ORDER}, PlaceCase{{0, 2, 3}, nullptr},
                                           PlaceCase{{1, 2, 3}, nullptr}));

// A type code that names no element ends the line a trace follows: a place
// beyond it could not be reached, and is refused as beyond the line.
TEST(Emittance, PlacesEndWhereACodeNamingNoElementEndsTheLine) {
  EmittanceBench b({drift(1000), drift(1000), {17, {}}, drift(1000)});
  b.dialog.calculate(widths({0, 1, 4}, {2, 3, 4}, {2, 3, 4}));
  b.dialog.cancel();
  b.run();
  EXPECT_EQ(b.dialog.boxes,
            std::vector<std::string>{"The three locations must increase along the line, from 0 up to 2, its last element."});
  EXPECT_TRUE(b.plot.drwlip.empty());
}

TEST(Emittance, AStoredBeamIsRefusedBeforeTheDialog) {
  EmittanceBench b({drift(1000), drift(1000)});
  b.d.IBS = 20;
  b.run();
  EXPECT_EQ(b.screen.lines,
            (std::vector<std::string>{
                "POSITN", " ERROR: L cannot fit with IBS=20: the stored beam replaces SIGI at every trace"}));
  EXPECT_TRUE(b.dialog.titles.empty());
}

// Drifts of 1000 mm at SMAX = 1E-5 are 1E8 steps each, above the bound of
// 1E7 a trace may take: the fit stops at its first trace with the bound's
// line and puts back what it changed.
TEST(Emittance, ATraceTheStepBoundRefusesStopsTheFitAndPutsTheValuesBack) {
  EmittanceBench b({drift(1000), drift(1000)});
  b.d.N2 = 2;
  b.d.NEL2 = 2;
  b.d.XI = 5.0;
  b.d.SMAX = 1e-5;
  const auto BEAMI = b.d.BEAMI;
  const auto EMITI = b.d.EMITI;
  b.dialog.calculate(widths({0, 1, 2}, {2, 2.828427125, 4.472135955}, {2, 2.828427125, 4.472135955}));
  b.run();
  ASSERT_FALSE(b.screen.lines.empty());
  const std::string& line = b.screen.lines.back();
  EXPECT_EQ(line.rfind(" The trace would take ", 0), 0u) << line;
  EXPECT_NE(line.find(" steps (SMAX=1.0E-05): the most is 1.0E+07. Raise SMAX."), std::string::npos) << line;
  EXPECT_EQ(b.dialog.titles, std::vector<std::string>{INPUT_TITLE});  // no result, no second ask
  EXPECT_EQ(b.d.BEAMI, BEAMI);
  EXPECT_EQ(b.d.EMITI, EMITI);
  EXPECT_EQ(b.d.XI, 5.0);
  EXPECT_EQ(b.d.N1, 1);
  EXPECT_EQ(b.d.N2, 2);
  EXPECT_EQ(b.d.NEL1, 1);
  EXPECT_EQ(b.d.NEL2, 2);
  EXPECT_EQ(b.plottedTraces(), 0);
}

// A pass whose trace stops short of its place has no matrices to fit: the
// fit ends with the trace's own stop line, not with the dialog's verdict on
// the widths, and puts back what it changed. A lens of focal length 1E-300
// mm overflows the beam (met by the trace to the second place, or only by
// the one to the third); a column of -2000 keV stops a 0.9 MeV beam.
struct StopCase {
  std::vector<Elem> line;
  std::array<int, 3> loc;
  double XI;
  const char* stopLine;
};

class StoppedPass : public ::testing::TestWithParam<StopCase> {};

TEST_P(StoppedPass, EndsTheFitWithTheStopLine) {
  const StopCase& c = GetParam();
  EmittanceBench b(c.line);
  b.d.XI = c.XI;
  b.d.N2 = b.d.NEL2 = 2;
  const auto BEAMI = b.d.BEAMI;
  const auto EMITI = b.d.EMITI;
  b.dialog.calculate(widths(c.loc, {2, 3, 4}, {1.5, 2.5, 3.5}));
  b.dialog.cancel();  // not reached: the fit ends at the stop
  b.run();
  EXPECT_EQ(b.screen.lines, (std::vector<std::string>{"POSITN", c.stopLine}));
  EXPECT_EQ(b.dialog.titles, std::vector<std::string>{INPUT_TITLE});
  EXPECT_EQ(b.plottedTraces(), 0);
  EXPECT_EQ(b.ICNTR, 0);
  EXPECT_EQ(b.d.BEAMI, BEAMI);
  EXPECT_EQ(b.d.EMITI, EMITI);
  EXPECT_EQ(b.d.XI, c.XI);
  EXPECT_EQ(b.d.N1, 1);
  EXPECT_EQ(b.d.N2, 2);
  EXPECT_EQ(b.d.NEL1, 1);
  EXPECT_EQ(b.d.NEL2, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Emittance, StoppedPass,
    ::testing::Values(
        StopCase{{drift(1000), lens(1e-300, 1e-300), drift(1000)},
                 {0, 2, 3},
                 0.0,
                 " The beam is no longer finite after element 2 (Lens): the trace stops there."},
        StopCase{{drift(1000), drift(500), lens(1e-300, 1e-300), drift(700)},
                 {0, 2, 4},
                 4.0,
                 " The beam is no longer finite after element 3 (Lens): the trace stops there."},
        StopCase{{drift(1000), drift(500), {NT_COLUMN, {100, -2000, 10, 10, 0}}, drift(700)},
                 {1, 2, 4},
                 0.0,
                 " The beam stops in element 3 (Col): W would fall to 0 or below."}));

// The fit solved, its drawn trace of the solution stops: a lens of focal
// length 1E-147 mm (a kick of 1E150 mrad/mm) after 400 mm of drift takes
// the first pass's beam (x size squared at the lens about 8 mm^2) to about
// 8E300 in x'^2, but widths of 2E9 and 4E9 mm at 200 and 400 mm give
// SIGI(2,2) = 1E20, a size squared of 1.6E19 at the lens and a divergence
// past the largest number. That trace left the text cursor on its labels:
// its line goes under the final-values column.
TEST(Emittance, ADrawnTraceThatStopsEndsTheFitWithItsLineUnderTheColumn) {
  EmittanceBench b({drift(100), drift(100), drift(100), drift(100), lens(1e-147, 1e6)});
  b.d.N2 = b.d.NEL2 = 5;
  b.dialog.calculate(widths({0, 2, 5}, {1, 2e9, 4e9}, {1, 1.0198039, 1.0770330}));
  b.run();
  EXPECT_EQ(b.screen.lines,
            (std::vector<std::string>{"POSITN",
                                      "under:  The beam is no longer finite after element 5 (Lens): the trace stops there."}));
  EXPECT_EQ(b.plot.drwlip, std::vector<int>{1});  // drawn: the beam at NEL1, then the right column not reached
  EXPECT_EQ(b.plot.unreached, std::vector<int>{2});
  EXPECT_EQ(b.dialog.titles, std::vector<std::string>{INPUT_TITLE});  // no result shown
  EXPECT_EQ(b.d.N2, 5);
}

TEST(Emittance, CancelPutsBackWhatAFailedPassChanged) {
  EmittanceBench b({drift(1000), drift(1000)});
  const auto BEAMI = b.d.BEAMI;
  b.d.N1 = 2;
  b.dialog.calculate(widths({0, 1, 2}, {2, 0.1, 3}, {1, 1.5, 2}));
  b.dialog.cancel();
  b.run();
  EXPECT_EQ(b.d.BEAMI, BEAMI);
  EXPECT_EQ(b.d.N1, 2);
  EXPECT_EQ(b.ICNTR, 0);
}

// ---- The marks ----

// At the exit of each place on the profile plot, x above and y below the axis.
TEST(Emittance, MarksStandAtThePlacesExitsOnTheProfilePlot) {
  for (const int NP1 : {1, 2}) {
    EmittanceBench b({drift(1000), drift(400), drift(600)});
    b.d.NP1 = NP1;
    b.d.IXL = 200;
    b.d.XCON = 0.5;
    b.d.IYM = 1000;
    b.d.YCON = 40.0;
    b.dialog.calculate(widths({0, 2, 3}, {2, 3, 5}, {1.5, 2.5, 4}));
    b.dialog.cancel();
    b.dialog.cancel();
    b.run();
    const double origin = NP1 == 1 ? 0.0 : 1000.0;  // DIST(NP1)
    const std::vector<std::pair<double, double>> want{
        {200 + (0 - origin) * 0.5, 1000 + 2 * 40.0},    {200 + (0 - origin) * 0.5, 1000 - 1.5 * 40.0},
        {200 + (1400 - origin) * 0.5, 1000 + 3 * 40.0}, {200 + (1400 - origin) * 0.5, 1000 - 2.5 * 40.0},
        {200 + (2000 - origin) * 0.5, 1000 + 5 * 40.0}, {200 + (2000 - origin) * 0.5, 1000 - 4 * 40.0}};
    EXPECT_EQ(b.dialog.marks, want) << NP1;
    EXPECT_GE(b.dialog.pictures, 1);
  }
}

// No beam momentum: the fit's range cannot be traced, said once when the
// places are known, before any mark or trace; the values are put back.
TEST(Emittance, ATraceThatCannotRunIsRefusedBeforeAnyMarkOrTrace) {
  EmittanceBench b({drift(1000), drift(1000)});
  b.d.N2 = 2;
  b.d.NEL2 = 2;
  b.d.W = 0.0;
  const auto BEAMI = b.d.BEAMI;
  const auto SIGI = b.d.SIGI;
  b.dialog.calculate(widths({0, 1, 2}, {2, 2.828427125, 4.472135955}, {2, 2.828427125, 4.472135955}));
  b.run();
  EXPECT_EQ(b.screen.lines, (std::vector<std::string>{"POSITN", " W=0 gives the beam no momentum: nothing traced."}));
  EXPECT_EQ(b.dialog.titles, std::vector<std::string>{INPUT_TITLE});
  EXPECT_TRUE(b.dialog.marks.empty());
  EXPECT_FALSE(b.d.TRACED);
  EXPECT_EQ(b.d.BEAMI, BEAMI);
  EXPECT_EQ(b.d.SIGI, SIGI);
  EXPECT_EQ(b.d.N1, 1);
  EXPECT_EQ(b.d.N2, 2);
}

// The fit starts its traces from a beam of its own: the measured sizes, with
// divergence terms it solves for. A beam as it stands that no trace could
// start from does not refuse it, and is put back at the end.
TEST(Emittance, ABeamThatCannotExistDoesNotStopTheFit) {
  EmittanceBench b({drift(1000), drift(1000)});
  b.d.BEAMI(2) = -1.0;
  b.d.EMITI(2) = -3.0;
  b.dialog.calculate(widths({0, 1, 2}, {2, std::sqrt(8.0), std::sqrt(20.0)}, {1, std::sqrt(2.0), std::sqrt(5.0)}));
  b.dialog.cancel();
  b.run();
  ASSERT_EQ(b.dialog.titles, (std::vector<std::string>{INPUT_TITLE, RESULT_TITLE}));
  // 4 + 2 s12 + s22 = 8 and 4 + 4 s12 + 4 s22 = 20 at 1 and 2 m: s12 = 0, s22 = 4; y likewise 0 and 1.
  EXPECT_NEAR(b.d.SIGI(1, 2), 0.0, 1e-9);
  EXPECT_NEAR(b.d.SIGI(2, 2), 4.0, 1e-9);
  EXPECT_NEAR(b.d.SIGI(4, 4), 1.0, 1e-9);
  EXPECT_EQ(b.d.BEAMI(2), -1.0);
  EXPECT_EQ(b.d.EMITI(2), -3.0);
}

// With IBS 1..13 the traces start from SIGI as the fit sets it. A failed
// pass leaves divergence terms that make no beam (4 x 6.49 - 5.24^2 < 0);
// the next Calculate starts them afresh, so that its traces can run.
TEST(Emittance, AfterAnUnrealisticPassTheNextCalculateStartsFromABeam) {
  EmittanceBench b({drift(1000), drift(1000)});
  b.d.IBS = 1;
  b.d.SIGI = uprightBeam(2.0, 0.3, 7.0, 1.5, -0.2, 3.0);
  b.dialog.calculate(widths({0, 1, 2}, {2, 0.1, 3}, {1, 1.5, 2}));
  b.dialog.calculate(widths({0, 1, 2}, {2, std::sqrt(8.0), std::sqrt(20.0)}, {1, std::sqrt(2.0), std::sqrt(5.0)}));
  b.dialog.cancel();
  b.run();
  ASSERT_EQ(b.dialog.titles, (std::vector<std::string>{INPUT_TITLE, UNREALISTIC, RESULT_TITLE}));
  EXPECT_EQ(b.screen.lines, std::vector<std::string>{"POSITN"});  // no refusal line
  EXPECT_NEAR(b.d.SIGI(1, 2), 0.0, 1e-9);
  EXPECT_NEAR(b.d.SIGI(2, 2), 4.0, 1e-9);
  EXPECT_NEAR(b.d.SIGI(3, 4), 0.0, 1e-9);
  EXPECT_NEAR(b.d.SIGI(4, 4), 1.0, 1e-9);
}

// A half-width of 0 at the first place is a beam of no size: no emittance to
// fit, nothing traced; the dialog asks again.
TEST(Emittance, NoSizeAtTheFirstPlaceIsUnrealistic) {
  for (const bool y : {false, true}) {
    EmittanceBench b({drift(1000), drift(1000)});
    b.d.XI = 2.0;
    b.dialog.calculate(y ? widths({0, 1, 2}, {2, 3, 4}, {0, 1, 2}) : widths({0, 1, 2}, {0, 1, 2}, {2, 3, 4}));
    b.dialog.cancel();
    b.run();
    EXPECT_EQ(b.dialog.titles, (std::vector<std::string>{INPUT_TITLE, UNREALISTIC})) << y;
    EXPECT_EQ(b.plot.drwlip.size(), 0u) << y;
    EXPECT_FALSE(b.d.TRACED) << y;
    EXPECT_EQ(b.d.XI, 2.0) << y;
    EXPECT_EQ(b.screen.lines, std::vector<std::string>{"POSITN"}) << y;
  }
}
}  // namespace
}  // namespace zv
