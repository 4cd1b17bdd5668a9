#include "engine/step/step_count.h"

#include <cmath>

namespace zv {

int stepCount(double L, double limit, double slack) {
  if (!(L > 0.0)) return 0;
  if (!(limit > 0.0)) return 1;
  const double n = std::trunc(L / limit + slack);
  constexpr double cap = 1.0e9;  // far beyond any useful count, inside int
  if (!(n < cap)) return static_cast<int>(cap);
  return static_cast<int>(n);
}

}  // namespace zv
