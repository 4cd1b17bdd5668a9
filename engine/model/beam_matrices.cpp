#include "engine/model/beam_matrices.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/model/transfer_map.h"

namespace zv {

void SETIDM(Mat5& RRR) { RRR = Mat5::identity(); }

void RSRT(ZELVANE_DATA& d, const Mat5& RRR) { transfer(TransferMap(RRR), d.SIG, d.RM); }

void RSRTI(ZELVANE_DATA& d, const Vec1<double, 2>& RRR) { kickAngles(d.SIG, d.RM, RRR(1), RRR(2)); }

void RSRTD(ZELVANE_DATA& d, const Vec1<double, 5>& RRR) {
  using mapkernel::load;
  using mapkernel::store;
  const mapkernel::Pair f12 = load(RRR.data()), f34 = load(RRR.data() + 2);
  double* s = d.SIG.m.data();
  double* r = d.RM.m.data();
  for (int i = 0; i < 5; ++i) {
    const double fi = RRR.v[static_cast<unsigned>(i)];
    double* si = s + i * 5;
    double* ri = r + i * 5;
    store(si, load(si) * (fi * f12));
    store(si + 2, load(si + 2) * (fi * f34));
    si[4] *= fi * RRR(5);
    store(ri, load(ri) * fi);
    store(ri + 2, load(ri + 2) * fi);
    ri[4] *= fi;
  }
}

void DTRANS(ZELVANE_DATA& d, double DR) {
  // Exact drift x += dd x', y += dd y' (dd in m, since x' is in mrad and x in
  // mm). Applied as row operations then column operations on SIG, the same
  // as M SIG M^T, which carries the x-delta and y-delta terms along too.
  const double dd = DR / 1000.0;
  double* s = d.SIG.m.data();
  for (int p = 0; p <= 2; p += 2) {
    mapkernel::addRow(s, p, p + 1, dd);                                 // rows
    for (int i = 0; i < 5; ++i) s[i * 5 + p] += dd * s[i * 5 + p + 1];  // columns
    mapkernel::addRow(d.RM.m.data(), p, p + 1, dd);
  }
}

namespace {

// Whether the product p of the finite terms x and y left the range of normal
// numbers: it overflowed, or it underflowed to a subnormal or to 0.
bool lostRange(double p, double x, double y) {
  if (!std::isfinite(p)) return true;
  return p == 0.0 ? x != 0.0 && y != 0.0 : std::fabs(p) < DBL_MIN;
}

}  // namespace

double PlaneDeterminant::value() const { return std::ldexp(scaled, 2 * exponent); }

PlaneDeterminant planeDeterminant(const Mat5& SIGMA, int k) {
  const int kk = 2 * k - 1;
  const double s11 = SIGMA(kk, kk), s22 = SIGMA(kk + 1, kk + 1), s12 = SIGMA(kk, kk + 1);
  const double largest = std::max({std::fabs(s11), std::fabs(s22), std::fabs(s12)});
  PlaneDeterminant p;
  // 0 and non-finite terms have no power of two to take out.
  if (largest > 0.0 && std::isfinite(largest)) p.exponent = std::ilogb(largest);
  const double a = std::ldexp(s11, -p.exponent), b = std::ldexp(s22, -p.exponent), c = std::ldexp(s12, -p.exponent);
  p.scaled = a * b - c * c;
  return p;
}

TwissPlanes TWISS(const Mat5& SIGMA, Vec1<double, 4>& BEAM, Vec1<double, 2>& EMIT) {
  TwissPlanes set;
  for (int k = 1; k <= 2; ++k) {
    const int kk = 2 * k - 1;
    const double s11 = SIGMA(kk, kk), s22 = SIGMA(kk + 1, kk + 1), s12 = SIGMA(kk, kk + 1);
    const double e = s11 * s22 - s12 * s12;
    // Only a determinant that is no positive normal number can come from
    // products out of range; the plain arithmetic stands wherever they kept it.
    if (!(e >= DBL_MIN && e <= DBL_MAX) && (lostRange(s11 * s22, s11, s22) || lostRange(s12 * s12, s12, s12))) {
      const PlaneDeterminant p = planeDeterminant(SIGMA, k);
      if (!(p.scaled > 0.0)) continue;
      // beta = s11 / emittance and alpha = -s12 / emittance in the scaled
      // terms, where neither can overflow.
      const double r = std::sqrt(p.scaled);
      const double emittance = std::ldexp(r, p.exponent);
      if (!(emittance > 0.0)) continue;  // below the smallest number there is
      EMIT(k) = emittance;
      BEAM(kk + 1) = std::ldexp(s11, -p.exponent) / r;
      BEAM(kk) = -std::ldexp(s12, -p.exponent) / r;
      (k == 1 ? set.x : set.y) = true;
    } else if (e > 0.0) {
      EMIT(k) = std::sqrt(e);
      BEAM(kk + 1) = s11 / EMIT(k);
      BEAM(kk) = -s12 / EMIT(k);
      (k == 1 ? set.x : set.y) = true;
    }
  }
  return set;
}

TwissPlanes twissOfTrace(const Mat5& SIGMA, Vec1<double, 4>& BEAM, Vec1<double, 2>& EMIT) {
  const TwissPlanes set = TWISS(SIGMA, BEAM, EMIT);
  if (!set.x) EMIT(1) = 0.0;
  if (!set.y) EMIT(2) = 0.0;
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
