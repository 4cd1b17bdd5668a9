#pragma once
// A 5x5 beam matrix over (x, x', y, y', delta), indexed (row, column) from 1.
#include <array>

namespace zv {

struct Mat5 {
  std::array<double, 25> m{};  // row-major

  double& operator()(int i, int j) { return m[static_cast<unsigned>((i - 1) * 5 + (j - 1))]; }
  double operator()(int i, int j) const { return m[static_cast<unsigned>((i - 1) * 5 + (j - 1))]; }

  static Mat5 identity() {
    Mat5 r;
    for (int i = 1; i <= 5; ++i) r(i, i) = 1.0;
    return r;
  }
  bool operator==(const Mat5&) const = default;
};

inline Mat5 operator*(const Mat5& a, const Mat5& b) {
  Mat5 r;
  for (int i = 1; i <= 5; ++i)
    for (int j = 1; j <= 5; ++j) {
      double s = 0.0;
      for (int k = 1; k <= 5; ++k) s += a(i, k) * b(k, j);
      r(i, j) = s;
    }
  return r;
}

inline Mat5 transpose(const Mat5& a) {
  Mat5 r;
  for (int i = 1; i <= 5; ++i)
    for (int j = 1; j <= 5; ++j) r(i, j) = a(j, i);
  return r;
}

}  // namespace zv
