#pragma once
// The permanent-magnet quadrupole element and the stepping of any element
// that lies in the fringe field of a PMQ or a column: short steps with the
// summed PMQ gradient and the column field at every step's midpoint.
#include "engine/elements/pmq_search.h"
#include "engine/model/arrays.h"
#include "engine/step/trace_hooks.h"

namespace zv {

// Kick strength s = DL 0.001 G / (BRHOF BGAV) [mrad/mm] of a step of signed
// length DL with the summed PMQ gradient G at ZED; 0 without rigidity.
double pmqStrength(const ZELVANE_DATA& d, double DL, double BGAV, double ZED);

// The summed-gradient kick of one step: strengths (-s, +s), chromatic when
// ICHROM is set. A positive gradient focuses x.
void pmqKick(ZELVANE_DATA& d, double s);

// The fringe step over an element of length L [mm] in NS steps: half drift,
// the column's energy step when JCOL (and its field is not 0 there), space
// charge at the mid-step beta gamma, the summed PMQ kick when JPMQ, the exit
// half of the energy step, half drift, profile and aperture bookkeeping.
void fringeStep(TraceContext& t, double L, int NS, bool JPMQ, bool JCOL);

// Type 4: P(1) gradient of a long magnet [T/m], P(2) length [mm], P(3), P(4)
// inner and outer radius [mm]. Stepped with PQSMAX (or SMAX when smaller, or
// a nearby column's step); its own field, like every other PMQ's, reaches the
// kick through PMQG.
void PMQ(TraceContext& t, const Vec1<double, 5>& P);

// How PMQ cuts element NEL with parameters P: on PQSMAX (or SMAX when
// smaller, or a nearby column's step), JCOL when a column's field reaches it.
FieldStepping pmqStepping(const ZELVANE_DATA& d, int NEL, const Vec1<double, 5>& P);

}  // namespace zv
