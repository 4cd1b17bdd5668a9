#include "engine/trace/beam_check.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/model/beam_matrices.h"
#include "engine/step/space_charge_check.h"

namespace zv {
namespace {

// Rounding a beam matrix may carry, against its largest term M: the terms
// a trace leaves or a file holds at 8 significant digits are off by far less
// than d = 1e-7 M each. A diagonal term down to -d is such rounding of 0, and
// a plane's determinant s11 s22 - s12^2 may be off by d (|s11| + |s22| +
// 2 |s12| + 2d), what terms each off by d can move it (a diagonal term let
// pass as rounding thus leaves the allowance its own size, never 0). M over
// the whole matrix, not the plane's own: a file written with one format for
// the whole matrix rounds every term at the 8th digit of the largest.
constexpr double ROUNDING = 1e-7;

// The largest size of a term a trace takes: the trace and its reports take
// products of two terms, which must stay well inside the range of numbers.
constexpr double LARGEST_TERM = 1e150;

bool fromSlot(const ZELVANE_DATA& d) { return d.IBS >= 14 && d.IBS <= 40; }

// The matrix the trace starts from when IBS is not 0.
const Mat5& startingSigma(const ZELVANE_DATA& d) { return fromSlot(d) ? d.sigs(d.IBS) : d.SIGI; }

// The first term of the upper triangle, row by row, that is not finite.
BeamFault notFinite(const Mat5& S) {
  for (int i = 1; i <= 5; ++i)
    for (int j = i; j <= 5; ++j)
      if (!std::isfinite(S(i, j))) return {BeamFaultKind::NotFinite, i, j};
  return {};
}

// The first term of the upper triangle, row by row, beyond LARGEST_TERM.
BeamFault tooLarge(const Mat5& S) {
  for (int i = 1; i <= 5; ++i)
    for (int j = i; j <= 5; ++j)
      if (std::fabs(S(i, j)) > LARGEST_TERM) return {BeamFaultKind::TooLarge, i, j};
  return {};
}

// Finite, and no term too large: the faults a matrix of any source can have.
BeamFault rangeFault(const Mat5& S) {
  if (const BeamFault f = notFinite(S); f.kind != BeamFaultKind::None) return f;
  return tooLarge(S);
}

BeamFault twissFault(const ZELVANE_DATA& d) {
  for (int i : {2, 4})
    if (!(d.BEAMI(i) > 0.0)) return {BeamFaultKind::NoBeta, i};
  for (int i : {1, 2})
    if (d.EMITI(i) < 0.0) return {BeamFaultKind::NegativeEmittance, i};
  return rangeFault(SIGMAOFTWISS(d.BEAMI, d.EMITI, d.DPOP));
}

BeamFault sigmaFault(const Mat5& S) {
  // Every comparison below is false for NaN: the terms are looked at first.
  if (const BeamFault f = rangeFault(S); f.kind != BeamFaultKind::None) return f;
  double M = 0.0;
  for (const double v : S.m) M = std::max(M, std::fabs(v));
  if (M == 0.0) return {BeamFaultKind::NoSigma, 0};
  // In the matrix scaled by the power of two of M, exactly, so that no
  // product below leaves the range of numbers, however small the beam.
  const int e = std::ilogb(M);
  Mat5 T;
  for (std::size_t n = 0; n < T.m.size(); ++n) T.m[n] = std::ldexp(S.m[n], -e);
  const double dd = ROUNDING * std::ldexp(M, -e);
  for (int i = 1; i <= 5; ++i)
    if (T(i, i) < -dd) return {BeamFaultKind::NegativeVariance, i};
  for (int k = 1; k <= 2; ++k) {
    const int kk = 2 * k - 1;
    const double a = T(kk, kk), b = T(kk + 1, kk + 1), c = T(kk, kk + 1);
    if (a * b - c * c < -dd * (std::fabs(a) + std::fabs(b) + 2.0 * std::fabs(c) + 2.0 * dd))
      return {BeamFaultKind::NegativeDeterminant, k};
  }
  return {};
}

}  // namespace

std::string refusalValue(double v) {
  std::string s = noteValue(v);
  if (s.find_first_not_of("-0123456789") == std::string::npos) s += ".0";
  // A whole mantissa before an exponent, "1.E+200", as "1.0E+200".
  if (const std::size_t e = s.find(".E"); e != std::string::npos) s.insert(e + 1, "0");
  return s;
}

BeamFault STARTINGBEAMFAULT(const ZELVANE_DATA& d) {
  return d.IBS == 0 ? twissFault(d) : sigmaFault(startingSigma(d));
}

std::string beamFaultLine(const ZELVANE_DATA& d, const BeamFault& f) {
  const Mat5& S = startingSigma(d);
  const std::string slot = countValue(d.IBS);
  const auto term = [&](int i, int j) {
    const std::string ij = countValue(i) + "," + countValue(j);
    return fromSlot(d) ? "SIGS(" + ij + "," + slot + ")" : "SIGI(" + ij + ")";
  };
  const auto plane = [&](int k) {
    return std::string(k == 1 ? " The x plane of " : " The y plane of ") + (fromSlot(d) ? "hold slot " + slot : "SIGI") +
           " has the determinant " + refusalValue(planeDeterminant(S, k).value());
  };
  // With IBS = 0 the matrix is the one BEAMI, EMITI and DPOP make.
  const auto named = [&](const BeamFault& g) {
    const double v = d.IBS == 0 ? SIGMAOFTWISS(d.BEAMI, d.EMITI, d.DPOP)(g.i, g.j) : S(g.i, g.j);
    return " " + term(g.i, g.j) + "=" + refusalValue(v) + (d.IBS == 0 ? " from BEAMI, EMITI and DPOP" : "");
  };
  switch (f.kind) {
    case BeamFaultKind::None: return {};
    case BeamFaultKind::NoBeta:
      return " BEAMI(" + countValue(f.i) + ")=" + refusalValue(d.BEAMI(f.i)) +
             ": a beta must be above 0: nothing traced.";
    case BeamFaultKind::NegativeEmittance:
      return " EMITI(" + countValue(f.i) + ")=" + refusalValue(d.EMITI(f.i)) +
             ": an emittance cannot be negative: nothing traced.";
    case BeamFaultKind::NotFinite: return named(f) + ": a beam matrix must be finite: nothing traced.";
    case BeamFaultKind::TooLarge:
      return named(f) + ": a beam matrix term cannot exceed " + refusalValue(LARGEST_TERM) + " in size: nothing traced.";
    case BeamFaultKind::NegativeVariance:
      return " " + term(f.i, f.i) + "=" + refusalValue(S(f.i, f.i)) +
             ": a beam matrix cannot have a negative diagonal term: nothing traced.";
    case BeamFaultKind::NegativeDeterminant:
      return plane(f.i) + ": an emittance squared cannot be negative: nothing traced.";
    case BeamFaultKind::NoSigma:
      return fromSlot(d) ? " The sigma matrix of hold slot " + slot + " is all 0: there is no beam to trace: nothing traced."
                         : " SIGI is all 0 with IBS=" + slot + ": there is no beam to trace: nothing traced.";
  }
  return {};
}

}  // namespace zv
