/*
 * Splits filter text into pairs of description and pattern, and applies this to the data-file
 * filter string.
 */
#include "resources/string_50002.h"

#include "resources/file_filters.h"

namespace zv {

std::vector<kit::FileFilter> FILEFILTERS(std::string_view rest) {
  std::vector<kit::FileFilter> out;
  while (!rest.empty()) {
    const auto bar1 = rest.find('|');
    if (bar1 == std::string_view::npos) break;
    const auto bar2 = rest.find('|', bar1 + 1);
    if (bar2 == std::string_view::npos) break;
    // For "A |*.a|B |*.b|", bar1 is 2 and bar2 is 6, giving ("A ", "*.a"), and 7 characters are
    // dropped before the next pair.
    out.push_back({std::string(rest.substr(0, bar1)), std::string(rest.substr(bar1 + 1, bar2 - bar1 - 1))});
    rest.remove_prefix(bar2 + 1);
  }
  return out;
}

std::vector<kit::FileFilter> STRING_50002() { return FILEFILTERS(STRING_50002_TEXT); }

}  // namespace zv
