#pragma once
// The DC accelerating column element (type 10): P(1) length [mm], P(2) gain
// [keV], P(3), P(4) entrance and exit aperture radii [mm], P(5) solenoid
// field [gauss]. Stepped with a tenth of its radii; every step takes the
// summed column field at its midpoint, with the solenoid body (no edge kicks)
// in its half steps.
#include "engine/elements/column_step.h"
#include "engine/elements/pmq_search.h"
#include "engine/model/arrays.h"
#include "engine/step/trace_hooks.h"

namespace zv {

void COLUMN(TraceContext& t, const Vec1<double, 5>& P);

// How COLUMN cuts element NEL with parameters P: on a tenth of its radii
// (never above SMAX, or a nearby PMQ's step when smaller), JPMQ when a PMQ's
// field reaches it.
FieldStepping columnStepping(const ZELVANE_DATA& d, int NEL, const Vec1<double, 5>& P);

// The column part of a magnetic ramp's step, between its two half steps:
// the energy step of the column field at the step's midpoint (when it is not
// 0) around the space-charge kick. Returns the beta gamma the kick used
// (BGAV when the field is 0), and whether the beam came to rest there (the
// kick and the exit half then not made).
ColumnStepMid columnRampStep(TraceContext& t, double DL, double BGAV);

}  // namespace zv
