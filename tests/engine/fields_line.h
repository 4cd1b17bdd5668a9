#pragma once
// A beam line for the field tests, with element positions summed here (not
// by the trace) and the PMQ and column lists made.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/model/array_setup.h"
#include "engine/elements/pmq_search.h"
#include "engine/model/zelvane_data.h"

namespace zv::testing_fields {

struct Elem {
  int type;
  std::array<double, 5> a;
};

inline double lengthOf(const Elem& e) {
  switch (e.type) {
    case NT_DRIFT:
    case NT_COLUMN:
      return e.a[0];
    case NT_PMQ:
      return e.a[1];
    case NT_RFQ:
    case NT_RFQB:
    case NT_MAGRAMP:
      return e.a[2];
    default:
      return 0.0;
  }
}

inline Elem drift(double L) { return {NT_DRIFT, {L, 0, 0, 0, 0}}; }
inline Elem pmq(double grad, double L, double ri, double ro) { return {NT_PMQ, {grad, L, ri, ro, 0}}; }
inline Elem magramp(double b1, double b2, double L) { return {NT_MAGRAMP, {b1, b2, L, 0, 0}}; }
inline Elem column(double L, double keV, double r1, double r2, double gauss = 0.0) {
  return {NT_COLUMN, {L, keV, r1, r2, gauss}};
}

// Elements 1..n of the line, a 0 after them, positions from element 1.
inline ZELVANE_DATA lineOf(const std::vector<Elem>& elems) {
  ZELVANE_DATA d;
  const int n = static_cast<int>(elems.size());
  ZV_CTRL c;
  c.MAXELEMENTS = std::max(n + 1, 10);
  ARRAYSETUP(d, c, std::size_t{1} << 30);
  d.NT(1) = d.NT(2) = d.NT(3) = 0;  // no default line
  for (int i = 1; i <= n; ++i) {
    const Elem& e = elems[static_cast<std::size_t>(i - 1)];
    d.NT(i) = e.type;
    for (int k = 1; k <= 5; ++k) d.A(k, i) = e.a[static_cast<std::size_t>(k - 1)];
    d.DIST(i + 1) = d.DIST(i) + lengthOf(e);
  }
  d.NE = n;
  d.N1 = d.NP1 = d.NEL1 = 1;
  d.N2 = d.NP2 = d.NEL2 = n;
  listFieldElements(d);
  return d;
}

// The PMQ fringe fraction as the test writes the magnet's field law, with
// v_i the cosine of the angle under which the radius r_i is seen from z.
inline double pmqShape(double z, double r1, double r2) {
  const double v1 = r1 / std::hypot(r1, z), v2 = r2 / std::hypot(r2, z);
  const double poly = v1 * v1 + v1 * v2 + v2 * v2 + 4.0 + 8.0 / (v1 * v2);
  return 0.5 - z * (r1 + r2) / (16.0 * r1 * r2) * v1 * v1 * v2 * v2 * poly / (v1 + v2);
}

// Composite Simpson rule on [a, b] with n (even) intervals.
template <class Fn>
double simpson(Fn f, double a, double b, int n) {
  const double h = (b - a) / n;
  double s = f(a) + f(b);
  for (int i = 1; i < n; ++i) s += (i % 2 ? 4.0 : 2.0) * f(a + i * h);
  return s * h / 3.0;
}

}  // namespace zv::testing_fields
