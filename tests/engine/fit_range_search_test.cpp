// The range search: the grid values and their count, the range texts, the
// best point against the test's own exhaustive search (ties to the
// earliest), the same result on one and on eight threads, the rows of the
// aperture file in grid order, rejected points and starts, the refusals, the
// cancels and the lines.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <limits>

#include "engine/fit/range_search.h"
#include "tests/engine/fit_bench.h"

namespace zv {
namespace {

using namespace testing_trace;

// Dialog 101 answered from a list (a text for OK, nothing for Cancel), and
// the looks for Escape answered true from the look numbered `escapeAt` on.
struct ScriptedRanges final : RangeDialog {
  std::deque<std::optional<std::string>> answers;
  std::vector<std::string> titles, texts;
  int looks = 0;
  int escapeAt = 0;  // 0: never
  std::optional<std::string> ask(const std::string& title, const std::string& text) override {
    titles.push_back(title);
    texts.push_back(text);
    if (answers.empty()) {
      ADD_FAILURE() << "dialog 101 asked once more: " << title;
      return std::nullopt;
    }
    const auto a = answers.front();
    answers.pop_front();
    return a;
  }
  bool escapePressed() override { return escapeAt > 0 && ++looks >= escapeAt; }
};

// Lens 1, drift 2, lens 3, drift 4 traced; drift 5 beyond the range. Type 5.
struct RangeBench : FitBench {
  ScriptedRanges dialog;
  RangeSearchContext s{f, dialog, {.workers = 1, .look = std::chrono::milliseconds(0)}};
  explicit RangeBench(std::vector<Elem> line = {lens(450.0, -550.0), drift(500.0), lens(-550.0, 400.0), drift(500.0),
                                                drift(100.0)})
      : FitBench(line) {
    d.N2 = d.NP2 = d.NEL2 = 4;
    d.BEAMI = Vec1<double, 4>{{0.1, 1.1, -0.2, 0.7}};
    d.MT = 5;
    d.NC = 4;
  }
  // The x and y ellipses at the end for lens focal lengths (fx1, fy1), (fx3, fy3).
  // Drift 2 of length L2, 500 mm when not given.
  std::pair<Twiss2, Twiss2> ends(double fx1, double fy1, double fx3, double fy3, double L2 = 500.0) const {
    const M2 mx = M2::lens(fx1).then(M2::drift(L2)).then(M2::lens(fx3)).then(M2::drift(500.0));
    const M2 my = M2::lens(fy1).then(M2::drift(L2)).then(M2::lens(fy3)).then(M2::drift(500.0));
    return {transported(mx.m, {0.1, 1.1}), transported(my.m, {-0.2, 0.7})};
  }
  void target(double fx1, double fy1, double fx3, double fy3) {
    const auto [x, y] = ends(fx1, fy1, fx3, fy3);
    d.BEAMF = Vec1<double, 4>{{x.alpha, x.beta, y.alpha, y.beta}};
  }
  const std::vector<std::string>& run(std::initializer_list<std::optional<std::string>> ranges) {
    for (const auto& r : ranges) dialog.answers.push_back(r);
    screen.lines.clear();
    MATCHG(s, fd);
    return screen.lines;
  }
};

// The values by repeated addition, as the test makes them itself.
std::vector<double> additions(double lo, double hi, double step) {
  std::vector<double> v;
  for (double x = lo; x <= hi; x += step) v.push_back(x);
  return v;
}

// ---- The grid ----

TEST(RangeGrid, ValuesAreRepeatedAdditionsUpToTheMaximum) {
  EXPECT_EQ(gridAxis({1.0, 2.0, 0.5})->values, (std::vector<double>{1.0, 1.5, 2.0}));
  const auto tenths = gridAxis({0.0, 1.0, 0.1})->values;
  ASSERT_EQ(tenths.size(), 11u);
  EXPECT_EQ(tenths.back(), 0.9999999999999999);
  EXPECT_TRUE(gridAxis({2.0, 1.0, 0.5})->values.empty());                  // a minimum above the maximum
  EXPECT_EQ(gridAxis({-1.0, 1.0, 0.5})->values.size(), 5u);                // across zero
  EXPECT_EQ(gridAxis({3.0, 3.0, 7.0})->values, std::vector<double>{3.0});  // exactly on the maximum
  // A step that moves the ends but stops in between (a tie rounding to even)
  // would never end.
  const double lo = 1.0 + std::ldexp(1.0, -52), hi = 1.0 + 3.0 * std::ldexp(1.0, -52), step = std::ldexp(1.0, -53);
  ASSERT_NE(lo + step, lo);
  ASSERT_NE(hi + step, hi);
  EXPECT_FALSE(gridAxis({lo, hi, step}).has_value());
  // Counting stops past the cap.
  const auto big = gridAxis({0.0, 1e7, 1.0}, 1000);
  EXPECT_FALSE(big->complete);
  EXPECT_EQ(big->values.size(), 1000u);
}

TEST(RangeGrid, PointsInGridOrderWithTheFirstVariableOutermost) {
  RangeGrid g;
  g.axis[0] = *gridAxis({1.0, 2.0, 1.0});
  g.axis[2] = *gridAxis({10.0, 30.0, 10.0});
  EXPECT_EQ(g.points(), 6);
  Vec1<double, 4> X{};
  std::vector<std::pair<double, double>> seen;
  for (long long i = 0; i < 6; ++i) {
    g.point(i, X);
    EXPECT_EQ(X(2), 0.0);
    EXPECT_EQ(X(4), 0.0);
    seen.emplace_back(X(1), X(3));
  }
  EXPECT_EQ(seen, (std::vector<std::pair<double, double>>{{1, 10}, {1, 20}, {1, 30}, {2, 10}, {2, 20}, {2, 30}}));
  g.axis[3] = *gridAxis({0.0, 1e7, 1.0}, 10);
  EXPECT_FALSE(g.points().has_value());  // not known: more than counted
  g.axis[1] = *gridAxis({1.0, 0.0, 1.0});
  EXPECT_EQ(g.points(), 0);  // one empty range: no point at all
}

struct TextCase {
  const char* text;
  bool ok;
  Range r;
};

class RangeTexts : public ::testing::TestWithParam<TextCase> {};

TEST_P(RangeTexts, ThreeNumbersAndAStepThatMoves) {
  const TextCase& c = GetParam();
  const std::optional<Range> r = RANGETEXT(c.text);
  ASSERT_EQ(r.has_value(), c.ok) << c.text;
  if (!c.ok) return;
  EXPECT_EQ(r->XMIN, c.r.XMIN);
  EXPECT_EQ(r->XMAX, c.r.XMAX);
  EXPECT_EQ(r->STEP, c.r.STEP);
}

INSTANTIATE_TEST_SUITE_P(
    RangeSearch, RangeTexts,
    ::testing::Values(TextCase{"1 2 0.5", true, {1, 2, 0.5}}, TextCase{"1,2,0.5", true, {1, 2, 0.5}},
                      TextCase{"  -3 , 2.5 ,.25 and more", true, {-3, 2.5, 0.25}},
                      TextCase{"1D1\n2E1\t5", true, {10, 20, 5}}, TextCase{"2 1 0.5", true, {2, 1, 0.5}},
                      TextCase{"1 2", false, {}}, TextCase{"", false, {}}, TextCase{" ", false, {}},
                      TextCase{"1 2 0", false, {}}, TextCase{"1 2 -0.5", false, {}}, TextCase{"a 2 3", false, {}},
                      TextCase{"1,,2,3", false, {}}, TextCase{"1 2 3x", false, {}}, TextCase{"1e400 2 3", false, {}},
                      TextCase{"1e16 2e16 1", false, {}}, TextCase{"0 1e16 1", false, {}}));

// ---- The best point ----

TEST(RangeSearch, TheBestPointIsTheTestsOwnExhaustiveSearch) {
  RangeBench b;
  b.target(400.0, -550.0, -500.0, 400.0);
  b.slot(1, 1, 1);  // lens 1, x focal length
  b.slot(2, 1, 3);  // lens 3, x focal length
  const auto& lines = b.run({"300 520 40", "-620 -380 30"});
  // The test's own search over its own values: the lowest mismatch, the
  // earliest among equals.
  double best = std::numeric_limits<double>::infinity(), g1 = 0, g3 = 0;
  for (double v1 : additions(300, 520, 40))
    for (double v3 : additions(-620, -380, 30)) {
      const auto [x, y] = b.ends(v1, -550.0, v3, 400.0);
      const double fc = std::max(mismatch(x, {b.d.BEAMF(1), b.d.BEAMF(2)}), mismatch(y, {b.d.BEAMF(3), b.d.BEAMF(4)}));
      if (fc < best) {
        best = fc;
        g1 = v1;
        g3 = v3;
      }
    }
  EXPECT_EQ(b.d.A(1, 1), g1);
  EXPECT_EQ(b.d.A(1, 3), g3);
  EXPECT_NEAR(b.d.FC, best, 1e-9);
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[1], " Enter RANGE VALUES for matching elements:");
  EXPECT_EQ(lines[2], " MATCHING-STANDBY (NIT=     54)");  // 6 x 9
  EXPECT_EQ(lines[3], "       MMF    New Values");
  EXPECT_EQ(lines[4], fmt::write({" ", fmt::F(10, 4)}, {best}));
  EXPECT_EQ(lines[5], fmt::write({fmt::X(11), fmt::F(10, 4)}, {g1}));
  EXPECT_EQ(lines[6], fmt::write({fmt::X(11), fmt::F(10, 4)}, {g3}));
  EXPECT_EQ(b.dialog.titles, (std::vector<std::string>{" A(1,    1)=  450.0000.   ENTER (MIN,MAX,STEP):",
                                                       " A(1,    3)= -550.0000.   ENTER (MIN,MAX,STEP):"}));
  EXPECT_EQ(b.dialog.texts, (std::vector<std::string>{" ", " "}));
}

TEST(RangeSearch, TiesGoToTheEarliestPoint) {
  // Variable 2 is an element beyond the traced range: every value of it ties.
  RangeBench b;
  b.target(400.0, -550.0, -550.0, 400.0);
  b.slot(1, 1, 1);
  b.slot(2, 1, 5);
  b.run({"350 450 50", "70 130 20"});
  EXPECT_EQ(b.d.A(1, 1), 400.0);
  EXPECT_EQ(b.d.A(1, 5), 70.0);
}

TEST(RangeSearch, NoBetterPointPutsTheStartBack) {
  RangeBench b;
  b.target(450.0, -550.0, -550.0, 400.0);  // the start is the match
  b.slot(1, 1, 1);
  const auto& lines = b.run({"300 420 40"});
  EXPECT_EQ(b.d.A(1, 1), 450.0);
  EXPECT_EQ(lines.back(), fmt::write({fmt::X(11), fmt::F(10, 4)}, {450.0}));
  EXPECT_LT(b.d.FC, 1e-6);  // equal ellipses, up to the rounding the factor's root magnifies
}

// Rejected points (negative drifts, an inverse coupling at 0) and a
// coupling through 0, on one thread and on eight.
TEST(RangeSearch, OneAndEightThreadsFindTheSamePoint) {
  auto search = [](int workers) {
    auto b = std::make_unique<RangeBench>();
    b->target(400.0, -600.0, -500.0, 450.0);
    b->slot(1, 1, 2);            // drift 2: -200 .. 800, the negative ones rejected
    b->slot(2, 1, 3, 2, 3, -1);  // lens 3 in x, its y inversely coupled: 0 rejected
    b->slot(3, 1, 1, 2, 1, 1);   // lens 1 in x, its y directly coupled, through 0
    b->s.grid.workers = workers;
    b->s.grid.look = std::chrono::milliseconds(100);
    b->run({"-200 800 200", "-700 300 250", "-1000 1000 250"});
    return b;
  };
  const auto one = search(1), eight = search(8);
  EXPECT_EQ(one->screen.lines, eight->screen.lines);
  EXPECT_EQ(one->d.A.v, eight->d.A.v);
  EXPECT_EQ(one->d.FC, eight->d.FC);
  EXPECT_EQ(one->d.BEAMO, eight->d.BEAMO);
  // The test's own search with FUNC on a copy, point by point in grid order.
  RangeBench own;
  own.target(400.0, -600.0, -500.0, 450.0);
  own.slot(1, 1, 2);
  own.slot(2, 1, 3, 2, 3, -1);
  own.slot(3, 1, 1, 2, 1, 1);
  const FitStart start = fitStart(own.d, 4);
  double best = std::numeric_limits<double>::infinity();
  Vec1<double, 4> G{};
  int rejected = 0;
  for (double v1 : additions(-200, 800, 200))
    for (double v2 : additions(-700, 300, 250))
      for (double v3 : additions(-1000, 1000, 250)) {
        ZELVANE_DATA copy = own.d;
        NullApertureSink sink;
        NullFitScreen screen;
        FitContext f{copy, own.c, sink, screen};
        copy.X = Vec1<double, 4>{{v1, v2, v3, 0.0}};
        if (FUNC(f, start) != FuncOutcome::Accepted) {
          ++rejected;
          continue;
        }
        if (copy.FC < best) {
          best = copy.FC;
          G = copy.X;
        }
      }
  EXPECT_GT(rejected, 0);
  EXPECT_EQ(one->d.A(1, 2), G(1));
  EXPECT_EQ(one->d.A(1, 3), G(2));
  EXPECT_EQ(one->d.A(1, 1), G(3));
  EXPECT_EQ(one->d.FC, best);
}

TEST(RangeSearch, ARejectedStartLosesToAnyAcceptedPoint) {
  RangeBench b;
  b.target(450.0, -550.0, -550.0, 400.0);
  b.d.A(1, 2) = -10.0;  // a negative drift: the start is rejected
  b.slot(1, 1, 2);
  b.run({"-20 300 80"});
  // -20 is rejected too; the best of 60, 140, 220 and 300 by the test's own matrices.
  double best = std::numeric_limits<double>::infinity(), L = 0.0;
  for (double v : additions(60, 300, 80)) {
    const auto [x, y] = b.ends(450.0, -550.0, -550.0, 400.0, v);
    const double fc = std::max(mismatch(x, {b.d.BEAMF(1), b.d.BEAMF(2)}), mismatch(y, {b.d.BEAMF(3), b.d.BEAMF(4)}));
    if (fc < best) {
      best = fc;
      L = v;
    }
  }
  EXPECT_EQ(b.d.A(1, 2), L);
  EXPECT_NEAR(b.d.FC, best, 1e-9);
  EXPECT_EQ(b.d.JF, 0);
}

// At SMAX = 1E-5 the last drift alone is 5E5 steps and the varied drift
// L adds L / 1E-5: from L = 101 mm on a trace would pass the bound of 1E7
// steps. Such points, the start (150 mm) among them, count as rejected, so
// the one point the bound lets through wins although 101 matches better.
TEST(RangeSearch, PointsTheStepBoundRefusesAreRejected) {
  const auto ends = [](double L) {
    const M2 mx = M2::lens(450.0).then(M2::drift(L)).then(M2::lens(-550.0)).then(M2::drift(5.0));
    const M2 my = M2::lens(-550.0).then(M2::drift(L)).then(M2::lens(400.0)).then(M2::drift(5.0));
    return std::pair{transported(mx.m, {0.1, 1.1}), transported(my.m, {-0.2, 0.7})};
  };
  RangeBench b({lens(450.0, -550.0), drift(150.0), lens(-550.0, 400.0), drift(5.0)});
  b.d.SMAX = 1e-5;
  const auto [tx, ty] = ends(120.0);
  b.d.BEAMF = Vec1<double, 4>{{tx.alpha, tx.beta, ty.alpha, ty.beta}};
  b.slot(1, 1, 2);
  b.run({"1 201 100"});
  const auto [x, y] = ends(1.0);
  EXPECT_EQ(b.d.A(1, 2), 1.0);
  EXPECT_EQ(b.d.JF, 0);
  EXPECT_NEAR(b.d.FC, std::max(mismatch(x, {tx.alpha, tx.beta}), mismatch(y, {ty.alpha, ty.beta})), 1e-9);
}

TEST(RangeSearch, EveryPointRejectedKeepsTheLine) {
  RangeBench b;
  b.d.A(1, 2) = -10.0;
  b.slot(1, 1, 2);
  const auto before = b.d.A.v;
  const auto& lines = b.run({"-5 -1 1"});
  EXPECT_EQ(lines.back(), " Every grid point was rejected: the line keeps its values.");
  EXPECT_EQ(b.d.A.v, before);
}

TEST(RangeSearch, AMinimumAboveTheMaximumEvaluatesNoPoint) {
  RangeBench b;
  b.c.IAPER = 1;
  b.target(400.0, -550.0, -550.0, 400.0);
  b.slot(1, 1, 1);
  const auto& lines = b.run({"2 1 0.5"});
  EXPECT_EQ(lines[2], " MATCHING-STANDBY (NIT=      0)");
  EXPECT_EQ(b.d.A(1, 1), 450.0);
  // The start and the put-back: two runs in the aperture file, nothing between.
  EXPECT_EQ(std::count_if(b.sink.lines.begin(), b.sink.lines.end(),
                          [](const std::string& l) { return l.find("VALUES ON ABOVE RUN") != std::string::npos; }),
            2);
}

// ---- The aperture file ----

TEST(RangeSearch, WithTheApertureFileOpenTheRowsComeInGridOrder) {
  RangeBench b;
  b.c.IAPER = 1;
  b.target(400.0, -550.0, -550.0, 400.0);
  b.slot(1, 1, 1);
  b.slot(2, 1, 3);
  b.s.grid.workers = 8;
  b.run({"1 2 0.5", "-600 -500 100"});
  // The rows the test's own evaluations write: the start, the grid in order, the best.
  RangeBench own;
  own.c.IAPER = 1;
  own.target(400.0, -550.0, -550.0, 400.0);
  own.slot(1, 1, 1);
  own.slot(2, 1, 3);
  const FitStart start = fitStart(own.d, 4);
  std::vector<Vec1<double, 4>> points{{{450.0, -550.0, 0, 0}}};
  for (double v1 : additions(1, 2, 0.5))
    for (double v3 : additions(-600, -500, 100)) points.push_back({{v1, v3, 0, 0}});
  points.push_back({{b.d.A(1, 1), b.d.A(1, 3), 0, 0}});
  for (const auto& X : points) {
    own.d.X = X;
    FUNC(own.f, start);
  }
  EXPECT_EQ(points.size(), 8u);  // 1, 1.5 and 2 each with two values, besides the start and the best
  ASSERT_EQ(b.sink.lines.size(), own.sink.lines.size());
  for (std::size_t i = 0; i < b.sink.lines.size(); ++i) EXPECT_EQ(b.sink.lines[i], own.sink.lines[i]) << i;
}

// Each evaluation writes its rows; those of 1, 1.5 and 2 come between the
// start's and the best's.
TEST(RangeSearch, OneToTwoByHalvesEvaluatesThreePoints) {
  auto runs = [](const std::vector<std::string>& rows) {
    return std::count_if(rows.begin(), rows.end(),
                         [](const std::string& l) { return l.find("VALUES ON ABOVE RUN") != std::string::npos; });
  };
  RangeBench b;
  b.c.IAPER = 1;
  b.target(400.0, -550.0, -550.0, 400.0);
  b.slot(1, 1, 3);
  b.run({"1 2 0.5"});
  EXPECT_EQ(runs(b.sink.lines), 5);
  RangeBench own;
  own.c.IAPER = 1;
  own.target(400.0, -550.0, -550.0, 400.0);
  own.slot(1, 1, 3);
  const FitStart start = fitStart(own.d, 4);
  for (double v : {-550.0, 1.0, 1.5, 2.0, b.d.A(1, 3)}) {
    own.d.X(1) = v;
    FUNC(own.f, start);
  }
  EXPECT_EQ(b.sink.lines, own.sink.lines);
}

// The runs of an aperture file without their blank lines, each from its
// first row to its emittance line.
std::vector<std::vector<std::string>> apertureRuns(const std::vector<std::string>& lines) {
  std::vector<std::vector<std::string>> runs(1);
  for (const std::string& l : lines) {
    if (l.empty()) continue;
    runs.back().push_back(l);
    if (l.find("EMITo=") != std::string::npos) runs.emplace_back();
  }
  runs.pop_back();  // empty: after the last emittance line
  return runs;
}

// The end beam of the bench's line as it stands (lens focal lengths 450,
// -550 and -550, 400 mm, drifts of 500 mm), by the test's own matrices.
void expectTheLinesEndBeam(const RangeBench& b, const std::string& name) {
  const auto [x, y] = b.ends(450.0, -550.0, -550.0, 400.0);
  EXPECT_TRUE(b.d.TRACED) << name;
  EXPECT_EQ(b.d.STOPNEL, 0) << name;
  EXPECT_NEAR(b.d.BEAMO(1), x.alpha, 1e-9 * std::abs(x.alpha)) << name;
  EXPECT_NEAR(b.d.BEAMO(2), x.beta, 1e-9 * x.beta) << name;
  EXPECT_NEAR(b.d.BEAMO(3), y.alpha, 1e-9 * std::abs(y.alpha)) << name;
  EXPECT_NEAR(b.d.BEAMO(4), y.beta, 1e-9 * y.beta) << name;
  EXPECT_NEAR(b.d.SIG(3, 3), y.beta * b.d.EMITI(2), 1e-9 * y.beta * b.d.EMITI(2)) << name;
}

void expectNoResults(const RangeBench& b, const std::string& name) {
  EXPECT_FALSE(b.d.TRACED) << name;
  EXPECT_EQ(b.d.STOPNEL, 0) << name;
  EXPECT_EQ(lastTraceLine(b.d), "") << name;
  EXPECT_EQ(b.d.SIG, Mat5{}) << name;
  EXPECT_EQ(b.d.RM, Mat5{}) << name;
  EXPECT_EQ(b.d.BEAMO, (Vec1<double, 4>{})) << name;
  EXPECT_EQ(b.d.EMITO, (Vec1<double, 2>{})) << name;
  EXPECT_EQ(b.d.WW, 0.0) << name;
}

// With the aperture file open the points are traced on the line itself. A
// search cancelled after two points (the second one's beam overflowing in
// one case, at a focal length of 1E-300 mm) puts the line's values back and
// leaves no point's results for the reports: they are cleared, as a read
// clears them. Without the file the points ran on copies, and the start's
// trace of the line stays.
TEST(RangeSearch, ACancelLeavesNoGridPointsResults) {
  struct Case {
    const char* name;
    int IAPER;
    const char* range;
    const char* line;
  } cases[] = {
      {"file open", 1, "0 1 0.1", " Search cancelled after 2 of 11 points."},
      {"file open, the last point overflows", 1, "0 2E-300 1E-300", " Search cancelled after 2 of 3 points."},
      {"file closed", 0, "0 1 0.1", " Search cancelled after 2 of 11 points."},
  };
  for (const Case& k : cases) {
    RangeBench b;
    b.c.IAPER = k.IAPER;
    b.target(400.0, -550.0, -550.0, 400.0);
    b.slot(1, 1, 1);
    b.dialog.escapeAt = 3;  // the look before point 3
    const auto before = b.d.A.v;
    EXPECT_EQ(b.run({k.range}).back(), k.line) << k.name;
    EXPECT_EQ(b.d.A.v, before) << k.name;
    if (k.IAPER == 1) expectNoResults(b, k.name);
    else expectTheLinesEndBeam(b, k.name);
  }
}

// A target beta of 0 rejects every point after its trace. With the file
// open the line is traced once more when its values are back, as the
// put-back of a best point is: its end beam is the line's, not that of
// drift 2 at 300 mm, and the last run of the file repeats the first (the
// start). Without the file the start's trace stays.
TEST(RangeSearch, EveryPointRejectedLeavesTheLinesOwnResults) {
  for (const int IAPER : {1, 0}) {
    const std::string name = IAPER == 1 ? "file open" : "file closed";
    RangeBench b;
    b.c.IAPER = IAPER;
    b.d.BEAMF = Vec1<double, 4>{{0.3, 0.0, -0.1, 0.0}};
    b.slot(1, 1, 2);
    EXPECT_EQ(b.run({"100 300 100"}).back(), " Every grid point was rejected: the line keeps its values.") << name;
    EXPECT_EQ(b.d.A(1, 2), 500.0) << name;
    expectTheLinesEndBeam(b, name);
    if (IAPER == 0) continue;
    const auto runs = apertureRuns(b.sink.lines);
    ASSERT_EQ(runs.size(), 5u);  // the start, 100, 200 and 300 mm, the line again
    EXPECT_EQ(runs.back(), runs.front());
    EXPECT_NE(runs[3], runs.front());
  }
}

// The line put back needs more steps than a trace may take (SMAX = 1E-5
// and drift 2 at 150 mm, as above), while the points of 1 to 81 mm are
// traced and then rejected by a target beta of 0: no trace of the line can
// run, so the last point's results are cleared.
TEST(RangeSearch, EveryPointRejectedAndTheLineRefusedLeavesNoResults) {
  RangeBench b({lens(450.0, -550.0), drift(150.0), lens(-550.0, 400.0), drift(5.0)});
  b.c.IAPER = 1;
  b.d.SMAX = 1e-5;
  b.d.BEAMF = Vec1<double, 4>{};
  b.slot(1, 1, 2);
  EXPECT_EQ(b.run({"1 81 40"}).back(), " Every grid point was rejected: the line keeps its values.");
  EXPECT_EQ(b.d.A(1, 2), 150.0);
  EXPECT_EQ(apertureRuns(b.sink.lines).size(), 3u);  // the points alone
  expectNoResults(b, "refused");
}

// ---- Refusals, cancels, texts ----

TEST(RangeSearch, TheCountOfARangeAcrossZeroIsExact) {
  RangeBench b;
  b.target(400.0, -550.0, -550.0, 400.0);
  b.slot(1, 1, 3);
  EXPECT_EQ(b.run({"-1000 1000 500"})[2], " MATCHING-STANDBY (NIT=      5)");
}

TEST(RangeSearch, MoreThanAMillionPointsAreRefused) {
  RangeBench b;
  b.slot(1, 1, 1);
  b.slot(2, 1, 3);
  const auto before = b.d.A.v;
  b.c.IAPER = 1;
  EXPECT_EQ(b.run({"0 100 1", "0 9900 1"}).back(), " The search would take 1000001 points; the most is 1000000.");
  EXPECT_EQ(b.d.A.v, before);
  EXPECT_TRUE(b.sink.lines.empty());  // no evaluation at all
  EXPECT_EQ(b.run({"0 1e7 1", "0 1 1"}).back(),
            " The search would take more than 1000000 points; the most is 1000000.");
  // A million exactly is taken on: Escape at the first look ends it.
  b.dialog.escapeAt = 1;
  EXPECT_EQ(b.run({"0 999 1", "0 999 1"}).back(), " Search cancelled after 0 of 1000000 points.");
  EXPECT_EQ(b.d.A.v, before);
}

TEST(RangeSearch, EscapeEndsTheSearchWithTheLineUnchanged) {
  for (const int workers : {1, 4}) {
    RangeBench b;
    b.target(400.0, -550.0, -550.0, 400.0);
    b.slot(1, 1, 1);
    b.s.grid.workers = workers;
    b.dialog.escapeAt = 3;  // the third look: before point 2 when looking before every point
    const auto before = b.d.A.v;
    // Workers race the looks: their grid is large enough that they cannot
    // finish it before the third look comes.
    const std::string line = b.run({workers == 1 ? "0 1 0.1" : "0 1 0.0001"}).back();
    if (workers == 1) {
      EXPECT_EQ(line, " Search cancelled after 2 of 11 points.");
    } else {
      EXPECT_EQ(line.substr(0, 23), " Search cancelled after") << line;
      EXPECT_NE(line.find(" of 10001 points."), std::string::npos) << line;
      EXPECT_EQ(line.find(" after 10001 of"), std::string::npos) << line;
    }
    EXPECT_EQ(b.d.A.v, before);
  }
}

TEST(RangeSearch, CancelInARangeDialogChangesNothing) {
  RangeBench b;
  b.slot(1, 1, 1);
  b.slot(2, 1, 3);
  const auto before = b.d.A.v;
  EXPECT_EQ(b.run({"1 2 0.5", std::nullopt}),
            (std::vector<std::string>{"POSITN", " Enter RANGE VALUES for matching elements:"}));
  EXPECT_EQ(b.d.A.v, before);
  EXPECT_EQ(b.dialog.titles.size(), 2u);
}

TEST(RangeSearch, EachBadTextComesBackWithItsText) {
  RangeBench b;
  b.slot(1, 1, 1);
  b.run({"1 2", "1 2 0", "x 2 1", "1e16 2e16 1", "1.0000000000000002 1.0000000000000007 1.1102230246251565e-16",
         std::nullopt});
  const std::string again = " A(1,    1)=  450.0000.   RE-ENTER (MIN,MAX,STEP > 0):";
  EXPECT_EQ(b.dialog.titles, (std::vector<std::string>{" A(1,    1)=  450.0000.   ENTER (MIN,MAX,STEP):", again, again,
                                                       again, again, again}));
  EXPECT_EQ(b.dialog.texts, (std::vector<std::string>{" ", "1 2", "1 2 0", "x 2 1", "1e16 2e16 1",
                                                      "1.0000000000000002 1.0000000000000007 1.1102230246251565e-16"}));
}

TEST(RangeSearch, TheSettingsItNeeds) {
  struct Case {
    int MT, NC;
    std::vector<std::string> lines;
    int LOWR;
  } cases[] = {
      {3, 2, {"POSITN", " ERROR: MT must be 5"}, 50},
      {5, 0, {"POSITN", " Set NC"}, 50},
      {5, 5, {"POSITN", " Set NC"}, 50},
  };
  for (const Case& c : cases) {
    RangeBench b;
    b.d.MT = c.MT;
    b.d.NC = c.NC;
    b.d.LOWR = 0;
    EXPECT_EQ(b.run({}), c.lines);
    EXPECT_EQ(b.d.LOWR, c.LOWR);
    EXPECT_TRUE(b.dialog.titles.empty());
  }
  // A non-drift coupling to a variable at 0 has no ratio to keep.
  RangeBench b;
  b.d.A(1, 1) = 0.0;
  b.slot(1, 1, 1, 2, 3, 1);
  EXPECT_EQ(b.run({}).back(), " Coupling refused: A(1,1)=0 gives A(2,3) no ratio to keep.");
}

TEST(RangeSearch, ASlotWithParameterZeroIsSkipped) {
  RangeBench b;
  b.target(400.0, -550.0, -550.0, 400.0);
  b.slot(1, 0, 1);
  b.slot(2, 1, 1);
  b.run({"350 450 50"});
  EXPECT_EQ(b.dialog.titles.size(), 1u);
  EXPECT_EQ(b.d.A(1, 1), 400.0);
}

TEST(RangeSearch, ATraceThatCannotRunIsRefusedBeforeTheRangesAreAsked) {
  RangeBench b;
  b.slot(1, 1, 2);
  b.d.SMAX = std::nan("");
  const auto before = b.d.A.v;
  EXPECT_EQ(b.run({}), (std::vector<std::string>{
                           "POSITN", " SMAX=NaN gives no step length: set SMAX above 0 mm (5 is usual)."}));
  EXPECT_TRUE(b.dialog.titles.empty());
  EXPECT_EQ(b.d.A.v, before);
  EXPECT_FALSE(b.d.TRACED);
}

// Points whose beam is no longer finite are rejected, with no line of
// their own: the focal lengths +-1E-300 of the first lens overflow x, the
// value 0 (no lens) is the one accepted point.
TEST(RangeSearch, PointsWhoseBeamIsNoLongerFiniteAreRejectedSilently) {
  RangeBench b;
  b.d.NC = 1;
  b.slot(1, 1, 1);
  b.target(0.0, -550.0, -550.0, 400.0);  // the beam of no lens in x
  const auto& lines = b.run({"-1E-300 1E-300 1E-300"});
  for (const std::string& l : lines) EXPECT_EQ(l.find("finite"), std::string::npos) << l;
  EXPECT_EQ(lines.back(), fmt::write({fmt::X(11), fmt::F(10, 4)}, {0.0}));
  EXPECT_EQ(b.d.A(1, 1), 0.0);
  EXPECT_EQ(b.d.STOPNEL, 0);  // the line is left at the accepted point, traced whole
}
}  // namespace
}  // namespace zv
