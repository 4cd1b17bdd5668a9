/*
 * Evaluates one matching trial. FUNC puts X into BEAMI and BEAMF (types 1 and 2) or into the
 * line's parameters and their couplings (types 3 to 5). It then traces the range with a plot that
 * draws nothing and compares the final BEAMO with BEAMF plane by plane. matchVariables picks the
 * valid slots and fitStart records their starting values, which the couplings are computed from.
 */
#include "engine/fit/match_objective.h"

#include <algorithm>
#include <cmath>

#include "engine/fit/mismatch.h"
#include "engine/trace/follow.h"
#include "text/fortran_format.h"

namespace zv {
namespace {

// The bounds ensure that both NT(n) and A(·, n) can be read.
bool isElement(const ZELVANE_DATA& d, int n) { return n >= 1 && n <= d.NELMAX && d.NT.inRange(n) && n <= d.A.cols(); }

bool isCommandN(int NTP) { return NTP == 14 || NTP == 46; }

// The new value of the parameter coupled to variable n at v; false when the
// point is out of range.
bool coupledValue(const ZELVANE_DATA& d, const MatchVariable& m, double V0, double C0, double v, double& out) {
  if (d.NT(m.ce) == NT_DRIFT) {
    // A drift moves with the variable, or against it when inverse: C0 2, V0 1, v 1.5 gives 2.5
    // (direct) or 1.5 (inverse).
    out = C0 + (m.inverse ? -1.0 : 1.0) * (v - V0);
    return out >= 0.0;
  }
  if (m.inverse) {
    if (v == 0.0) return false;
    // The product stays: C0 3, V0 2, v 4 gives 1.5.
    out = C0 * V0 / v;
  } else {
    // A variable that starts at 0 has no ratio to keep; the command refuses
    // such a coupling before any evaluation, so here it stays as it was.
    out = V0 != 0.0 ? C0 * v / V0 : C0;
  }
  // Catches a ratio that overflowed.
  return std::isfinite(out);
}

// Types 3 to 5: the trial point into the line, or false (nothing changed).
bool putIntoLine(ZELVANE_DATA& d, const FitStart& s) {
  const MatchVariables vars = matchVariables(d, d.NC);
  // Every variable is checked before any is written, so a rejected point leaves the line as it
  // was.
  std::array<double, 4> coupled{};
  const int n = vars.count;
  for (int i = 1; i <= n; ++i) {
    const MatchVariable& m = vars(i);
    const double v = d.X(i);
    if (!std::isfinite(v)) return false;
    if (d.NT(m.e) == NT_EDGE && m.p == 1 && std::abs(v) > 89.0) return false;
    if (d.NT(m.e) == NT_DRIFT && v < 0.0) return false;
    if (m.coupled && !coupledValue(d, m, s.V0(i), s.C0(i), v, coupled[static_cast<std::size_t>(i - 1)])) return false;
  }
  for (int i = 1; i <= n; ++i) {
    const MatchVariable& m = vars(i);
    if (m.coupled) d.A(m.c, m.ce) = coupled[static_cast<std::size_t>(i - 1)];
    // When a coupled parameter is the variable's own A entry, this later write wins.
    d.A(m.p, m.e) = d.X(i);
  }
  return true;
}

bool allFinite(const Vec1<double, 4>& X, int count) {
  for (int i = 1; i <= count; ++i)
    if (!std::isfinite(X(i))) return false;
  return true;
}

// Types 1 and 2: the trial ellipse into BEAMI and BEAMF, or false.
bool putIntoBeam(ZELVANE_DATA& d) {
  if (d.MT == 1) {
    // A NaN beta fails the > test as well.
    if (!allFinite(d.X, 4) || !(d.X(2) > 0.0) || !(d.X(4) > 0.0)) return false;
    d.BEAMI = d.X;
  } else {
    if (!allFinite(d.X, 2) || !(d.X(1) > 0.0) || !(d.X(2) > 0.0)) return false;
    // Type 2 varies only the betas; both alphas are set to 0.
    d.BEAMI = Vec1<double, 4>{{0.0, d.X(1), 0.0, d.X(2)}};
  }
  d.BEAMF = d.BEAMI;
  return true;
}

std::span<double, 2> residuals(ZELVANE_DATA& d, int first) { return std::span<double, 2>(&d.F(first), 2); }

}  // namespace

MatchVariables matchVariables(const ZELVANE_DATA& d, int NC) {
  MatchVariables out;
  // Invalid slots are skipped, so variable n may come from a later slot: valid slots 1 and 3 give
  // count 2, with variable 2 from slot 3.
  for (int k = 1; k <= std::min(NC, 4); ++k) {
    const int p = d.MP(1, k), e = d.MP(2, k);
    if (p < 1 || p > 5 || !isElement(d, e)) continue;
    MatchVariable m;
    m.k = k;
    m.p = p;
    m.e = e;
    m.c = d.MVC(1, k);
    m.ce = d.MVC(2, k);
    m.coupled = m.c >= 1 && m.c <= 5 && isElement(d, m.ce);
    m.inverse = d.MVC(3, k) == -1;
    out.v[static_cast<std::size_t>(out.count++)] = m;
  }
  return out;
}

FitStart fitStart(const ZELVANE_DATA& d, int NC) {
  FitStart s;
  const MatchVariables vars = matchVariables(d, NC);
  for (int n = 1; n <= vars.count; ++n) {
    // Indexed by variable number, not by slot.
    s.V0(n) = d.A(vars(n).p, vars(n).e);
    if (vars(n).coupled) s.C0(n) = d.A(vars(n).c, vars(n).ce);
  }
  return s;
}

FuncOutcome FUNC(FitContext& f, const FitStart& start) {
  ZELVANE_DATA& d = f.d;
  // Cleared first so that values from an earlier evaluation never survive this one.
  d.JF = 0;
  d.FC = 0.0;
  const auto reject = [&d](FuncOutcome why) {
    d.JF = 1;
    d.FC = 0.0;
    return why;
  };

  const bool beamTypes = d.MT == 1 || d.MT == 2;
  if (beamTypes) {
    if (!putIntoBeam(d)) return reject(FuncOutcome::Rejected);
  } else if (d.MT >= 3 && d.MT <= 5) {
    if (!putIntoLine(d, start)) return reject(FuncOutcome::Rejected);
  } else {
    return reject(FuncOutcome::Rejected);
  }

  NullTracePlot plot;
  TraceContext t{d, f.c, plot, f.aperture};
  const TraceResult r = FOLLOW(t, 0);
  // TooManySteps is kept apart so that the driver can stop the whole match instead of trying
  // another point.
  if (!r.traced) return reject(r.stop == TraceStop::TooManySteps ? FuncOutcome::StepsRefused : FuncOutcome::Rejected);
  if (!r.whole()) return reject(FuncOutcome::Rejected);  // the beam stopped being finite, or came to rest

  if (beamTypes && d.WW != d.W) {
    // BGIN is beta-gamma at W: T = W/ER, sqrt((T+2)T), so T = 1 gives sqrt 3.
    const double T = d.ER > 0.0 ? d.W / d.ER : 0.0;
    const double BGIN = std::sqrt(std::max(0.0, (T + 2.0) * T));
    if (BGIN > 0.0) {
      d.BEAMF(2) *= d.BG / BGIN;
      d.BEAMF(4) *= d.BG / BGIN;
    }
  }

  // Type 3 uses x only, type 4 y only, and types 1, 2 and 5 use both planes.
  const bool x = d.MT != 4, y = d.MT != 3;
  if ((x && !r.finalPlanes.x) || (y && !r.finalPlanes.y)) return reject(FuncOutcome::Rejected);
  double FCX = 0.0, FCY = 0.0;
  if (d.MT == 2) {
    double FF[2] = {0.0, 0.0};
    FCX = MSMTCH(plane(d.BEAMO, 1), plane(d.BEAMF, 1), FF);
    // Type 2 keeps only each plane's beta residual: x in F(1), y in F(2).
    d.F(1) = FF[1];
    FCY = MSMTCH(plane(d.BEAMO, 2), plane(d.BEAMF, 2), FF);
    d.F(2) = FF[1];
  } else {
    if (x) FCX = MSMTCH(plane(d.BEAMO, 1), plane(d.BEAMF, 1), residuals(d, 1));
    // Type 4 has only the y plane, so its residuals take F(1..2); types 1 and 5 put y in F(3..4).
    if (y) FCY = MSMTCH(plane(d.BEAMO, 2), plane(d.BEAMF, 2), residuals(d, d.MT == 4 ? 1 : 3));
  }
  // MSMTCH gives -1 when a beta is not positive.
  if (FCX < 0.0 || FCY < 0.0) return reject(FuncOutcome::Rejected);
  d.FC = std::max(FCX, FCY);
  if (!std::isfinite(d.FC) || !allFinite(d.F, d.MT == 1 || d.MT == 5 ? 4 : 2)) return reject(FuncOutcome::Rejected);

  // The clamp keeps the progress line within F(1..4).
  const int NV = std::clamp(d.NV, 0, 4);
  if (NV > 0 && !isCommandN(d.NTP)) {
    using namespace fmt;
    std::vector<Arg> values{d.FC};
    for (int n = 1; n <= NV; ++n) values.emplace_back(d.F(n));
    writeLine(f.screen, d, write(Format{F(11, 4), rep(NV, PE(2, 13, 5))}, values));
    d.LOWR += d.ICSV;
  }
  return FuncOutcome::Accepted;
}

}  // namespace zv
