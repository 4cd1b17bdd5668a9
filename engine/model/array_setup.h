#pragma once
// Sizing the element table once at start-up and loading the default line.
#include <cstddef>
#include <string>

#include "text/format_data.h"
#include "engine/model/zelvane_data.h"
#include "engine/model/zv_ctrl.h"

namespace zv {

// Bytes the element table takes for a capacity of nelmax elements; 0 when the
// count does not fit in a size_t.
std::size_t elementTableBytes(long long nelmax);

// NELMAX = MAXELEMENTS; allocates NT, A, CMT, A_VEC and DIST, loads the
// default line of three 99 mm drifts ended by a 0 and records the extents the
// data-file reader needs. Refuses (returns false, changing nothing but
// NELMAX) when the table would take more than byteLimit bytes or the
// allocation fails; the caller then shows ARRAYSETUP_MESSAGE and ends.
bool ARRAYSETUP(ZELVANE_DATA& d, const ZV_CTRL& c, std::size_t byteLimit);

// The text of the out-of-memory box, lines joined by CRTN.
std::string ARRAYSETUP_MESSAGE(const ZELVANE_DATA& d, const ZV_CTRL& c, const FORMATDATA& fd);

}  // namespace zv
