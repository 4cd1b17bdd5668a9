#pragma once
// Sizing the element table at start-up; on failure the box, then exit 70
// before anything has been written.
#include <cstddef>

#include "text/format_data.h"
#include "engine/model/zelvane_data.h"
#include "engine/model/zv_ctrl.h"
#include "kit/kit.h"

namespace zv {

// The largest element table the machine can hold: its physical memory.
std::size_t physicalMemoryBytes();

void startArrays(ZELVANE_DATA& d, const ZV_CTRL& c, const FORMATDATA& fd, kit::Kit& kit,
                 std::size_t byteLimit = physicalMemoryBytes());

}  // namespace zv
