// The element-type table: for every type its count, its label, its names and
// a symbol and meaning for each parameter it reads (and none beyond); a
// parameter beyond a type's count changes no trace, and the bend's drawn flag
// changes only the element row.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/model/array_setup.h"
#include "engine/trace/aperture_lines.h"
#include "engine/trace/follow.h"
#include "kit/scripted/scripted_kit.h"
#include "plot/bkgnd.h"
#include "resources/element_types.h"

namespace zv {
namespace {

TEST(ElementTypes, EveryTypeHasItsCountAndTheTracesLabel) {
  const int counts[] = {1, 2, 2, 4, 4, 3, 5, 4, 5, 5, 5, 1, 3, 5, 1, 5};
  for (int code = 1; code <= 16; ++code) {
    SCOPED_TRACE(code);
    const ElementTypeEntry* t = ELEMENTTYPE(code);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->code, code);
    EXPECT_EQ(t->parameters, counts[code - 1]);
    EXPECT_EQ(std::string(t->label), apertureLabel(code));
    EXPECT_EQ(t->label.size(), 4u);
  }
  for (int code : {0, -1, 17, 1000}) EXPECT_EQ(ELEMENTTYPE(code), nullptr) << code;
}

// A sample of each type that a trace carries a beam through, with the
// parameters it reads; the others are 0.
struct Sample {
  int type;
  std::array<double, 5> a;
};
const Sample SAMPLES[] = {
    {1, {120, 0, 0, 0, 0}},        {2, {250, -300, 0, 0, 0}},      {3, {6, 40, 0, 0, 0}},
    {4, {30, 25, 6, 15, 0}},       {5, {2500, 60, 0, 1, 0}},       {6, {7, 30, 20, 0, 0}},
    {7, {8, 20, 15, -9, 40}},      {8, {20, 300, 0.4, 0, 0}},      {9, {15, 300, 30, 0.5, 3}},
    {10, {60, 150, 12, 18, 800}},  {11, {2, 50, 30, 10, 1}},       {12, {-2.5, 0, 0, 0, 0}},
    {13, {200, 900, 50, 0, 0}},    {14, {300, 2000, 10, 20, 10}},  {15, {25, 0, 0, 0, 0}},
    {16, {1.2, 2.4, 40, 5, 1}},
};

struct Line {
  ZELVANE_DATA d;
  ZV_CTRL c;
  NullTracePlot plot;
  NullApertureSink sink;
  TraceContext t{d, c, plot, sink};

  // A drift, the sample, a drift; 5 mA of 2 MeV protons.
  explicit Line(const Sample& s) {
    c.MAXELEMENTS = 10;
    ARRAYSETUP(d, c, std::size_t{1} << 30);
    c.PI = std::numbers::pi;
    c.TWOPI = 2 * c.PI;
    c.PIOVER2 = c.PI / 2;
    c.PIOVER4 = c.PI / 4;
    c.PIOVER180 = c.PI / 180;
    d.W = 2.0;
    d.XI = 5.0;
    d.WAVEL = 1000.0 * c.CLIGHT / d.FREQ;
    d.BEAMI = Vec1<double, 4>{{0.5, 1.2, -0.3, 0.8}};
    d.EMITI = Vec1<double, 2>{{2.0, 3.0}};
    d.NT(1) = d.NT(3) = NT_DRIFT;
    d.A(1, 1) = 40.0;
    d.A(1, 3) = 70.0;
    d.NT(2) = s.type;
    for (int i = 1; i <= 5; ++i) d.A(i, 2) = s.a[static_cast<std::size_t>(i - 1)];
    d.NT(4) = 0;
    d.N1 = d.NEL1 = d.NP1 = 1;
    d.N2 = d.NEL2 = d.NP2 = 3;
  }
  Line(const Line&) = delete;
  Line& operator=(const Line&) = delete;

  // What a trace leaves: the beam, the transfer matrix, the positions, the
  // reference particle and the running current.
  std::vector<double> traced() {
    FOLLOW(t, 0);
    std::vector<double> out;
    for (int i = 1; i <= 5; ++i)
      for (int j = 1; j <= 5; ++j) out.insert(out.end(), {d.SIG(i, j), d.RM(i, j)});
    for (int n = 1; n <= 4; ++n) out.push_back(d.DIST(n));
    out.insert(out.end(), {d.WW, d.BG, d.PHI, d.XIRUN, d.APRMAX});
    return out;
  }
};

bool sameBits(const std::vector<double>& a, const std::vector<double>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::bit_cast<std::uint64_t>(a[i]) != std::bit_cast<std::uint64_t>(b[i])) return false;
  return true;
}

TEST(ElementTypes, EachTypeIsFullyDescribedAndWhatLiesBeyondItsCountChangesNoTrace) {
  ASSERT_EQ(std::size(SAMPLES), std::size_t{ELEMENT_TYPE_COUNT});
  for (const Sample& s : SAMPLES) {
    SCOPED_TRACE(s.type);
    const ElementTypeEntry* t = ELEMENTTYPE(s.type);
    ASSERT_NE(t, nullptr);
    EXPECT_FALSE(t->name.empty());
    EXPECT_FALSE(t->helpName.empty());
    for (int i = 1; i <= 5; ++i) {
      const ElementParameterText& par = t->parameter[static_cast<std::size_t>(i - 1)];
      if (i <= t->parameters) {
        EXPECT_FALSE(par.symbol.empty()) << "A(" << i << ")";
        EXPECT_FALSE(par.meaning.empty()) << "A(" << i << ")";
        if (!par.unit.empty()) {
          EXPECT_TRUE(par.unit.front() == '[' && par.unit.back() == ']') << par.unit;
        }
      } else {
        EXPECT_TRUE(par.symbol.empty() && par.unit.empty() && par.meaning.empty()) << "A(" << i << ")";
      }
    }
    Line line(s);
    const std::vector<double> before = line.traced();
    EXPECT_GT(line.d.DIST(4), 109.0);  // the line was traced: at least its two drifts
    for (int i = t->parameters + 1; i <= 5; ++i) line.d.A(i, 2) = 3.75 * i - 11.0;
    EXPECT_TRUE(sameBits(line.traced(), before));
  }
}

// The element row of the graph over the sample line, as texts drawn.
std::vector<std::string> elementRow(Line& line) {
  kit::ScriptedKit k;
  k.drawing.textsOnly = true;
  FORMATDATA fd;
  FILLCHN(fd);
  PlotContext p{line.d, line.c, fd, k.kit()};
  line.traced();
  BKGND(p, 0);
  return k.record.starting("text ");
}

TEST(ElementTypes, TheBendsVerticalFlagChangesOnlyTheElementRow) {
  Line line(SAMPLES[7]);
  ASSERT_EQ(line.d.NT(2), NT_BEND);
  const std::vector<double> flat = line.traced();
  const std::vector<std::string> flatRow = elementRow(line);
  line.d.A(4, 2) = 1.0;
  EXPECT_TRUE(sameBits(line.traced(), flat));
  const std::vector<std::string> verticalRow = elementRow(line);
  std::vector<std::string> added;
  for (const std::string& l : verticalRow)
    if (std::find(flatRow.begin(), flatRow.end(), l) == flatRow.end()) added.push_back(l);
  ASSERT_EQ(added.size(), 1u);
  EXPECT_NE(added[0].find("B(v)"), std::string::npos) << added[0];
  EXPECT_EQ(verticalRow.size(), flatRow.size() + 1);
}

}  // namespace
}  // namespace zv
