#pragma once
// Phase-space ellipses: one ellipse from its Twiss parameters in the current
// panel, and the x and y ellipses of the current beam in a column of the graph.
#include "plot/plot_context.h"

namespace zv {

// The ellipse gamma x^2 + 2 alpha x x' + beta x'^2 = E_ELL in the panel IXY
// showing XY; dashed when K_ELL is not 0; centroid mark of plane II_ELL (1 x,
// 2 y) when the trace has an offset.
void ELLIPSE(PlotContext& p, double A_ELL, double B_ELL, double E_ELL, int K_ELL, int II_ELL, int ICOL);

// On a plotted trace: the ellipses of BEAMO, EMITO in column J (1 left, the
// beam at NEL1; 2 right, at NEL2) with their labels and the column caption.
// A trace of a graph that already holds other labels or another caption
// puts its own on the next free row of the panel, so that none stands over
// another; the same text again goes where it stands. DRWLIP leaves IY at
// the y panel's label.
void DRWLIP(PlotContext& p, int J);

// Column J of a plotted trace that stopped before it took that column's
// beam: the caption, and "H not reached" and "V not reached" where the
// ellipse labels stand; no ellipse.
void DRWLIPNOTREACHED(PlotContext& p, int J);

// The x at which the right column's A/B labels start, the widest of its
// texts: half a cell into the panel, or further left so that they end at
// the plot space's right edge.
int rightLabelsStart(const ZELVANE_DATA& d);

}  // namespace zv
