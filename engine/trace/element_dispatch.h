#pragma once
// Which map carries the beam through an element of a given type.
#include "engine/model/arrays.h"
#include "engine/step/trace_hooks.h"

namespace zv {

// Applies the map of type KE to the parameters P = A(1..5, n). The current
// change (12) changes the running current XIRUN by DIR P(1). A type without
// a map (0 or unknown) leaves the beam as it is.
void applyElement(TraceContext& t, int KE, const Vec1<double, 5>& P);

}  // namespace zv
