/*
 * Builds a solenoid from an optional entrance edge kick, a half-step helix matrix that TRANS
 * applies NS times, and an optional exit edge kick. The field in gauss becomes k = B / Brho in
 * 1/m.
 */
#include "engine/elements/solenoid.h"

#include <cmath>

#include "engine/model/beam_matrices.h"
#include "engine/step/reference_particle.h"
#include "engine/step/space_charge.h"
#include "engine/step/step_count.h"

namespace zv {

void solenoidBody(Mat5& R, double k, double h) {
  R = Mat5::identity();
  // Zero field is handled separately, because s/k would divide by zero.
  if (k == 0.0) {
    R(1, 2) = R(3, 4) = h;
    return;
  }
  const double th = k * h, s = std::sin(th), c = std::cos(th);
  R(1, 2) = R(3, 4) = s / k;
  R(1, 4) = (1.0 - c) / k;
  R(3, 2) = -(1.0 - c) / k;
  R(2, 2) = R(4, 4) = c;
  R(2, 4) = s;
  R(4, 2) = -s;
}

void solenoidEdgeKick(ZELVANE_DATA& d, double a) {
  if (a == 0.0) return;
  Mat5 RE = Mat5::identity();
  RE(2, 3) = a;
  RE(4, 1) = -a;
  RSRT(d, RE);
}

void SOLENOID(TraceContext& t, const Vec1<double, 5>& P) {
  ZELVANE_DATA& d = t.d;
  const int NS = stepsToTake(stepCount(P(2), d.SMAX, STEP_SLACK_MAGNET));
  if (NS <= 0) return;
  const double DL = d.DIR * P(2) / NS;
  const double h = DL / 2000.0;  // half step in metres
  // Gauss to tesla by 1e-4, times the inverse rigidity.
  const double k = P(1) * 1.0e-4 * inverseRigidity(d);
  const bool forward = d.DIR > 0.0;
  const double firstFlag = forward ? P(3) : P(4);
  const double lastFlag = forward ? P(4) : P(3);
  if (firstFlag != 1.0) solenoidEdgeKick(d, k / 2.0);
  solenoidBody(d.R, k, h);
  // R and SCL are both set before TRANS, as in QUAD.
  d.SCL = spaceChargePerMm(d);
  TRANS(t, NS, DL);
  if (lastFlag != 1.0) solenoidEdgeKick(d, -k / 2.0);
}

}  // namespace zv
