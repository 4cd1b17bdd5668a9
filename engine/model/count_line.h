#pragma once
// The length of the beam line as the element table holds it.
#include "engine/model/zelvane_data.h"

namespace zv {

// The length of the leading run of elements whose type is not 0, at most
// NELMAX (an empty line counts 0).
int COUNTLINE(const ZELVANE_DATA& d);

}  // namespace zv
