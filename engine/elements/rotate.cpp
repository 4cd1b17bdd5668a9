/*
 * Applies the rotation as one matrix through RSRT, with the angle signed by DIR so that a backward
 * trace undoes it.
 */
#include "engine/elements/rotate.h"

#include <cmath>

#include "engine/model/beam_matrices.h"

namespace zv {

void ROTATE(TraceContext& t, double THETA) {
  ZELVANE_DATA& d = t.d;
  const double a = d.DIR * THETA * t.c.PIOVER180;
  const double c = std::cos(a), s = std::sin(a);
  d.R = Mat5::identity();
  d.R(1, 1) = d.R(2, 2) = d.R(3, 3) = d.R(4, 4) = c;
  d.R(1, 3) = d.R(2, 4) = s;
  d.R(3, 1) = d.R(4, 2) = -s;
  RSRT(d, d.R);
}

}  // namespace zv
