#pragma once
// The reference particle's numbers that the maps divide by, guarded so that a
// particle with no momentum or no charge gives no focusing rather than a NaN.
#include "engine/model/zelvane_data.h"

namespace zv {

// 1 / (BRHOF BG) [1/(T m)]: 0 when the rigidity is zero or not finite (a
// neutral particle is not deflected; a particle at rest is given no field).
double inverseRigidity(const ZELVANE_DATA& d);

}  // namespace zv
