#pragma once
// Types 8 and 9: a sector bend with field index, and a pole-face edge.
#include "engine/model/arrays.h"
#include "engine/step/trace_hooks.h"

namespace zv {

// BEND(P): angle P(1) [deg], radius P(2) [mm], field index n = P(3); always
// horizontal. The radius takes the sign of the angle. An index outside
// 0 <= n < 1 takes the hyperbolic (or, at the boundary, drift-like) motion
// the same equations give there.
void BEND(TraceContext& t, const Vec1<double, 4>& P);

// The path length [mm] of a bend of P(1) degrees at radius P(2), and its
// steps: trunc(L / SMAX + 0.999).
double bendLength(const ZV_CTRL& c, double degrees, double radius);
double bendSteps(const ZELVANE_DATA& d, const ZV_CTRL& c, double degrees, double radius);

// EDGE(P): pole-face rotation P(1) [deg] at radius P(2) [mm], gap P(3) [mm],
// fringe factors P(4) (0 means 0.45) and P(5) (0 means 2.80). An edge with no
// radius, or at 90 degrees, gives no kick.
void EDGE(TraceContext& t, const Vec1<double, 5>& P);

}  // namespace zv
