/*
 * Gives the transfer terms of x'' = -k2 x over a signed length h, picking the trigonometric,
 * hyperbolic or drift form by the sign of k2.
 */
#include "engine/elements/focusing_plane.h"

#include <cmath>

namespace zv {

FocusingPlane focusingPlane(double k2, double h) {
  FocusingPlane p;
  if (k2 > 0.0) {
    const double K = std::sqrt(k2);
    p.C = std::cos(K * h);
    p.S = std::sin(K * h) / K;
    p.D = (1.0 - p.C) / k2;
  } else if (k2 < 0.0) {
    const double K = std::sqrt(-k2);
    p.C = std::cosh(K * h);
    p.S = std::sinh(K * h) / K;
    p.D = (1.0 - p.C) / k2;
  } else {
    p.S = h;
    p.D = 0.5 * h * h;
  }
  return p;
}

}  // namespace zv
