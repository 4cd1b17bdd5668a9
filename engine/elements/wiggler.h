#pragma once
// Type 14: a wiggler, a row of rectangular magnets of alternating sign.
#include "engine/model/arrays.h"
#include "engine/step/trace_hooks.h"

namespace zv {

// WIGGLER(P): total length P(1) [mm], field P(2) [gauss], gap P(3) [mm],
// magnet length P(4) and spacing P(5) [mm]; whole periods of edge, bend,
// edge, drift, edge, reversed bend, edge, drift (reversed backward), as many
// as fit to the nearest whole number. With no field (or no rigidity) each
// magnet is a drift of its length, and so is a magnet longer than the
// field's arc allows (P(4) > 2 |rho|).
void WIGGLER(TraceContext& t, const Vec1<double, 5>& P);

// The periods of a wiggler with parameters P for a beam of rigidity brho
// [T m]: NP of them, with bends of ALPHA degrees at radius RHO [mm] when the
// field acts (field), else of drifts.
struct WigglerLayout {
  double NP = 0.0;
  bool field = false;
  double ALPHA = 0.0, RHO = 0.0;
};
WigglerLayout wigglerLayout(const ZV_CTRL& c, const Vec1<double, 5>& P, double brho);

// The steps of the wiggler at element NEL for rigidity brho. A period counts
// as at least one step, so that periods of no length still count as work.
double wigglerSteps(const ZELVANE_DATA& d, const ZV_CTRL& c, int NEL, const Vec1<double, 5>& P, double brho);

}  // namespace zv
