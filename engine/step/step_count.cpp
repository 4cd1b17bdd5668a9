/*
 * Turns lengths and step limits into saturating real step counts, and a count into a loop integer.
 */
#include "engine/step/step_count.h"

#include <cmath>

namespace zv {

double stepCount(double L, double limit, double slack) {
  if (!(L > 0.0)) return 0.0;
  if (!(limit > 0.0)) return 1.0;
  // For example, L 10.0005 with limit 1 and slack 0.999 gives trunc(10.9995) = 10.
  const double n = std::trunc(L / limit + slack);
  return n < STEP_COUNT_CEILING ? n : STEP_COUNT_CEILING;
}

int stepsToTake(double NS) {
  if (!(NS > 0.0) || NS > MAX_TRACE_STEPS) return 0;
  return static_cast<int>(NS);
}

double addSteps(double a, double b) {
  const double s = a + b;
  return s < STEP_COUNT_CEILING ? s : STEP_COUNT_CEILING;
}

}  // namespace zv
