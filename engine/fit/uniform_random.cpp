/*
 * Draws and seeds the generator declared beside it. DUNI takes the difference of two lagged table
 * entries modulo 1 and then subtracts the arithmetic term C modulo 1. Both values live in the
 * shared DUNI_STATE. DUSTAR only refills the table U.
 */
#include "engine/fit/uniform_random.h"

#include <cstdlib>

namespace zv {
namespace {

constexpr double TWO47 = 140737488355328.0;  // 2^47
constexpr double CD = 76543212345678.0 / TWO47;
constexpr double CM = (TWO47 - 115.0) / TWO47;

}  // namespace

double DUNI(DUNI_STATE& s) {
  // The difference of the two lagged entries, wrapped into [0, 1) by adding 1, replaces entry I.
  double u = s.U(s.I) - s.U(s.J);
  if (u < 0.0) u += 1.0;
  s.U(s.I) = u;
  // Both pointers count down and wrap from 1 to 17, so they stay 12 apart modulo 17.
  if (--s.I == 0) s.I = 17;
  if (--s.J == 0) s.J = 17;
  // The arithmetic term steps down by CD and wraps by CM.
  s.C -= CD;
  if (s.C < 0.0) s.C += CM;
  u -= s.C;
  if (u < 0.0) u += 1.0;
  return u;
}

double DUSTAR(DUNI_STATE& s, int ISEED) {
  const long long seed = std::llabs(static_cast<long long>(ISEED));
  // Four starting values come from the seed's magnitude, each at least 1; a seed of 0 gives 1, 1,
  // 1, 1.
  long long i1 = seed % 177 + 1, j1 = seed % 167 + 1, k1 = seed % 157 + 1, l1 = seed % 147 + 1;
  for (int n = 1; n <= 17; ++n) {
    double sum = 0.0, bit = 0.5;
    // Bits are filled most significant first, each worth half the one before.
    for (int b = 0; b < DUNI_STATE::K; ++b, bit *= 0.5) {
      const long long m = (i1 * j1 % 179) * k1 % 179;
      i1 = j1;
      j1 = k1;
      k1 = m;
      l1 = (53 * l1 + 1) % 169;
      if (l1 * m % 64 >= 32) sum += bit;
    }
    s.U(n) = sum;
  }
  return static_cast<double>(ISEED);
}

}  // namespace zv
