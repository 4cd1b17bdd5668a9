#pragma once
// The drawing half of the per-step profile plot of a plotted trace: the next
// piece of the x and y envelopes (the y curve dashed) and the centroid marks.
#include "plot/plot_context.h"

namespace zv {

// After the engine's bookkeeping of the step (DIS, PDIS, XPI ...). Changes the
// pen IX_PCOM, IYX_PCOM, IYY_PCOM, the dash phase IDASH, XC (its default on
// the first marked step) and, with a beta scale shown, BEAMO and EMITO.
void PLTPRO_DRAW(PlotContext& p);

}  // namespace zv
