#pragma once
// Type 1: a field-free drift, with space charge.
#include "engine/trace_hooks.h"

namespace zv {

// DRIFT(D): D [mm], in NS = trunc(D / SMAX + 0.9999) steps of TRANS; nothing
// when D is not positive. Near a PMQ or a column the fringe stepping takes
// over.
void DRIFT(TraceContext& t, double D);

}  // namespace zv
