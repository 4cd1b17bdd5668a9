#pragma once
// File-dialog filters as the resources write them: pairs of a description
// and a pattern, each ended by "|".
#include <string_view>
#include <vector>

#include "kit/file_dialogs.h"

namespace zv {

// The filter of the aperture file's dialog.
inline constexpr const char* APERTURE_FILTER_TEXT = "Aperture file (*.txt) |*.txt|All files (*.*) |*.*|";

// The text split into its filters; a pair without its closing "|" is dropped.
std::vector<kit::FileFilter> FILEFILTERS(std::string_view text);

}  // namespace zv
