#pragma once
// The background of the main graph: the four phase-space panels, the profile
// panel with its scale texts, the element row, and the plot scales the
// trace's drawing uses.
#include "plot/plot_context.h"

namespace zv {

// ICNTR 0: a new graph. Any other value only refreshes the initial beam from
// SIGI when IBS is not 0. The text cursor IX, IY is left as it was.
void BKGND(PlotContext& p, int ICNTR);

// The three-character label of element type NT on the element row (blank for
// drifts, bends and unknown types).
const char* ELEMENTLABEL(int NT);

}  // namespace zv
