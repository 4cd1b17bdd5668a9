#include "resources/string_50002.h"

#include <string_view>

namespace zv {

std::vector<kit::FileFilter> STRING_50002() {
  std::vector<kit::FileFilter> out;
  std::string_view rest = STRING_50002_TEXT;
  while (!rest.empty()) {
    const auto bar1 = rest.find('|');
    if (bar1 == std::string_view::npos) break;
    const auto bar2 = rest.find('|', bar1 + 1);
    if (bar2 == std::string_view::npos) break;
    out.push_back({std::string(rest.substr(0, bar1)), std::string(rest.substr(bar1 + 1, bar2 - bar1 - 1))});
    rest.remove_prefix(bar2 + 1);
  }
  return out;
}

}  // namespace zv
