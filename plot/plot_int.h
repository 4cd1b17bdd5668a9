#pragma once
// Reals to plot coordinates. A scale may be infinite (a zero range) and a
// beam may be NaN, so every conversion clamps in floating point first and
// never hands an out-of-range or NaN value to an integer.
#include <cmath>
#include <limits>

namespace zv {

// INT(v): truncated toward zero, limited to the int range; NaN gives 0.
inline int INTC(double v) {
  if (std::isnan(v)) return 0;
  constexpr double hi = static_cast<double>(std::numeric_limits<int>::max());
  constexpr double lo = static_cast<double>(std::numeric_limits<int>::min());
  if (v >= hi) return std::numeric_limits<int>::max();
  if (v <= lo) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

// INT(v) + offset, the sum formed in floating point so it cannot overflow.
inline int INTC(double v, double offset) { return INTC(std::trunc(v) + offset); }

}  // namespace zv
