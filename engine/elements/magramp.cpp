#include "engine/elements/magramp.h"

#include <algorithm>

#include "engine/model/beam_matrices.h"
#include "engine/elements/column.h"
#include "engine/elements/pmq_search.h"
#include "engine/step/profile_step.h"
#include "engine/step/reference_particle.h"
#include "engine/elements/solenoid.h"
#include "engine/step/space_charge.h"
#include "engine/step/step_count.h"

namespace zv {
namespace {

// Half step from field Ba [T] to Ba + dB over h [m].
void halfStep(ZELVANE_DATA& d, double Ba, double dB, double h) {
  const double inv = inverseRigidity(d);
  const double kick = dB / 2.0 * inv / 2.0;  // edge kick of half the change
  solenoidEdgeKick(d, kick);
  solenoidBody(d.R, (Ba + dB / 2.0) * inv, h);
  RSRT(d, d.R);
  solenoidEdgeKick(d, kick);
}

}  // namespace

FieldStepping magrampStepping(const ZELVANE_DATA& d, int NEL, const Vec1<double, 5>& P) {
  double limit = d.SMAX;
  FringeSearch column{0, d.SMAX};
  if (d.CONTAINSCOLUMN) {
    column = SEARCH(d, d.NTCOLUMN, NEL);
    if (column.IFIND != 0) limit = std::min(limit, column.STEP);
  }
  return {stepCount(P(3), limit, STEP_SLACK_MAGNET), false, column.IFIND != 0};
}

void MAGRAMP(TraceContext& t, const Vec1<double, 5>& P) {
  ZELVANE_DATA& d = t.d;
  d.MXAPER = 0;
  // A column's field reaching the ramp lowers the step limit and adds its
  // energy step between the two halves.
  const FieldStepping s = magrampStepping(d, d.NEL, P);
  const int NS = stepsToTake(s.NS);
  if (NS <= 0) return;
  const double DL = d.DIR * P(3) / NS;
  const double h = DL / 2000.0;  // half step in metres
  const bool forward = d.DIR > 0.0;
  const double B0 = (forward ? P(1) : P(2)) * 1.0e-4;
  const double B1 = (forward ? P(2) : P(1)) * 1.0e-4;
  const double dB = (B1 - B0) / (2.0 * NS);
  double BGAV = d.BG;  // of the latest column energy step
  for (int i = 0; i < NS; ++i) {
    halfStep(d, B0 + (2 * i) * dB, dB, h);
    if (s.JCOL) {
      const ColumnStepMid mid = columnRampStep(t, DL, BGAV);
      if (mid.rest) return;  // the beam cannot go on
      BGAV = mid.BGAV;
    } else {
      SPCHG(d, spaceChargePerMm(d) * DL);
    }
    halfStep(d, B0 + (2 * i + 1) * dB, dB, h);
    PLTPRO(t, DL);
    APERMX(d);
  }
}

}  // namespace zv
