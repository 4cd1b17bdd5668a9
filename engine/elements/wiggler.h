#pragma once
// Type 14: a wiggler, a row of rectangular magnets of alternating sign.
#include "engine/model/arrays.h"
#include "engine/step/trace_hooks.h"

namespace zv {

// WIGGLER(P): total length P(1) [mm], field P(2) [gauss], gap P(3) [mm],
// magnet length P(4) and spacing P(5) [mm]; whole periods of edge, bend,
// edge, drift, edge, reversed bend, edge, drift (reversed backward), as many
// as fit to the nearest whole number. With no field (or no rigidity) each
// magnet is a drift of its length; magnets too short a radius cannot pass
// (P(4) > 2 |rho|) make the wiggler do nothing.
void WIGGLER(TraceContext& t, const Vec1<double, 5>& P);

}  // namespace zv
