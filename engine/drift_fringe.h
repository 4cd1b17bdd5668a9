#pragma once
// The stepping of a drift that lies in the fringe region of a permanent-magnet
// quadrupole or a DC column.
#include "engine/trace_hooks.h"

namespace zv {

// Steps the drift of length D [mm] through the fringe fields that reach it
// and returns true, or returns false (having done nothing) when no PMQ or
// column is within reach, so that DRIFT steps it as a plain drift. Called
// only when the line holds a PMQ or a column.
bool driftInFringe(TraceContext& t, double D);

}  // namespace zv
