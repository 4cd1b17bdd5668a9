#pragma once
// Type 5: a hard-edge solenoid, and the uniform-field pieces the magnetic
// ramp is built of.
#include "engine/model/arrays.h"
#include "engine/model/mat5.h"
#include "engine/step/trace_hooks.h"

namespace zv {

// SOLENOID(P): field P(1) [gauss] over the effective length P(2) [mm] in
// NS = trunc(L / SMAX + 0.999) steps of TRANS, between the edge kicks. The
// kick met first in the tracing direction (RE(2,3) = +k/2) is left out when
// the flag of that end is 1: P(3) (entrance) forward, P(4) (exit) backward;
// the last kick (RE(2,3) = -k/2) likewise with the other flag.
void SOLENOID(TraceContext& t, const Vec1<double, 5>& P);

// The body of a uniform axial field over h [m, signed] with k = B / Brho
// [1/m]: the helix of x, x', y, y' (a drift of h when k = 0).
void solenoidBody(Mat5& R, double k, double h);

// The thin kick x' += a y, y' -= a x [mrad/mm] that a step in the axial field
// gives at a field edge: a = +k/2 entering a field k, -k/2 leaving it.
void solenoidEdgeKick(ZELVANE_DATA& d, double a);

}  // namespace zv
