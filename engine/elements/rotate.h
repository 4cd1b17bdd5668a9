#pragma once
// Type 15: a rotation of the beam about its axis.
#include "engine/step/trace_hooks.h"

namespace zv {

// ROTATE(THETA): the x-y frame turned by THETA [deg] (by -THETA backward):
// x_new = c x + s y, y_new = -s x + c y, the angles alike.
void ROTATE(TraceContext& t, double THETA);

}  // namespace zv
