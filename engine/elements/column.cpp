#include "engine/elements/column.h"

#include "engine/model/beam_matrices.h"
#include "engine/elements/column_step.h"
#include "engine/elements/pmq.h"
#include "engine/elements/pmq_search.h"
#include "engine/step/profile_step.h"
#include "engine/step/reference_particle.h"
#include "engine/elements/solenoid.h"
#include "engine/step/space_charge.h"
#include "engine/step/step_count.h"

namespace zv {
namespace {

// Step limit of the column itself: a tenth of its entrance radius, or of its
// exit radius when that is smaller, never above SMAX.
double columnStepLimit(const ZELVANE_DATA& d, double r1, double r2) {
  double cstep = d.SMAX;
  if (r1 > 0.0) cstep = r1 / 10.0;
  if (r2 > 0.0 && r2 < 10.0 * cstep) cstep = r2 / 10.0;
  return cstep < d.SMAX ? cstep : d.SMAX;
}

}  // namespace

FieldStepping columnStepping(const ZELVANE_DATA& d, int NEL, const Vec1<double, 5>& P) {
  double limit = columnStepLimit(d, P(3), P(4));
  FringeSearch q{0, d.SMAX};
  if (d.CONTAINSPMQ) {
    q = SEARCH(d, d.NTPMQ, NEL);
    if (q.STEP < limit) limit = q.STEP;
  }
  return {stepCount(P(1), limit, STEP_SLACK_DRIFT), q.IFIND != 0, true};
}

void COLUMN(TraceContext& t, const Vec1<double, 5>& P) {
  ZELVANE_DATA& d = t.d;
  d.MXAPER = 0;
  const FieldStepping s = columnStepping(d, d.NEL, P);
  const int NS = stepsToTake(s.NS);
  if (NS <= 0) return;
  const double DL = d.DIR * P(1) / NS, h = DL / 2.0, hm = h / 1000.0;
  const double B = P(5);
  // Half step: a drift, or the solenoid body (no edge kicks) at the
  // rigidity of the moment.
  Mat5 rs;
  auto body = [&] {
    if (B == 0.0) {
      DTRANS(d, h);
      return;
    }
    solenoidBody(rs, B * 0.0001 * inverseRigidity(d), hm);
    RSRT(d, rs);
  };
  for (int i = 0; i < NS; ++i) {
    body();
    const ColumnStepMid mid = columnStepEntry(d, COLFLD(d, d.DIS + h), DL);
    if (mid.rest) return;  // the beam cannot go on
    SPCHG(d, spaceChargeOver(d, DL, mid.BGAV));
    if (s.JPMQ) pmqKick(d, pmqStrength(d, DL, mid.BGAV, d.DIS + h));
    columnStepExit(d, mid);
    body();  // with the new rigidity
    PLTPRO(t, DL);
    APERMX(d);
  }
}

ColumnStepMid columnRampStep(TraceContext& t, double DL, double BGAV) {
  ZELVANE_DATA& d = t.d;
  const ColumnField f = COLFLD(d, d.DIS + DL / 2.0);
  if (f.EZ == 0.0) {
    SPCHG(d, spaceChargeOver(d, DL, BGAV));
    return {BGAV, 0.0, false};
  }
  const ColumnStepMid mid = columnStepEntry(d, f, DL);
  if (mid.rest) return mid;
  SPCHG(d, spaceChargeOver(d, DL, mid.BGAV));
  columnStepExit(d, mid);
  return mid;
}

}  // namespace zv
