#include "engine/model/beam_matrices.h"

#include <cmath>

namespace zv {

void SETIDM(Mat5& RRR) { RRR = Mat5::identity(); }

void RSRT(ZELVANE_DATA& d, const Mat5& RRR) {
  Mat5 T, TT;
  for (int i = 1; i <= 5; ++i)
    for (int j = 1; j <= 5; ++j) {
      double t = 0.0, tt = 0.0;
      for (int k = 1; k <= 5; ++k) {
        t += RRR(i, k) * d.RM(k, j);
        tt += RRR(i, k) * d.SIG(k, j);
      }
      T(i, j) = t;
      TT(i, j) = tt;
    }
  d.RM = T;
  for (int i = 1; i <= 5; ++i)
    for (int j = 1; j <= 5; ++j) {
      double s = 0.0;
      for (int k = 1; k <= 5; ++k) s += TT(i, k) * RRR(j, k);
      d.SIG(i, j) = s;
    }
}

void RSRTI(ZELVANE_DATA& d, const Vec1<double, 2>& RRR) {
  for (int k = 1; k <= 2; ++k) {
    const int i = 2 * k, l = 2 * k - 1;
    const double kk = RRR(k);
    for (int j = 1; j <= 5; ++j) {
      d.SIG(i, j) += kk * d.SIG(l, j);
      d.RM(i, j) += kk * d.RM(l, j);
    }
  }
  for (int k = 1; k <= 2; ++k) {
    const int j = 2 * k, l = 2 * k - 1;
    const double kk = RRR(k);
    for (int i = 1; i <= 5; ++i) d.SIG(i, j) += kk * d.SIG(i, l);
  }
}

void RSRTD(ZELVANE_DATA& d, const Vec1<double, 5>& RRR) {
  for (int i = 1; i <= 5; ++i)
    for (int j = 1; j <= 5; ++j) {
      d.SIG(i, j) *= RRR(i) * RRR(j);
      d.RM(i, j) *= RRR(i);
    }
}

void DTRANS(ZELVANE_DATA& d, double DR) {
  // Exact drift x += dd x', y += dd y' (dd in m, since x' is in mrad and x in
  // mm). Applied as row operations then column operations on SIG, the same
  // as M SIG M^T, which carries the x-delta and y-delta terms along too.
  const double dd = DR / 1000.0;
  Mat5& s = d.SIG;
  for (int p = 1; p <= 3; p += 2) {
    for (int j = 1; j <= 5; ++j) s(p, j) += dd * s(p + 1, j);  // rows
    for (int i = 1; i <= 5; ++i) s(i, p) += dd * s(i, p + 1);  // columns
    for (int j = 1; j <= 5; ++j) d.RM(p, j) += dd * d.RM(p + 1, j);
  }
}

TwissPlanes TWISS(const Mat5& SIGMA, Vec1<double, 4>& BEAM, Vec1<double, 2>& EMIT) {
  TwissPlanes set;
  for (int k = 1; k <= 2; ++k) {
    const int kk = 2 * k - 1;
    const double e = SIGMA(kk, kk) * SIGMA(kk + 1, kk + 1) - SIGMA(kk, kk + 1) * SIGMA(kk, kk + 1);
    if (e > 0.0) {
      EMIT(k) = std::sqrt(e);
      BEAM(kk + 1) = SIGMA(kk, kk) / EMIT(k);
      BEAM(kk) = -SIGMA(kk, kk + 1) / EMIT(k);
      (k == 1 ? set.x : set.y) = true;
    }
  }
  return set;
}

Mat5 SIGMAOFTWISS(const Vec1<double, 4>& BEAM, const Vec1<double, 2>& EMIT, double DPOP) {
  Mat5 S{};
  for (int k = 1; k <= 2; ++k) {
    const int kk = 2 * k - 1;
    const double alpha = BEAM(kk), beta = BEAM(kk + 1), eps = EMIT(k);
    // A beta of 0 describes no ellipse (its angle spread would be infinite):
    // the plane is left a point.
    if (beta == 0.0) continue;
    S(kk, kk) = beta * eps;
    S(kk, kk + 1) = S(kk + 1, kk) = -alpha * eps;
    S(kk + 1, kk + 1) = eps * (alpha * alpha + 1.0) / beta;
  }
  S(5, 5) = DPOP * DPOP;
  return S;
}

void INSIG(ZELVANE_DATA& d) { d.SIGI = SIGMAOFTWISS(d.BEAMI, d.EMITI, d.DPOP); }

void CALSIG(const ZELVANE_DATA& d, Mat5& SMM) {
  SMM = Mat5{};
  for (int i = 1; i <= 5; ++i) SMM(i, i) = std::sqrt(d.SIG(i, i));
  for (int j = 2; j <= 5; ++j)
    for (int i = 1; i < j; ++i) {
      const double v = d.SIG(i, i) * d.SIG(j, j);
      SMM(i, j) = v > 0.0 ? d.SIG(j, i) / std::sqrt(v) : 0.0;
    }
}

}  // namespace zv
