/*
 * Steps a field-free drift: it counts the steps, passes the drift to the fringe stepping when a
 * PMQ or column is in reach, and otherwise runs TRANS.
 */
#include "engine/drift.h"

#include "engine/drift_fringe.h"
#include "engine/space_charge.h"
#include "engine/step_count.h"

namespace zv {

void DRIFT(TraceContext& t, double D) {
  ZELVANE_DATA& d = t.d;
  d.MXAPER = 0;
  const int NS = stepCount(D, d.SMAX, STEP_SLACK_DRIFT);
  if (NS <= 0) return;
  if ((d.CONTAINSPMQ || d.CONTAINSCOLUMN) && driftInFringe(t, D)) return;
  // DL carries the sign of DIR.
  const double DL = d.DIR * D / NS;
  d.SCL = spaceChargePerMm(d);
  d.R = Mat5::identity();
  d.R(1, 2) = d.R(3, 4) = DL / 2000.0;  // half step in metres
  TRANS(t, NS, DL);
}

}  // namespace zv
