#pragma once
// Reals to plot coordinates, the one conversion for every place that turns a
// beam size, a path position or an event's pointer position into plot units.
// A scale may be infinite (a zero range), a beam NaN and a pointer anywhere,
// so the value is clamped in floating point first and never hands an
// out-of-range or NaN value to an integer. The limit lies far outside the
// 4000 x 3100 plot space yet leaves room for any offset, text height or
// count of lines added to a coordinate afterwards without a signed overflow.
#include <cmath>

namespace zv {

inline constexpr double PLOT_UNIT_LIMIT = 1.0e9;

// INT(v): truncated toward zero, within +-PLOT_UNIT_LIMIT; NaN gives 0.
inline int plotUnits(double v) {
  if (std::isnan(v)) return 0;
  if (v >= PLOT_UNIT_LIMIT) return static_cast<int>(PLOT_UNIT_LIMIT);
  if (v <= -PLOT_UNIT_LIMIT) return -static_cast<int>(PLOT_UNIT_LIMIT);
  return static_cast<int>(v);
}

}  // namespace zv
