/*
 * Steps any element through the summed PMQ gradient and the column field. pmqStepping picks the
 * step count. fringeStep makes each step a half drift, then the column's entry energy half where
 * its field is not 0, then space charge and the PMQ kick at the mid-step beta gamma, then the exit
 * half and a second half drift. The energy halves bracket the kicks, so the kicks see the mid-step
 * momentum.
 */
#include "engine/elements/pmq.h"

#include <algorithm>
#include <cmath>

#include "engine/model/beam_matrices.h"
#include "engine/elements/column_step.h"
#include "engine/elements/pmq_field.h"
#include "engine/elements/pmq_search.h"
#include "engine/step/profile_step.h"
#include "engine/step/space_charge.h"
#include "engine/elements/thin_lens.h"
#include "engine/step/step_count.h"

namespace zv {

double pmqStrength(const ZELVANE_DATA& d, double DL, double BGAV, double ZED) {
  const double s = DL * 0.001 / (d.BRHOF * BGAV) * PMQG(d, ZED);
  return std::isfinite(s) ? s : 0.0;  // no rigidity, no deflection
}

void pmqKick(ZELVANE_DATA& d, double s) {
  const Vec1<double, 2> rr{{-s, s}};
  if (d.ICHROM != 0)
    CHRAB(d, rr);
  else
    RSRTI(d, rr);
}

void fringeStep(TraceContext& t, double L, int NS, bool JPMQ, bool JCOL) {
  ZELVANE_DATA& d = t.d;
  if (NS <= 0) return;
  const double DL = d.DIR * L / NS, h = DL / 2.0;
  // BGAV starts at the entry beta gamma and keeps the last column step's mid value, including in
  // later steps where the column field is 0.
  double BGAV = d.BG;
  for (int i = 0; i < NS; ++i) {
    DTRANS(d, h);
    ColumnStepMid mid{};
    bool energy = false;
    if (JCOL) {
      const ColumnField f = COLFLD(d, d.DIS + h);
      if (f.EZ != 0.0) {
        mid = columnStepEntry(d, f, DL);
        if (mid.rest) return;  // the beam cannot go on
        BGAV = mid.BGAV;
        energy = true;
      }
    }
    SPCHG(d, spaceChargeOver(d, DL, BGAV));
    if (JPMQ) pmqKick(d, pmqStrength(d, DL, BGAV, d.DIS + h));
    if (energy) columnStepExit(d, mid);
    DTRANS(d, h);
    PLTPRO(t, DL);
    APERMX(d);
  }
}

FieldStepping pmqStepping(const ZELVANE_DATA& d, int NEL, const Vec1<double, 5>& P) {
  // A PQSMAX of 0 or less leaves SMAX as the limit.
  double limit = d.PQSMAX > 0.0 ? std::min(d.SMAX, d.PQSMAX) : d.SMAX;
  FringeSearch c{0, d.SMAX};
  if (d.CONTAINSCOLUMN) {
    c = SEARCH(d, d.NTCOLUMN, NEL);
    limit = std::min(limit, c.STEP);
  }
  return {stepCount(P(2), limit, STEP_SLACK_MAGNET), true, c.IFIND != 0};
}

void PMQ(TraceContext& t, const Vec1<double, 5>& P) {
  ZELVANE_DATA& d = t.d;
  d.MXAPER = 0;
  const FieldStepping s = pmqStepping(d, d.NEL, P);
  fringeStep(t, P(2), stepsToTake(s.NS), true, s.JCOL);
}

}  // namespace zv
