#pragma once
// The drawing half of the per-step profile plot of a plotted trace: the next
// piece of the x and y envelopes (the y curve dashed) and the centroid marks.
#include "plot/plot_context.h"

namespace zv {

// After the engine's bookkeeping of the step (DIS, PDIS, XPI ...). Changes the
// pen IX_PCOM, IYX_PCOM, IYY_PCOM, the dash phase IDASH, XC (its default on
// the first marked step) and, with a beta scale shown, BEAMO and EMITO.
//
// The picture grows with what can be seen, not with the step count: steps
// that begin and end in one plot unit of x are merged into one vertical
// segment per curve from the lowest to the highest value they reach (no
// peak is lost), drawn when the pen leaves that unit (or at
// flushProfile). Such a run is one dash of the y curve: the dash phase
// turns once per drawn segment or run, so a run never spans a change of it,
// and a trace costs at most about two segments per plot unit of each curve.
void PLTPRO_DRAW(PlotContext& p);

// Draws the run held back, if any: at the end of a trace, before the
// ellipses and before the picture is copied to the window.
void flushProfile(PlotContext& p);

}  // namespace zv
