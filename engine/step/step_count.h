#pragma once
// How many equal steps a thick element is cut into, and the most steps one
// trace may take.
//
// Counts are reals that saturate: a length of 1e300 mm at a step limit of
// 1e-300 mm counts STEP_COUNT_CEILING steps, never an integer overflow. The
// maps turn a count into the integer of their loop with stepsToTake; the trace
// driver sums the counts of all elements before it starts (trace_steps.h)
// and refuses a trace above MAX_TRACE_STEPS, so no element can make a trace
// run for hours or fill the picture.
namespace zv {

// Added before truncation: drifts (and DC columns) keep a whole count when
// the length exceeds it by less than 0.01 % of a step, the other magnets by
// less than 0.1 %.
inline constexpr double STEP_SLACK_DRIFT = 0.9999;
inline constexpr double STEP_SLACK_MAGNET = 0.999;

// The most integration steps of one trace. Chosen so that the slowest such
// trace on the development machine takes a few seconds (about 3 s for a
// plotted FODO line with space charge, bench/step_bound.cpp); a line of
// 100 000 elements at the usual step lengths takes some 1.5e6.
inline constexpr double MAX_TRACE_STEPS = 1.0e7;

// Where a count saturates: any count this large is "more than can be taken".
inline constexpr double STEP_COUNT_CEILING = 1.0e300;

// NS = trunc(L / limit + slack). A length that is not positive (or not a
// number) gives 0: the element does nothing. A step limit that is not
// positive cannot cut anything and takes the element in one step. Saturates
// at STEP_COUNT_CEILING.
double stepCount(double L, double limit, double slack);

// The loop count of a map for a count NS: NS as an integer, 0 when NS is not
// positive or above MAX_TRACE_STEPS (a trace refuses such an element before
// it starts; a map called on its own then does nothing).
int stepsToTake(double NS);

// a + b for counts, saturating at STEP_COUNT_CEILING.
double addSteps(double a, double b);

}  // namespace zv
