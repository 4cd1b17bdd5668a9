/*
 * Inverts the matrix and solves its right-hand sides in one Gauss-Jordan sweep. Each column's
 * pivot is the entry of largest magnitude at or below the diagonal, and its row is swapped up. The
 * pivot column becomes the negated multipliers and every other column is reduced. The row swaps
 * are then undone as column swaps.
 */
#include "engine/fit/linear_solve.h"

#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <utility>

namespace zv {

void MATIN1(std::span<double> A_MAT, int DIM1, int N1_MAT, int N2_MAT, std::span<int> INDEXX, int& NERROR,
            double& DETERM) {
  const int N = N1_MAT, E = N1_MAT + N2_MAT;
  if (N < 0 || N2_MAT < 0 || DIM1 < N || A_MAT.size() < static_cast<std::size_t>(DIM1) * static_cast<std::size_t>(E) ||
      INDEXX.size() < static_cast<std::size_t>(N))
    throw std::invalid_argument("MATIN1: the arrays do not hold the system");
  const auto a = [&](int i, int j) -> double& {
    // Column-major and 1-based: (i, j) sits at (j-1)·DIM1 + (i-1), so with DIM1 4, (2, 3) is index
    // 9.
    return A_MAT[static_cast<std::size_t>(j - 1) * static_cast<std::size_t>(DIM1) + static_cast<std::size_t>(i - 1)];
  };
  double D = 1.0;
  for (int m = 1; m <= N; ++m) {
    int r = m;
    for (int i = m + 1; i <= N; ++i)
      if (std::abs(a(i, m)) > std::abs(a(r, m))) r = i;
    const double pivot = a(r, m);
    if (pivot == 0.0) {
      NERROR = -1;
      DETERM = D;
      return;
    }
    INDEXX[static_cast<std::size_t>(m - 1)] = r;
    if (r > m) {
      // Each row swap flips the determinant's sign.
      D = -D;
      for (int c = 1; c <= E; ++c) std::swap(a(m, c), a(r, c));
    }
    D *= pivot;
    const double q = 1.0 / pivot;
    for (int i = 1; i <= N; ++i) a(i, m) = -a(i, m) * q;
    a(m, m) = q;
    for (int c = 1; c <= E; ++c) {
      if (c == m) continue;
      const double s = a(m, c);
      for (int i = 1; i <= N; ++i) a(i, c) += s * a(i, m);
      a(m, c) = s * q;
    }
  }
  // A row swap of the matrix swaps the columns of its inverse, so the swaps are undone on columns,
  // last first.
  for (int m = N; m >= 1; --m) {
    const int r = INDEXX[static_cast<std::size_t>(m - 1)];
    if (r != m)
      for (int i = 1; i <= N; ++i) std::swap(a(i, r), a(i, m));
  }
  DETERM = D;
  NERROR = 0;
}

}  // namespace zv
