#pragma once
// Reals to plot coordinates in the graph's routines (see plotUnits).
#include <cmath>

#include "engine/model/plot_units.h"

namespace zv {

// INT(v): truncated toward zero, within the plot-unit limit; NaN gives 0.
inline int INTC(double v) { return plotUnits(v); }

// INT(v) + offset, the sum formed in floating point so it cannot overflow.
inline int INTC(double v, double offset) { return INTC(std::trunc(v) + offset); }

}  // namespace zv
