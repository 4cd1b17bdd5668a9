#pragma once
// The inner loop of every trace: SIG = R SIG R^T and RM = R RM for a transfer
// matrix R, and the thin kick of RSRTI, written for the vector units.
//
// Each result is the sum the plain matrix product forms, in the same order
// (k = 1..5, starting from +0.0), so the results are those of the textbook
// loops bit for bit. What makes it fast:
// - R^T is kept beside R: R is the same for all the steps of an element.
// - Rows are handled as two pairs and a fifth value, each pair one 2-wide
//   vector (the width every x86-64 and ARM64 processor has), so no row is
//   split across a vector in a way that needs shuffling.
// - A map whose shape says an entry of R is zero leaves out the product with
//   it. A product with an exact zero is an exact zero, and adding one to a
//   sum that started from +0.0 changes no bit (the sum is never -0.0), so for
//   finite SIG and RM the results stay the same; only 0 x inf = NaN, which a
//   beam that has left all meaning produces, is not formed.
// - On a decoupled beam (below) the entries that stay zero are not formed.
// - Work matrices are not zeroed: every entry is written before it is read.
#include <cstring>
#include <initializer_list>

#include "engine/model/mat5.h"

namespace zv {

// Where R may be nonzero: bit 5 i + k for entry (i, k), rows and columns
// counted from 0 here.
constexpr unsigned entryBit(int i, int k) { return 1u << (i * 5 + k); }
constexpr unsigned entries(std::initializer_list<int> ik) {
  unsigned m = 0;
  for (auto it = ik.begin(); it != ik.end(); it += 2) m |= entryBit(*it, *(it + 1));
  return m;
}
enum class MapShape : unsigned {
  // Two 2x2 blocks (x, x') and (y, y'), and R(5,5): drifts, quadrupoles.
  Uncoupled = entries({0, 0, 0, 1, 1, 0, 1, 1, 2, 2, 2, 3, 3, 2, 3, 3, 4, 4}),
  // And R(1,5), R(2,5): a bend's dispersion.
  Dispersive = Uncoupled | entries({0, 4, 1, 4}),
  // A rotation about the axis: x, y mixed, x', y' mixed.
  Rotation = entries({0, 0, 0, 2, 1, 1, 1, 3, 2, 0, 2, 2, 3, 1, 3, 3, 4, 4}),
  // A solenoid's body: x and y unchanged in their own columns, the angles
  // mixed.
  Solenoid = entries({0, 0, 0, 1, 0, 3, 1, 1, 1, 3, 2, 1, 2, 2, 2, 3, 3, 1, 3, 3, 4, 4}),
  // The 4x4 transverse block and R(5,5): edge kicks, any coupling.
  Transverse = 0xfu | 0xfu << 5 | 0xfu << 10 | 0xfu << 15 | entryBit(4, 4),
  Dense = (1u << 25) - 1,
};

constexpr bool mayBeNonzero(MapShape s, int i, int k) { return (static_cast<unsigned>(s) & entryBit(i, k)) != 0; }

// A transfer matrix made ready for use on many steps.
struct TransferMap {
  Mat5 R, RT;  // R and its transpose
  MapShape shape = MapShape::Dense;
  explicit TransferMap(const Mat5& r);
  // The narrowest shape R fits, all entries outside it exactly zero.
  static MapShape shapeOf(const Mat5& r);
};

// A beam whose (x, x', delta) and (y, y') are uncorrelated: SIG and RM zero
// between the two groups. A map that does not couple the groups keeps it so
// (its products across them are exact zeros, which leave those entries
// +0.0), and a step then forms only the entries within the groups.
constexpr bool inXGroup(int i) { return i < 2 || i == 4; }
constexpr bool keepsDecoupled(MapShape s) {
  for (int i = 0; i < 5; ++i)
    for (int k = 0; k < 5; ++k)
      if (mayBeNonzero(s, i, k) && inXGroup(i) != inXGroup(k)) return false;
  return true;
}
bool decoupled(const Mat5& m);
// The entries between the groups set to +0.0, as every product leaves them.
void clearCoupling(Mat5& m);

namespace mapkernel {

using Pair = double __attribute__((vector_size(16)));

inline Pair load(const double* p) {
  Pair v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
inline void store(double* p, Pair v) { std::memcpy(p, &v, sizeof v); }

// Rows of R fall into groups: row i ends one when no later row reads a row up
// to i. A product can then write a group's results as soon as it is formed.
constexpr bool endsGroup(MapShape s, int i) {
  for (int r = i + 1; r < 5; ++r)
    for (int k = 0; k <= i; ++k)
      if (mayBeNonzero(s, r, k)) return false;
  return true;
}
constexpr int groupStart(MapShape s, int i) {
  int g = i;
  while (g > 0 && !endsGroup(s, g - 1)) --g;
  return g;
}

// Which parts of row i a product forms: columns 1-2 (x), 3-4 (y) and 5; on a
// decoupled beam (D) only those within row i's group.
constexpr bool formsXY(bool D, int i, bool x) { return !D || inXGroup(i) == x; }
constexpr bool formsDelta(bool D, int i) { return !D || inXGroup(i); }

// The k of R's row i that may be nonzero, bit k set.
constexpr unsigned rowKs(MapShape s, int i) { return (static_cast<unsigned>(s) >> (5 * i)) & 31u; }

// out = sum_k c[k] (row k of B), B row-major 5x5, in order of k from +0.0:
// the x pair over the k in X (bit k set), the y pair over those in Y, the
// fifth value over those in L. A part with no k is not formed: out keeps it.
// (The masks are constants where this is inlined, so the tests fold away.)
inline void combineRows(unsigned X, unsigned Y, unsigned L, const double* __restrict c, const double* __restrict B,
                        double* __restrict out) {
  Pair a = {0.0, 0.0}, b = {0.0, 0.0};
  double e = 0.0;
#pragma GCC unroll 5
  for (int k = 0; k < 5; ++k) {
    if (X & (1u << k)) a += c[k] * load(B + k * 5);
    if (Y & (1u << k)) b += c[k] * load(B + k * 5 + 2);
    if (L & (1u << k)) e += c[k] * B[k * 5 + 4];
  }
  if (X != 0) store(out, a);
  if (Y != 0) store(out + 2, b);
  if (L != 0) out[4] = e;
}

// Row i of R B into out[0..4], R of shape S.
template <MapShape S, bool D>
inline void leftRow(const double* R, const double* B, int i, double* out) {
  const unsigned ks = rowKs(S, i);
  combineRows(formsXY(D, i, true) ? ks : 0, formsXY(D, i, false) ? ks : 0, formsDelta(D, i) ? ks : 0, R + i * 5, B,
              out);
}

// Row i of T R^T, t that row of T, given RT = R^T, into out[0..4]:
// out(j) = sum_k t(k) R(j,k). The columns j of a pair share the products
// that either of them needs; the other one's product is then an exact zero.
template <MapShape S, bool D>
inline void rightRow(const double* t, const double* RT, int i, double* out) {
  combineRows(formsXY(D, i, true) ? rowKs(S, 0) | rowKs(S, 1) : 0, formsXY(D, i, false) ? rowKs(S, 2) | rowKs(S, 3) : 0,
              formsDelta(D, i) ? rowKs(S, 4) : 0, t, RT, out);
}

// The parts of row i that a product forms, from one row-major 5x5 to another.
inline void copyFormed(bool D, int i, const double* from, double* to) {
  if (formsXY(D, i, true)) std::memcpy(to + i * 5, from + i * 5, 2 * sizeof(double));
  if (formsXY(D, i, false)) std::memcpy(to + i * 5 + 2, from + i * 5 + 2, 2 * sizeof(double));
  if (formsDelta(D, i)) to[i * 5 + 4] = from[i * 5 + 4];
}

// row i += k row l, the five values of a row-major 5x5.
inline void addRow(double* m, int i, int l, double k) {
  store(m + i * 5, load(m + i * 5) + k * load(m + l * 5));
  store(m + i * 5 + 2, load(m + i * 5 + 2) + k * load(m + l * 5 + 2));
  m[i * 5 + 4] += k * m[l * 5 + 4];
}

}  // namespace mapkernel

// SIG = R SIG R^T, RM = R RM, given RT = R^T, for R of shape S (its own shape
// or a wider one), group by group of rows; D: the beam is decoupled and S
// keeps it so. SIG goes first, so that what waits for it (a space-charge
// kick's square roots) overlaps the product for RM.
template <MapShape S, bool D = false>
inline void transfer(const Mat5& R, const Mat5& RT, Mat5& SIG, Mat5& RM) {
  using namespace mapkernel;
  static_assert(!D || keepsDecoupled(S));
  double* s = SIG.m.data();
  double* r = RM.m.data();
  double T[25];
#pragma GCC unroll 5
  for (int i = 0; i < 5; ++i) {
    leftRow<S, D>(R.m.data(), s, i, T + i * 5);
    if (!endsGroup(S, i)) continue;
#pragma GCC unroll 5
    for (int g = groupStart(S, i); g <= i; ++g) rightRow<S, D>(T + g * 5, RT.m.data(), g, s + g * 5);
  }
#pragma GCC unroll 5
  for (int i = 0; i < 5; ++i) {
    leftRow<S, D>(R.m.data(), r, i, T + i * 5);
    if (!endsGroup(S, i)) continue;
#pragma GCC unroll 5
    for (int g = groupStart(S, i); g <= i; ++g) copyFormed(D, g, T, r);
  }
}

template <MapShape S, bool D = false>
inline void transfer(const TransferMap& m, Mat5& SIG, Mat5& RM) {
  transfer<S, D>(m.R, m.RT, SIG, RM);
}

// The same for the map's own shape.
void transfer(const TransferMap& m, Mat5& SIG, Mat5& RM);

// The thin kick x' += kx x, y' += ky y: rows 2 and 4 of SIG and RM, then
// columns 2 and 4 of SIG (in this order, which the results depend on).
inline void kickAngles(Mat5& SIG, Mat5& RM, double kx, double ky) {
  double* s = SIG.m.data();
  double* r = RM.m.data();
  mapkernel::addRow(s, 1, 0, kx);
  mapkernel::addRow(r, 1, 0, kx);
  mapkernel::addRow(s, 3, 2, ky);
  mapkernel::addRow(r, 3, 2, ky);
  for (int i = 0; i < 5; ++i) s[i * 5 + 1] += kx * s[i * 5];
  for (int i = 0; i < 5; ++i) s[i * 5 + 3] += ky * s[i * 5 + 2];
}

}  // namespace zv
