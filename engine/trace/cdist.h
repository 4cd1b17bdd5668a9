#pragma once
// Path positions of the element entrances.
#include "engine/model/zelvane_data.h"
#include "engine/model/zv_ctrl.h"

namespace zv {

// Length [mm] that element n adds to the path position, by its type; false
// for type 0 and for types without a length (outside 1..16).
bool elementLength(const ZELVANE_DATA& d, const ZV_CTRL& c, int n, double& length);

// CDIST: DIST(1) = 0 and DIST(n+1) = DIST(n) + length of element n for every
// element up to the first of type 0 or of an unknown type (or the end of the
// table); NE the number of elements placed.
void CDIST(ZELVANE_DATA& d, const ZV_CTRL& c);

}  // namespace zv
