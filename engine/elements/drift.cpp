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

void DRIFT(TraceContext& t, double D) {
  ZELVANE_DATA& d = t.d;
  d.MXAPER = 0;
  const int NS = stepCount(D, d.SMAX, STEP_SLACK_DRIFT);
  if (NS <= 0) return;
  if (d.CONTAINSPMQ || d.CONTAINSCOLUMN) {
    double limit = d.SMAX;
    bool JPMQ = false, JCOL = false;
    if (d.CONTAINSPMQ) {
      const FringeSearch s = SEARCH(d, d.NTPMQ);
      JPMQ = s.IFIND != 0;
      if (JPMQ) limit = std::min(limit, s.STEP);
    }
    if (d.CONTAINSCOLUMN) {
      const FringeSearch s = SEARCH(d, d.NTCOLUMN);
      JCOL = s.IFIND != 0;
      if (JCOL) limit = std::min(limit, s.STEP);
    }
    if (JPMQ || JCOL) {
      driftFringeStep(t, D, stepCount(D, limit, STEP_SLACK_DRIFT), JPMQ, JCOL);
      return;
    }
  }
  plainDrift(t, D, NS);
}

}  // namespace zv
