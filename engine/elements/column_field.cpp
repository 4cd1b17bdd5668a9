#include "engine/elements/column_field.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zv {
namespace {

// One end of a column's field at signed distance z beyond it: f(z / r), with
// f(u) = u / (u^2 + 1) + atan u rising from -pi/2 to pi/2, and the slope term
// 1 / (r (u^2 + 1)^2). A sharp end (r <= 0) is the step of f with no slope.
struct EndTerm {
  double f;
  double slope;
};
EndTerm endTerm(double z, double r) {
  if (!(r > 0.0)) return {z > 0.0 ? std::numbers::pi / 2 : (z < 0.0 ? -std::numbers::pi / 2 : 0.0), 0.0};
  const double u = z / r;
  const double w = u * u + 1.0;
  return {u / w + std::atan(u), 1.0 / (r * w * w)};
}

// Contribution of column n whose entrance lies z1 behind ZED and whose exit
// lies z2 behind it (both negative ahead of ZED).
void addColumn(const ZELVANE_DATA& d, int n, double z1, double z2, ColumnField& f) {
  if (!(d.A(1, n) > 0.0)) return;  // no length: no field to spread
  const double vol = d.A(2, n) / d.A(1, n);
  const double con = vol / std::numbers::pi;
  const EndTerm in = endTerm(z1, d.A(3, n)), out = endTerm(z2, d.A(4, n));
  f.EZ += con * (in.f - out.f);
  f.EROR += con * (out.slope - in.slope);
}

}  // namespace

ColumnField COLFLD(const ZELVANE_DATA& d, double ZED) {
  ColumnField f;
  const std::vector<int>& list = d.COLLIST;
  const double origin = d.DIST(1);
  const auto split = std::upper_bound(list.begin(), list.end(), d.NEL);
  for (auto it = split; it != list.begin();) {
    const int n = *--it;
    const double z2 = ZED - (d.DIST(n + 1) - origin);  // past the exit
    if (4.0 * std::max(0.0, d.A(4, n)) < z2) break;
    double z1 = d.A(1, n) + z2;  // past the entrance
    // Seen from this side the point lies past the entrance; a sharp entrance
    // then counts in full, its edge included.
    if (!(d.A(3, n) > 0.0)) z1 = std::max(z1, 1.0);
    addColumn(d, n, z1, z2, f);
  }
  for (auto it = split; it != list.end(); ++it) {
    const int n = *it;
    const double z1 = (d.DIST(n) - origin) - ZED;  // before the entrance
    if (4.0 * std::max(0.0, d.A(3, n)) < z1) break;
    addColumn(d, n, -z1, -(d.A(1, n) + z1), f);
  }
  return f;
}

}  // namespace zv
