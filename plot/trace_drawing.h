#pragma once
// The drawing a plotted trace reaches through its hooks: the profile step
// and the ellipses drawn into the graph, the range box and the copy of the
// picture to the window through the kit.
#include "engine/step/trace_hooks.h"
#include "plot/plot_context.h"

namespace zv {

// The trace must run on the same ZELVANE_DATA as the context.
class TraceDrawing : public TracePlot {
 public:
  explicit TraceDrawing(PlotContext& p) : p_(p) {}
  void profileStep(ZELVANE_DATA& d) override;
  void DRWLIP(ZELVANE_DATA& d, int J) override;
  void notReached(ZELVANE_DATA& d, int J) override;
  void notInGraphicRange() override;
  void copyPicture() override;
  void endOfTrace() override;

 private:
  PlotContext& p_;
};

// The picture copied into the window, then drawn into again (no picture yet:
// nothing is copied and drawing stays with the window).
void COPYPICTURE(PlotContext& p);

}  // namespace zv
