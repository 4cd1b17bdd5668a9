/*
 * Traces hard-edge quadrupoles in one of two ways: a half-step focusing matrix in R that TRANS
 * applies NS times, or, in chromatic mode, slices of half drift, space charge, thin chromatic kick
 * and half drift. The strength is the gradient over the rigidity in 1/mm^2. Doublets and triplets
 * chain QUAD and DRIFT and stop once a drift leaves the beam at rest.
 */
#include "engine/elements/quad.h"

#include <algorithm>

#include "engine/model/beam_matrices.h"
#include "engine/elements/drift.h"
#include "engine/elements/focusing_plane.h"
#include "engine/step/profile_step.h"
#include "engine/step/reference_particle.h"
#include "engine/step/space_charge.h"
#include "engine/step/step_count.h"
#include "engine/elements/thin_lens.h"

namespace zv {
namespace {

// Rows and columns i, i+1 of R: focusing with k2 [1/mm^2] over h [mm].
void setPlane(Mat5& R, int i, double k2, double h) {
  const FocusingPlane p = focusingPlane(k2, h);
  R(i, i) = R(i + 1, i + 1) = p.C;
  // Positions are in mm and angles in mrad, hence S/1000 in the position-from-angle term and a
  // factor 1000 in the angle-from-position term.
  R(i, i + 1) = p.S / 1000.0;
  R(i + 1, i) = -k2 * p.S * 1000.0;
}

void chromaticSlices(TraceContext& t, int NS, double length, double CAYSQ) {
  ZELVANE_DATA& d = t.d;
  const double DL = d.DIR * length / NS, h = DL / 2.0;
  d.MXAPER = 0;
  // The slice's thin-lens strength k^2 DL is scaled to mrad/mm; it is negative in x and positive
  // in y, so a positive gradient focuses x as in LENS.
  const double DEL = CAYSQ * 1000.0 * DL;
  Vec1<double, 2> RR;
  RR(1) = -DEL;
  RR(2) = DEL;
  for (int i = 0; i < NS; ++i) {
    DTRANS(d, h);
    SPCHG(d, d.SCL * DL);
    CHRAB(d, RR);
    DTRANS(d, h);
    PLTPRO(t, DL);
    APERMX(d);
  }
}

}  // namespace

double quadSteps(const ZELVANE_DATA& d, double length) {
  const double NS = stepCount(length, d.SMAX, STEP_SLACK_MAGNET);
  return d.ICHROM != 0 && NS > 0.0 ? std::max(NS, 10.0) : NS;
}

void QUAD(TraceContext& t, double gradient, double length) {
  ZELVANE_DATA& d = t.d;
  const int NS = stepsToTake(quadSteps(d, length));
  if (NS <= 0) return;
  d.SCL = spaceChargePerMm(d);
  // A gradient of 10 T/m with an inverse rigidity of 1 per T m gives 10 per m^2, or 1e-5 per mm^2.
  const double CAYSQ = gradient * inverseRigidity(d) * 1.0e-6;  // 1/mm^2
  if (d.ICHROM != 0) {
    chromaticSlices(t, NS, length, CAYSQ);
    return;
  }
  const double DL = d.DIR * length / NS, h = DL / 2.0;
  d.R = Mat5::identity();
  setPlane(d.R, 1, CAYSQ, h);
  // The y plane has the opposite sign and defocuses where x focuses.
  setPlane(d.R, 3, -CAYSQ, h);
  TRANS(t, NS, DL);
}

// The parts after a drift whose column fringe brought the beam to rest are
// not traced: the beam never reaches them.
void DOUBLET(TraceContext& t, const Vec1<double, 5>& P) {
  // Backward, the sign flips, so the reversed pair still meets the quadrupoles in their mirrored
  // order.
  const double first = t.d.DIR > 0.0 ? P(1) : -P(1);
  QUAD(t, first, P(2));
  DRIFT(t, P(3));
  if (t.d.ATREST) return;
  QUAD(t, -first, P(2));
}

void TRIPLET(TraceContext& t, const Vec1<double, 5>& P) {
  QUAD(t, P(1), P(2));
  DRIFT(t, P(3));
  if (t.d.ATREST) return;
  QUAD(t, P(4), P(5));
  DRIFT(t, P(3));
  if (t.d.ATREST) return;
  QUAD(t, P(1), P(2));
}

}  // namespace zv
