#pragma once
// String 50002: the filter of every data-file dialog.
#include <string>
#include <vector>

#include "kit/file_dialogs.h"

namespace zv {

// Pairs of a description and a pattern, each ended by "|".
inline constexpr const char* STRING_50002_TEXT = "ZELVANE file (*.zvx) |*.zvx|All files (*.*) |*.*|";

// The same text split into its filters (patterns are matched without case).
std::vector<kit::FileFilter> STRING_50002();

}  // namespace zv
