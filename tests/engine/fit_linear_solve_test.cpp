// Gauss-Jordan elimination against the inverse and the solutions of the
// test's own cofactor formulas, and the singular case.
#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <vector>

#include "engine/fit/linear_solve.h"

namespace zv {
namespace {

using M3 = std::array<std::array<double, 3>, 3>;

double det3(const M3& a) {
  return a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) - a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
         a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
}

// The inverse by cofactors: inv(i, j) = C(j, i) / det.
M3 inverse3(const M3& a) {
  M3 inv{};
  const double d = det3(a);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      const int r0 = (j + 1) % 3, r1 = (j + 2) % 3, c0 = (i + 1) % 3, c1 = (i + 2) % 3;
      inv[i][j] = (a[r0][c0] * a[r1][c1] - a[r0][c1] * a[r1][c0]) / d;
    }
  return inv;
}

// A 3x3 system with two right-hand sides, stored by columns with leading
// dimension 5 (rows 4 and 5 unused and left alone).
struct System {
  static constexpr int LD = 5;
  std::vector<double> a = std::vector<double>(LD * 5, 99.0);
  double& at(int i, int j) { return a[static_cast<std::size_t>((j - 1) * LD + (i - 1))]; }
  System(const M3& m, const std::array<double, 3>& b1, const std::array<double, 3>& b2) {
    for (int i = 1; i <= 3; ++i) {
      for (int j = 1; j <= 3; ++j) at(i, j) = m[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(j - 1)];
      at(i, 4) = b1[static_cast<std::size_t>(i - 1)];
      at(i, 5) = b2[static_cast<std::size_t>(i - 1)];
    }
  }
};

TEST(Matin1, RowExchangesGiveTheInverseTheSolutionsAndTheDeterminant) {
  // Column 1 pivots on row 3, column 2 on row 3 of what is left.
  const M3 m{{{0.5, 2.0, -1.0}, {1.0, -0.25, 3.0}, {-4.0, 1.0, 2.0}}};
  const std::array<double, 3> b1{1.0, -2.0, 0.5}, b2{0.0, 3.0, -1.0};
  System s(m, b1, b2);
  std::array<int, 3> index{};
  int nerror = 7;
  double det = 0.0;
  MATIN1(s.a, System::LD, 3, 2, index, nerror, det);
  EXPECT_EQ(nerror, 0);
  EXPECT_NEAR(det, det3(m), 1e-12);
  EXPECT_EQ(index[0], 3);
  const M3 inv = inverse3(m);
  for (int i = 1; i <= 3; ++i) {
    double x1 = 0.0, x2 = 0.0;
    for (int j = 1; j <= 3; ++j) {
      EXPECT_NEAR(s.at(i, j), inv[i - 1][j - 1], 1e-13) << i << "," << j;
      x1 += inv[i - 1][j - 1] * b1[static_cast<std::size_t>(j - 1)];
      x2 += inv[i - 1][j - 1] * b2[static_cast<std::size_t>(j - 1)];
    }
    EXPECT_NEAR(s.at(i, 4), x1, 1e-13);
    EXPECT_NEAR(s.at(i, 5), x2, 1e-13);
  }
  // Rows beyond the order are not touched.
  EXPECT_EQ(s.at(4, 1), 99.0);
  EXPECT_EQ(s.at(5, 5), 99.0);
}

TEST(Matin1, AZeroPivotStopsWithThePivotsFoundBefore) {
  // Row 2 is twice row 1: pivots 4 (after an exchange) and 4.5 (after
  // another), then an exact zero.
  const M3 m{{{2.0, 1.0, 3.0}, {4.0, 2.0, 6.0}, {1.0, 5.0, 0.0}}};
  System s(m, {1.0, 2.0, 3.0}, {0.0, 0.0, 0.0});
  std::array<int, 3> index{};
  int nerror = 0;
  double det = 0.0;
  MATIN1(s.a, System::LD, 3, 1, index, nerror, det);
  EXPECT_EQ(nerror, -1);
  EXPECT_DOUBLE_EQ(det, 4.0 * 4.5);
  EXPECT_EQ(index[0], 2);
  EXPECT_EQ(index[1], 3);
}

TEST(Matin1, ArraysTooSmallForTheSystemAreTheCallersFault) {
  std::vector<double> a(8, 1.0);
  std::array<int, 3> index{};
  int nerror = 0;
  double det = 0.0;
  EXPECT_THROW(MATIN1(a, 3, 3, 1, index, nerror, det), std::invalid_argument);
  EXPECT_THROW(MATIN1(a, 2, 3, 0, index, nerror, det), std::invalid_argument);
}

}  // namespace
}  // namespace zv
