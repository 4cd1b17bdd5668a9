#include "engine/elements/wiggler.h"

#include <cmath>

#include "engine/elements/bend.h"
#include "engine/elements/drift.h"

namespace zv {
namespace {

void fieldFreePeriods(TraceContext& t, const Vec1<double, 5>& P) {
  const double XLEN = 2.0 * (P(4) + P(5));
  if (!(XLEN > 0.0)) return;
  const double NP = std::trunc(P(1) / XLEN + 0.5);
  for (double i = 0; i < NP; i += 1.0) {
    DRIFT(t, P(4));
    DRIFT(t, P(5));
    DRIFT(t, P(4));
    DRIFT(t, P(5));
  }
}

}  // namespace

void WIGGLER(TraceContext& t, const Vec1<double, 5>& P) {
  const ZELVANE_DATA& d = t.d;
  const double brho = d.BRHOF * d.BG;  // T m
  if (P(2) == 0.0 || brho == 0.0 || !std::isfinite(brho)) {
    fieldFreePeriods(t, P);
    return;
  }
  if (!(t.c.PIOVER180 > 0.0)) return;
  const double RHO = brho / P(2) * 1.0e7;  // mm, field in gauss
  const double sinHalf = P(4) / 2.0 / RHO;
  if (!(std::abs(sinHalf) <= 1.0)) {
    // A magnet longer than 2 RHO has no arc: the beam still crosses the
    // element's length, so trace its drifts as without field.
    fieldFreePeriods(t, P);
    return;
  }
  const double alphaRad = 2.0 * std::asin(sinHalf);
  const double ALPHA = alphaRad / t.c.PIOVER180;
  const double XLEN = 2.0 * (RHO * alphaRad + P(5));
  if (!(XLEN > 0.0)) return;
  const double NP = std::trunc(P(1) / XLEN + 0.5);
  const Vec1<double, 5> EA{{ALPHA / 2.0, RHO, P(3), 0.255, 0.0}};
  const Vec1<double, 4> BM1{{ALPHA, RHO, 0.0, 0.0}};
  const Vec1<double, 4> BM2{{-ALPHA, -RHO, 0.0, 0.0}};
  const bool forward = d.DIR > 0.0;
  for (double i = 0; i < NP; i += 1.0) {
    // One magnet: edge, bend, edge; the period's second magnet bends back.
    const Vec1<double, 4>& firstBend = forward ? BM1 : BM2;
    const Vec1<double, 4>& secondBend = forward ? BM2 : BM1;
    for (const Vec1<double, 4>* bm : {&firstBend, &secondBend}) {
      if (!forward) DRIFT(t, P(5));
      EDGE(t, EA);
      BEND(t, *bm);
      EDGE(t, EA);
      if (forward) DRIFT(t, P(5));
    }
  }
}

}  // namespace zv
