#include "engine/step/reference_particle.h"

#include <cmath>

namespace zv {

double inverseRigidity(const ZELVANE_DATA& d) {
  const double brho = d.BRHOF * d.BG;
  if (brho == 0.0 || !std::isfinite(brho)) return 0.0;
  return 1.0 / brho;
}

}  // namespace zv
