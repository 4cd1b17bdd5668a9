/*
 * Sums the gradient of the PMQs whose field reaches ZED. PMQG walks PMQLIST outward from the
 * current element NEL in both directions and stops each walk at the first magnet out of reach. It
 * weighs each magnet's gradient A(1, n) by PMQF, the difference of the fringe fractions at its two
 * ends, which is 1 well inside the magnet.
 */
#include "engine/elements/pmq_field.h"

#include <algorithm>
#include <cmath>

namespace zv {

double pmqFringe(double z, double r1, double r2) {
  // Without both radii the end is sharp: the fraction is 1 before it, 0 beyond it and 0.5 on it.
  if (!(r1 > 0.0) || !(r2 > 0.0)) return z < 0.0 ? 1.0 : (z > 0.0 ? 0.0 : 0.5);
  const double v1 = 1.0 / std::sqrt(1.0 + (z / r1) * (z / r1));
  const double v2 = 1.0 / std::sqrt(1.0 + (z / r2) * (z / r2));
  const double t = v1 * v1 * v2 * v2 * (v1 * v1 + v1 * v2 + v2 * v2 + 4.0 + 8.0 / (v1 * v2)) / (v1 + v2);
  return 0.5 * (1.0 - 0.125 * z * (1.0 / r1 + 1.0 / r2) * t);
}

double PMQF(const Vec1<double, 2>& ZC, const Vec1<double, 2>& RRR) {
  return pmqFringe(ZC(1), RRR(1), RRR(2)) - pmqFringe(ZC(2), RRR(1), RRR(2));
}

// A magnet's reach is its inner radius times PQEXT, never negative.
double pmqReach(const ZELVANE_DATA& d, int n) { return std::max(0.0, d.A(3, n) * d.PQEXT); }

double PMQG(const ZELVANE_DATA& d, double ZED) {
  const std::vector<int>& list = d.PMQLIST;
  const double origin = d.DIST(1);
  const auto split = std::upper_bound(list.begin(), list.end(), d.NEL);
  double sum = 0.0;
  // Toward the start: the current element first when it is a PMQ.
  for (auto it = split; it != list.begin();) {
    const int n = *--it;
    Vec1<double, 2> zc;
    zc(1) = ZED - (d.DIST(n + 1) - origin);
    if (pmqReach(d, n) <= zc(1)) break;
    zc(2) = ZED - (d.DIST(n) - origin);
    sum += d.A(1, n) * PMQF(zc, Vec1<double, 2>{{d.A(3, n), d.A(4, n)}});
  }
  // Toward the end, distances counted upstream of each end; F's symmetry
  // gives the same fraction.
  for (auto it = split; it != list.end(); ++it) {
    const int n = *it;
    Vec1<double, 2> zc;
    zc(1) = (d.DIST(n) - origin) - ZED;
    if (pmqReach(d, n) <= zc(1)) break;
    zc(2) = (d.DIST(n + 1) - origin) - ZED;
    sum += d.A(1, n) * PMQF(zc, Vec1<double, 2>{{d.A(3, n), d.A(4, n)}});
  }
  return sum;
}

}  // namespace zv
