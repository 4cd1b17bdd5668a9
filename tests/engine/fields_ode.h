#pragma once
// The test's own integration of the linear ray equation
//   x'' = -a(z) x' - b(z) x      (x in mm, x' a slope)
// by fourth-order Runge-Kutta, as the 2x2 transfer matrix in the trace's
// units: M(1,2) in mm per mrad, M(2,1) in mrad per mm.
#include <array>

namespace zv::testing_fields {

struct Mat2 {
  double m11, m12, m21, m22;
  double det() const { return m11 * m22 - m12 * m21; }
};

// a after b: the matrix of b's stretch of line followed by a's.
inline Mat2 operator*(const Mat2& a, const Mat2& b) {
  return {a.m11 * b.m11 + a.m12 * b.m21, a.m11 * b.m12 + a.m12 * b.m22, a.m21 * b.m11 + a.m22 * b.m21,
          a.m21 * b.m12 + a.m22 * b.m22};
}

template <class A, class B>
Mat2 rayMatrix(A a, B b, double z0, double z1, int n) {
  const double h = (z1 - z0) / n;
  auto rhs = [&](double z, std::array<double, 2> v) {
    return std::array<double, 2>{v[1], -a(z) * v[1] - b(z) * v[0]};
  };
  auto run = [&](std::array<double, 2> v) {
    double z = z0;
    for (int i = 0; i < n; ++i) {
      const auto k1 = rhs(z, v);
      const auto k2 = rhs(z + h / 2, {v[0] + h / 2 * k1[0], v[1] + h / 2 * k1[1]});
      const auto k3 = rhs(z + h / 2, {v[0] + h / 2 * k2[0], v[1] + h / 2 * k2[1]});
      const auto k4 = rhs(z + h, {v[0] + h * k3[0], v[1] + h * k3[1]});
      for (int j = 0; j < 2; ++j) v[static_cast<std::size_t>(j)] += h / 6 * (k1[j] + 2 * k2[j] + 2 * k3[j] + k4[j]);
      z += h;
    }
    return v;
  };
  const auto c = run({1.0, 0.0}), s = run({0.0, 1.0});
  return {c[0], s[0] / 1000.0, c[1] * 1000.0, s[1]};
}

// x'' = -k(z) x.
template <class K>
Mat2 focusingMatrix(K k, double z0, double z1, int n) {
  return rayMatrix([](double) { return 0.0; }, k, z0, z1, n);
}

}  // namespace zv::testing_fields
