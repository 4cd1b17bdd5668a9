#pragma once
// The stepping of a drift that lies in the fringe region of a permanent-magnet
// quadrupole or a DC column.
#include "engine/step/trace_hooks.h"

namespace zv {

// Steps the drift of length D [mm] in NS steps through the fringe fields that
// reach it: JPMQ when a PMQ is within reach, JCOL when a column is. DRIFT
// calls it after its searches found one, with NS counted on the smallest
// step limit. This is the place of the fringe step shared with the PMQ.
void driftFringeStep(TraceContext& t, double D, int NS, bool JPMQ, bool JCOL);

}  // namespace zv
