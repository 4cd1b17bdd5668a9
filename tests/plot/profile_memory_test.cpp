// The picture of a plotted trace grows with what can be seen, not with the
// number of steps: steps within one plot unit merge, and the merged profile
// keeps the highest and lowest values of the steps it stands for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "engine/trace/trace_steps.h"
#include "tests/support/fodo_graph.h"

namespace zv::test {
namespace {

// Both ends of every step's segment of the x profile, unmerged: where the
// pen stands, and the step's end as the profile rule puts it (INT of the
// path position and of the half-width in plot units, the width limited to
// the panel's half height); recorded beside the real drawing.
class StepPoints final : public TracePlot {
 public:
  explicit StepPoints(TracePlot& drawing) : drawing_(drawing) {}
  std::vector<std::pair<int, int>> points;
  void profileStep(ZELVANE_DATA& d) override {
    if (d.SIG(1, 1) >= 0.0 && d.SIG(3, 3) >= 0.0 && d.SIG(5, 5) >= 0.0) {
      points.emplace_back(d.IX_PCOM(1), d.IYX_PCOM(1));
      const int x = static_cast<int>(std::trunc(d.PDIS * d.XCON)) + d.IXL;
      const int w = std::min(static_cast<int>(std::trunc(std::sqrt(d.SIG(1, 1)) * d.YCON)), d.IYPH);
      points.emplace_back(x, d.IYM + w);
    }
    drawing_.profileStep(d);
  }
  void DRWLIP(ZELVANE_DATA& d, int J) override { drawing_.DRWLIP(d, J); }
  void notInGraphicRange() override { drawing_.notInGraphicRange(); }
  void copyPicture() override { drawing_.copyPicture(); }
  void endOfTrace() override { drawing_.endOfTrace(); }

 private:
  TracePlot& drawing_;
};

// The x profile's lines of the picture: the plot's colour 2 in the upper
// half of the profile panel (the ellipses of that colour lie above it).
std::vector<const kit::PictureOp*> xProfile(const FodoGraph& g) {
  std::vector<const kit::PictureOp*> out;
  const int colour = g.d.COLOR[1];
  const auto inPanel = [&g](double y) { return y >= g.d.IYM && y <= g.d.IYM + g.d.IYPH; };
  for (const kit::PictureOp& op : g.drawing.target().ops)
    if (op.kind == kit::PictureOp::Kind::Line && op.colour == colour && inPanel(op.y0) && inPanel(op.y1))
      out.push_back(&op);
  return out;
}

using Extent = std::map<int, std::pair<int, int>>;  // plot x -> lowest, highest y

void widen(Extent& e, int x, int y) {
  auto [it, fresh] = e.try_emplace(x, y, y);
  if (!fresh) it->second = {std::min(it->second.first, y), std::max(it->second.second, y)};
}

TEST(ProfileMemory, ATraceAtTheBoundKeepsThePictureSmall) {
  // 100 FODO cells of 300 mm at 3 um steps: 100 002 steps a cell, at the bound.
  FodoGraph g(100, 5.0);
  g.d.SMAX = 0.0030001;
  const double steps = TRACESTEPS(g.d, g.c);
  ASSERT_LE(steps, MAX_TRACE_STEPS);
  ASSERT_GE(steps, 0.99 * MAX_TRACE_STEPS);
  BKGND(g.p, 0);
  const std::size_t frame = g.drawing.target().ops.size();
  const TraceResult r = FOLLOW(g.t, 1);
  ASSERT_TRUE(r.traced);
  // Two curves over a profile panel some 3000 units wide: at most a segment
  // and a merged run per unit of each.
  const std::size_t drawn = g.drawing.target().ops.size() - frame;
  EXPECT_LT(drawn, 4u * 4000u);
  EXPECT_GT(drawn, 1000u);  // and the profile is there
}

TEST(ProfileMemory, MergedStepsKeepEveryPeakOfTheProfile) {
  // 40 cells at 20 um: some 20 steps per plot unit, the beam breathing
  // through every quadrupole.
  FodoGraph g(40, 20.0);
  g.d.SMAX = 0.02;
  StepPoints points(g.plot);
  TraceContext t{g.d, g.c, points, g.sink};
  BKGND(g.p, 0);
  ASSERT_TRUE(FOLLOW(t, 1).traced);
  ASSERT_GT(points.points.size(), 2u * 20u * 1000u);

  Extent want, got;
  for (const auto& [x, y] : points.points) widen(want, x, y);
  const auto ops = xProfile(g);
  for (const kit::PictureOp* op : ops) {
    widen(got, static_cast<int>(op->x0), static_cast<int>(op->y0));
    widen(got, static_cast<int>(op->x1), static_cast<int>(op->y1));
  }
  // Every column the steps reach has the same lowest and highest value in
  // the picture, and the picture has no column of its own.
  EXPECT_EQ(got.size(), want.size());
  std::size_t compared = 0;
  for (const auto& [x, extent] : want) {
    const auto it = got.find(x);
    ASSERT_NE(it, got.end()) << "column " << x;
    EXPECT_EQ(it->second.second, extent.second) << "highest in column " << x;
    EXPECT_EQ(it->second.first, extent.first) << "lowest in column " << x;
    ++compared;
  }
  EXPECT_GT(compared, 1000u);
  // Far fewer lines than steps: about one or two per column.
  EXPECT_LT(ops.size(), 3 * want.size());
}

}  // namespace
}  // namespace zv::test
