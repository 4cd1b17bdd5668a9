#include "engine/step/reference_particle.h"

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
  const double T2 = T * (T + 2.0);
  if (T2 > 0.0 && std::isinf(T2) && std::isfinite(T)) {
    // T (T + 2) leaves the range of numbers long before T does: there
    // beta gamma = T sqrt(1 + 2/T), which is T itself to the last bit.
    k.BG = T * std::sqrt(1.0 + 2.0 / T);
  } else {
    k.BG = T2 > 0.0 ? std::sqrt(T2) : 0.0;
  }
  k.GAM = T + 1.0;
  k.BETA = k.GAM != 0.0 ? k.BG / k.GAM : 0.0;
  return k;
}

double rigidityPerBetaGamma(const ZELVANE_DATA& d, const ZV_CTRL& c) {
  return d.Q != 0.0 ? d.ER / (d.Q * c.CLIGHT) : 0.0;
}

}  // namespace zv
