#pragma once
// Type 13: a magnetic ramp, an axial field changing linearly along its length.
#include "engine/elements/pmq_search.h"
#include "engine/model/arrays.h"
#include "engine/step/trace_hooks.h"

namespace zv {

// MAGRAMP(P): field from P(1) to P(2) [gauss] over P(3) [mm], in
// NS = trunc(L / SMAX + 0.999) steps of two half steps around the
// space-charge kick. The fields run in the tracing direction. Each half step
// is a symmetric split: the edge kick of half its field change, the uniform
// body at its mid field, the other half kick; so the ramp is exactly
// reversible and, between field-free ends, symplectic.
void MAGRAMP(TraceContext& t, const Vec1<double, 5>& P);

// How MAGRAMP cuts element NEL of length P(3): on SMAX, or a nearby
// column's step when smaller (JCOL: the column's field reaches it).
FieldStepping magrampStepping(const ZELVANE_DATA& d, int NEL, const Vec1<double, 5>& P);

}  // namespace zv
