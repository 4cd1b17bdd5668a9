#include "engine/step/reference_particle.h"

#include <algorithm>
#include <cmath>

namespace zv {

double inverseRigidity(const ZELVANE_DATA& d) {
  const double brho = d.BRHOF * d.BG;
  if (brho == 0.0 || !std::isfinite(brho)) return 0.0;
  return 1.0 / brho;
}

Kinematics kinematicsOf(double W, double ER) {
  const double T = ER > 0.0 ? W / ER : 0.0;
  Kinematics k;
  if (std::isinf(T)) {
    // W / ER itself leaves the range of numbers (a rest energy of 1e-10
    // MeV at 1e300 MeV): the particle moves at c.
    k.BG = std::fabs(T);
    k.GAM = T;
    k.BETA = T > 0.0 ? 1.0 : -1.0;
    return k;
  }
  const double T2 = T * (T + 2.0);
  if (std::isinf(T2)) {
    // T (T + 2) leaves the range of numbers long before T does: there
    // beta gamma = |T| sqrt(1 + 2/T), which is |T| itself to the last bit.
    k.BG = std::fabs(T) * std::sqrt(1.0 + 2.0 / T);
  } else {
    k.BG = T2 > 0.0 ? std::sqrt(T2) : 0.0;
  }
  k.GAM = T + 1.0;
  // Near c the rounding of BG and GAM can put their ratio a unit past 1.
  k.BETA = k.GAM != 0.0 ? std::clamp(k.BG / k.GAM, -1.0, 1.0) : 0.0;
  return k;
}

double rigidityPerBetaGamma(const ZELVANE_DATA& d, const ZV_CTRL& c) {
  return d.Q != 0.0 ? d.ER / (d.Q * c.CLIGHT) : 0.0;
}

}  // namespace zv
