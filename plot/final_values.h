#pragma once
// The final values column between the left and right ellipse panels after a
// graph and its trace: current and charge, energies, frequency and
// wavelength, emittances, the traced range, the printout values, the
// matching settings and a footer with the version, the file and the time.
#include "plot/plot_context.h"

namespace zv {

// ICNTR > 0 (an overlay trace) writes nothing: the column of the first trace
// stays. The current shown is the trace's end current XIRUN. After a trace
// that stopped short (STOPNEL), the end current, energy and emittances read
// "not reached".
void FINGRAF(PlotContext& p, int ICNTR);

}  // namespace zv
