#pragma once
// The reference particle's numbers that the maps divide by, guarded so that a
// particle with no momentum or no charge gives no focusing rather than a NaN.
#include "engine/model/zelvane_data.h"
#include "engine/model/zv_ctrl.h"

namespace zv {

// 1 / (BRHOF BG) [1/(T m)]: 0 when the rigidity is zero or not finite (a
// neutral particle is not deflected; a particle at rest is given no field).
double inverseRigidity(const ZELVANE_DATA& d);

// GAM, BG and BETA of kinetic energy W [MeV] for rest energy ER [MeV]. A rest
// energy that is not positive, or an energy that leaves no momentum, gives
// BG = 0: the maps then apply no field and no space charge.
struct Kinematics {
  double BG = 0.0, GAM = 1.0, BETA = 0.0;
};
Kinematics kinematicsOf(double W, double ER);

// BRHOF = ER / (Q CLIGHT), the rigidity per unit of BG [T m]; 0 stands for
// "not deflected" (no charge).
double rigidityPerBetaGamma(const ZELVANE_DATA& d, const ZV_CTRL& c);

}  // namespace zv
