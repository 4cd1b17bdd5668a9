#pragma once
// Linear equations by Gauss-Jordan elimination with row pivoting, in place.
#include <span>

namespace zv {

// MATIN1: A_MAT is stored by columns with leading dimension DIM1; rows and
// columns 1..N1_MAT hold the matrix, columns N1_MAT+1 .. N1_MAT+N2_MAT the
// right-hand sides. On success (NERROR 0) the matrix columns hold the inverse
// and the others the solutions, DETERM the determinant, INDEXX(m) the pivot
// row of column m. A pivot that is exactly 0 stops the elimination: NERROR
// -1, DETERM the signed product of the pivots found before it, A_MAT part
// way through. The spans must hold what the sizes say (else
// std::invalid_argument: a fault of the caller).
void MATIN1(std::span<double> A_MAT, int DIM1, int N1_MAT, int N2_MAT, std::span<int> INDEXX, int& NERROR,
            double& DETERM);

}  // namespace zv
