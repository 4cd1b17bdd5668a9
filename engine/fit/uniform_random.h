#pragma once
// The uniform random numbers of the solver: the universal generator of
// Marsaglia and Zaman in its double-precision form with 47-bit fractions, a
// lagged Fibonacci sequence (lags 17 and 5, differences modulo 1) combined
// with an arithmetic sequence. Every value is a multiple of 2^-47, so the
// arithmetic is exact.
#include "engine/model/arrays.h"

namespace zv {

// The generator's state. It lives for the whole run: DUSTAR refills the
// table only, so the lag pointers and the arithmetic term go on from the
// draws before it.
struct DUNI_STATE {
  // Never drawn from before a DUSTAR: every solve seeds the table first.
  Vec1<double, 17> U{};
  int I = 17;
  int J = 5;
  double C = 9162596898123.0 / 140737488355328.0;  // 9162596898123 / 2^47
  static constexpr int K = 47;                      // bits per table entry
};

// The next number in [0, 1).
double DUNI(DUNI_STATE& s);

// Refills the table U from the seed (its magnitude); returns the seed.
double DUSTAR(DUNI_STATE& s, int ISEED);

}  // namespace zv
