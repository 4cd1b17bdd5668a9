/*
 * Steps a field-free drift. driftStepping counts the steps on SMAX and, when SEARCH finds a PMQ or
 * column in reach, recounts them on the smallest limit found. DRIFT sends such a drift to the
 * fringe step and any other drift to plainDrift, which loads a half-step drift matrix into R for
 * TRANS.
 */
#include "engine/elements/drift.h"

#include <algorithm>

#include "engine/elements/drift_fringe.h"
#include "engine/elements/pmq_search.h"
#include "engine/step/space_charge.h"
#include "engine/step/step_count.h"

namespace zv {

void plainDrift(TraceContext& t, double D, int NS) {
  ZELVANE_DATA& d = t.d;
  const double DL = d.DIR * D / NS;
  d.SCL = spaceChargePerMm(d);
  d.R = Mat5::identity();
  d.R(1, 2) = d.R(3, 4) = DL / 2000.0;  // half step in metres
  TRANS(t, NS, DL);
}

FieldStepping driftStepping(const ZELVANE_DATA& d, int NEL, double D) {
  FieldStepping s;
  s.NS = stepCount(D, d.SMAX, STEP_SLACK_DRIFT);
  // With no steps, or no PMQ or column anywhere in the line, the SMAX count stands without a
  // search.
  if (s.NS <= 0.0 || !(d.CONTAINSPMQ || d.CONTAINSCOLUMN)) return s;
  double limit = d.SMAX;
  if (d.CONTAINSPMQ) {
    const FringeSearch f = SEARCH(d, d.NTPMQ, NEL);
    s.JPMQ = f.IFIND != 0;
    if (s.JPMQ) limit = std::min(limit, f.STEP);
  }
  if (d.CONTAINSCOLUMN) {
    const FringeSearch f = SEARCH(d, d.NTCOLUMN, NEL);
    s.JCOL = f.IFIND != 0;
    if (s.JCOL) limit = std::min(limit, f.STEP);
  }
  if (s.JPMQ || s.JCOL) s.NS = stepCount(D, limit, STEP_SLACK_DRIFT);
  return s;
}

void DRIFT(TraceContext& t, double D) {
  ZELVANE_DATA& d = t.d;
  d.MXAPER = 0;
  const FieldStepping s = driftStepping(d, d.NEL, D);
  const int NS = stepsToTake(s.NS);
  if (NS <= 0) return;
  if (s.JPMQ || s.JCOL) {
    driftFringeStep(t, D, NS, s.JPMQ, s.JCOL);
    return;
  }
  plainDrift(t, D, NS);
}

}  // namespace zv
