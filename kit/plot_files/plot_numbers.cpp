/*
 * Formats a double with std::to_chars, which ignores the locale, then trims trailing zeros and a
 * bare point.
 */
#include "kit/plot_files/plot_numbers.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace kit {

std::string decimalText(double v, int decimals) {
  if (!std::isfinite(v)) return "0";
  char buf[400];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
  if (r.ec != std::errc()) return "0";
  std::string s(buf, r.ptr);
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  // Rounding -0.0001 to three places gives "-0.000", which trims to "-0".
  if (s == "-0") s = "0";
  return s;
}

}  // namespace kit
