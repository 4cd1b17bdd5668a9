#include "engine/trace/beam_check.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/model/beam_matrices.h"
#include "engine/step/space_charge_check.h"

namespace zv {
namespace {

// Rounding a beam matrix may carry: a diagonal term this far below 0
// against its plane's largest, a determinant this far below 0 against the
// product of its plane's diagonal terms.
constexpr double VARIANCE_ROUNDING = 1e-12;
constexpr double DETERMINANT_ROUNDING = 1e-9;

bool fromSlot(const ZELVANE_DATA& d) { return d.IBS >= 14 && d.IBS <= 40; }

// The matrix the trace starts from when IBS is not 0.
const Mat5& startingSigma(const ZELVANE_DATA& d) { return fromSlot(d) ? d.sigs(d.IBS) : d.SIGI; }

// The planes x (1, 2), y (3, 4) and the momentum spread (5) alone.
int planeFirst(int i) { return i == 5 ? 5 : i - (i + 1) % 2; }
int planeLast(int i) { return i == 5 ? 5 : planeFirst(i) + 1; }

// The first term of the upper triangle, row by row, that is not finite.
BeamFault notFinite(const Mat5& S) {
  for (int i = 1; i <= 5; ++i)
    for (int j = i; j <= 5; ++j)
      if (!std::isfinite(S(i, j))) return {BeamFaultKind::NotFinite, i, j};
  return {};
}

BeamFault twissFault(const ZELVANE_DATA& d) {
  for (int i : {2, 4})
    if (!(d.BEAMI(i) > 0.0)) return {BeamFaultKind::NoBeta, i};
  for (int i : {1, 2})
    if (d.EMITI(i) < 0.0) return {BeamFaultKind::NegativeEmittance, i};
  return notFinite(SIGMAOFTWISS(d.BEAMI, d.EMITI, d.DPOP));
}

BeamFault sigmaFault(const Mat5& S) {
  // Every comparison below is false for NaN: the terms are looked at first.
  if (const BeamFault f = notFinite(S); f.kind != BeamFaultKind::None) return f;
  for (int i = 1; i <= 5; ++i) {
    const double largest = std::max(S(planeFirst(i), planeFirst(i)), S(planeLast(i), planeLast(i)));
    if (S(i, i) < -VARIANCE_ROUNDING * largest) return {BeamFaultKind::NegativeVariance, i};
  }
  // A diagonal term the rounding allowance let pass counts as 0 here.
  for (int k = 1; k <= 2; ++k) {
    const int kk = 2 * k - 1;
    const double product = std::max(0.0, S(kk, kk)) * std::max(0.0, S(kk + 1, kk + 1));
    if (product - S(kk, kk + 1) * S(kk, kk + 1) < -DETERMINANT_ROUNDING * product)
      return {BeamFaultKind::NegativeDeterminant, k};
  }
  if (std::all_of(S.m.begin(), S.m.end(), [](double v) { return v == 0.0; })) return {BeamFaultKind::NoSigma, 0};
  return {};
}

}  // namespace

std::string refusalValue(double v) {
  std::string s = noteValue(v);
  if (s.find_first_not_of("-0123456789") == std::string::npos) s += ".0";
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
    const int kk = 2 * k - 1;
    return std::string(k == 1 ? " The x plane of " : " The y plane of ") + (fromSlot(d) ? "hold slot " + slot : "SIGI") +
           " has the determinant " + refusalValue(S(kk, kk) * S(kk + 1, kk + 1) - S(kk, kk + 1) * S(kk, kk + 1));
  };
  switch (f.kind) {
    case BeamFaultKind::None: return {};
    case BeamFaultKind::NoBeta:
      return " BEAMI(" + countValue(f.i) + ")=" + refusalValue(d.BEAMI(f.i)) +
             ": a beta must be above 0: nothing traced.";
    case BeamFaultKind::NegativeEmittance:
      return " EMITI(" + countValue(f.i) + ")=" + refusalValue(d.EMITI(f.i)) +
             ": an emittance cannot be negative: nothing traced.";
    case BeamFaultKind::NotFinite: {
      // With IBS = 0 the matrix is the one BEAMI, EMITI and DPOP make.
      const double v = d.IBS == 0 ? SIGMAOFTWISS(d.BEAMI, d.EMITI, d.DPOP)(f.i, f.j) : S(f.i, f.j);
      return " " + term(f.i, f.j) + "=" + refusalValue(v) + (d.IBS == 0 ? " from BEAMI, EMITI and DPOP" : "") +
             ": a beam matrix must be finite: nothing traced.";
    }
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
