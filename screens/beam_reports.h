#pragma once
// Commands Z and W: the beam at the end of the latest trace as text on the
// graph. The fifth coordinate of SIG is the momentum spread dp/p in units of
// 1e-3.
#include "plot/plot_context.h"

namespace zv {

// Z: the half-widths and the correlation coefficients of SIG as a lower
// triangle, at the text cursor; the fifth half-width in percent. Before any
// trace since the last read, or with a negative variance, a line says
// there is no matrix to show.
void PRINSIG(PlotContext& p);

// W: the RF phase and the energy at the trace's end, and the spreads, near
// the bottom edge. The model carries no bunch length, so the length and phase
// spreads show 0; the momentum spread and the energy spread come from
// SIG(5,5). Before any trace since the last read: a line saying so.
void PRINPW(PlotContext& p);

}  // namespace zv
