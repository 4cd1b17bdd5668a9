#pragma once
// The projections (key J): a new picture of two columns by three rows of
// panels with the ellipses of the 2 x 2 projections of the initial sigma
// matrix SIGI and of the traced one SIG onto x-y, x-dp/p and y-dp/p.
#include "plot/plot_context.h"

namespace zv {

// Traces nothing. The left column holds the beam at the upstream end:
// SIGI on a forward trace, SIG on a backward one (whose ranges XMF, XPMF
// both columns then use). A projection whose determinant is not positive
// has no ellipse. Leaves IX, IY at the last title.
void PROJEC(PlotContext& p);

}  // namespace zv
