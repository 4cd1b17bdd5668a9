#include "engine/elements/wiggler.h"

#include <algorithm>
#include <cmath>

#include "engine/elements/bend.h"
#include "engine/elements/drift.h"
#include "engine/step/step_count.h"

namespace zv {
namespace {

// Periods of length XLEN in P(1), to the nearest whole number.
double periodsIn(double length, double XLEN) { return XLEN > 0.0 ? std::max(0.0, std::trunc(length / XLEN + 0.5)) : 0.0; }

WigglerLayout fieldFree(const Vec1<double, 5>& P) { return {periodsIn(P(1), 2.0 * (P(4) + P(5))), false, 0.0, 0.0}; }

}  // namespace

WigglerLayout wigglerLayout(const ZV_CTRL& c, const Vec1<double, 5>& P, double brho) {
  if (P(2) == 0.0 || brho == 0.0 || !std::isfinite(brho)) return fieldFree(P);
  if (!(c.PIOVER180 > 0.0)) return {};
  const double RHO = brho / P(2) * 1.0e7;  // mm, field in gauss
  const double sinHalf = P(4) / 2.0 / RHO;
  // A magnet longer than 2 RHO has no arc: the beam still crosses the
  // element's length, so trace its drifts as without field.
  if (!(std::abs(sinHalf) <= 1.0)) return fieldFree(P);
  const double alphaRad = 2.0 * std::asin(sinHalf);
  return {periodsIn(P(1), 2.0 * (RHO * alphaRad + P(5))), true, alphaRad / c.PIOVER180, RHO};
}

double wigglerSteps(const ZELVANE_DATA& d, const ZV_CTRL& c, int NEL, const Vec1<double, 5>& P, double brho) {
  const WigglerLayout w = wigglerLayout(c, P, brho);
  if (!(w.NP > 0.0)) return 0.0;
  const double magnet = w.field ? bendSteps(d, c, w.ALPHA, w.RHO) : driftStepping(d, NEL, P(4)).NS;
  const double period = 2.0 * (magnet + driftStepping(d, NEL, P(5)).NS);
  return std::min(w.NP * std::max(period, 1.0), STEP_COUNT_CEILING);
}

void WIGGLER(TraceContext& t, const Vec1<double, 5>& P) {
  const ZELVANE_DATA& d = t.d;
  const double brho = d.BRHOF * d.BG;  // T m
  const WigglerLayout w = wigglerLayout(t.c, P, brho);
  // Within the bound the periods are fewer than the steps counted.
  if (stepsToTake(wigglerSteps(d, t.c, d.NEL, P, brho)) <= 0) return;
  const int NP = static_cast<int>(w.NP);
  // A drift in a column's fringe may bring the beam to rest: the parts after
  // it are never reached.
  const auto drift = [&t](double L) {
    DRIFT(t, L);
    return !t.d.ATREST;
  };
  if (!w.field) {
    for (int i = 0; i < NP; ++i)
      if (!drift(P(4)) || !drift(P(5)) || !drift(P(4)) || !drift(P(5))) return;
    return;
  }
  const Vec1<double, 5> EA{{w.ALPHA / 2.0, w.RHO, P(3), 0.255, 0.0}};
  const Vec1<double, 4> BM1{{w.ALPHA, w.RHO, 0.0, 0.0}};
  const Vec1<double, 4> BM2{{-w.ALPHA, -w.RHO, 0.0, 0.0}};
  const bool forward = d.DIR > 0.0;
  for (int i = 0; i < NP; ++i) {
    // One magnet: edge, bend, edge; the period's second magnet bends back.
    const Vec1<double, 4>& firstBend = forward ? BM1 : BM2;
    const Vec1<double, 4>& secondBend = forward ? BM2 : BM1;
    for (const Vec1<double, 4>* bm : {&firstBend, &secondBend}) {
      if (!forward && !drift(P(5))) return;
      EDGE(t, EA);
      BEND(t, *bm);
      EDGE(t, EA);
      if (forward && !drift(P(5))) return;
    }
  }
}

}  // namespace zv
