#pragma once
// The drawing primitives of the graph and the off-screen picture, in plot
// units (0..4000 x 0..3100, y up) with the colour indices 1..16 of COLOR.
#include "plot/plot_context.h"

namespace zv {

// Selects colour index ICOL (1..16; others are taken as the nearest end).
void SETCOLOUR(PlotContext& p, int ICOL);

// Polyline through the N+1 points IX_DV(1..N+1), IY_DV(1..N+1) in colour ICOL.
void DVECT(PlotContext& p, int N, const int* IX_DV, const int* IY_DV, int ICOL);
// Grid of NX by NY divisions over the current panel IXY, current colour.
void DGRID(PlotContext& p, int NX, int NY);
// Rectangle of width L and height IH centred on (IXC, IYC), colour 1.
void BOX(PlotContext& p, int IXC, int IYC, int L, int IH);
// Element box from X1 to X2 mm along the line on the profile axis.
void CBOX(PlotContext& p, double X1, double X2);
// A pixel, or a marker while hard copy records; current colour.
void POINT(PlotContext& p, int KX, int KY);
// Clears the picture for a new graph, re-making it when the window size changed.
void ERACE(PlotContext& p);

}  // namespace zv
