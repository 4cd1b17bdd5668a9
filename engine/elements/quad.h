#pragma once
// Type 3: a hard-edge quadrupole, and the quadrupole groups built of it.
#include "engine/model/arrays.h"
#include "engine/step/trace_hooks.h"

namespace zv {

// QUAD: gradient [T/m] (positive focuses x for a positive charge) over the
// effective length [mm], in NS = trunc(L / SMAX + 0.999) steps of TRANS; in
// chromatic mode a row of at least 10 thin chromatic lenses.
void QUAD(TraceContext& t, double gradient, double length);

// The steps QUAD takes over length [mm]: trunc(L / SMAX + 0.999), and at
// least 10 in chromatic mode (ICHROM) when there is any.
double quadSteps(const ZELVANE_DATA& d, double length);

// DOUBLET(P): quadrupoles P(1) and -P(1), each of length P(2), P(3) apart;
// traced backward in reverse order.
void DOUBLET(TraceContext& t, const Vec1<double, 5>& P);

// TRIPLET(P): outer quadrupoles P(1) of length P(2), inner P(4) of length
// P(5), gaps P(3); symmetric, so the same order both ways.
void TRIPLET(TraceContext& t, const Vec1<double, 5>& P);

}  // namespace zv
