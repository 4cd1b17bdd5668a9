#pragma once
// Type 1: a field-free drift, with space charge.
#include "engine/step/trace_hooks.h"

namespace zv {

// DRIFT(D): D [mm], in NS = trunc(D / SMAX + 0.9999) steps of TRANS; nothing
// when D is not positive. Within reach of a PMQ or a column (SEARCH) the step
// limit may be smaller and the fringe step takes over.
void DRIFT(TraceContext& t, double D);

// The field-free drift of D [mm] in NS steps of TRANS, with space charge.
void plainDrift(TraceContext& t, double D, int NS);

}  // namespace zv
