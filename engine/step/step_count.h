#pragma once
// How many equal steps a thick element is cut into.
namespace zv {

// Added before truncation: drifts (and DC columns) keep a whole count when
// the length exceeds it by less than 0.01 % of a step, the other magnets by
// less than 0.1 %.
inline constexpr double STEP_SLACK_DRIFT = 0.9999;
inline constexpr double STEP_SLACK_MAGNET = 0.999;

// NS = trunc(L / limit + slack). A length that is not positive (or not a
// number) gives 0: the element does nothing. A step limit that is not
// positive cannot cut anything and takes the element in one step. The count
// is capped so that it always fits an int.
int stepCount(double L, double limit, double slack);

}  // namespace zv
