#pragma once
// Type 1: a field-free drift, with space charge.
#include "engine/elements/pmq_search.h"
#include "engine/step/trace_hooks.h"

namespace zv {

// How DRIFT cuts a drift of D [mm] at element NEL: NS = trunc(D / SMAX +
// 0.9999), 0 when D is not positive; within reach of a PMQ (JPMQ) or a column
// (JCOL), found by SEARCH, NS counted on the smaller step limit there.
FieldStepping driftStepping(const ZELVANE_DATA& d, int NEL, double D);

// DRIFT(D): D [mm] in the steps of driftStepping: TRANS steps, or the fringe
// step when a PMQ's or a column's field reaches the drift.
void DRIFT(TraceContext& t, double D);

// The field-free drift of D [mm] in NS steps of TRANS, with space charge.
void plainDrift(TraceContext& t, double D, int NS);

}  // namespace zv
