#include "engine/elements/bend.h"

#include <cmath>

#include "engine/model/beam_matrices.h"
#include "engine/elements/focusing_plane.h"
#include "engine/step/space_charge.h"
#include "engine/step/step_count.h"

namespace zv {

namespace {
// The radius with the sign of the angle, so that rho times the angle is the
// (positive) path length.
double signedRadius(double degrees, double radius) { return ((degrees < 0.0) != (radius < 0.0)) ? -radius : radius; }
}  // namespace

double bendLength(const ZV_CTRL& c, double degrees, double radius) {
  // rho (angle in radians), in this order: the product rounds as the map has always taken it.
  return signedRadius(degrees, radius) * (degrees * c.PIOVER180);
}

double bendSteps(const ZELVANE_DATA& d, const ZV_CTRL& c, double degrees, double radius) {
  return stepCount(bendLength(c, degrees, radius), d.SMAX, STEP_SLACK_MAGNET);
}

void BEND(TraceContext& t, const Vec1<double, 4>& P) {
  ZELVANE_DATA& d = t.d;
  const double rho = signedRadius(P(1), P(2));
  const double L = bendLength(t.c, P(1), P(2));
  const int NS = stepsToTake(bendSteps(d, t.c, P(1), P(2)));
  if (NS <= 0) return;  // also rho = 0 or angle = 0
  const double DL = d.DIR * L / NS, h = DL / 2.0;
  d.SCL = spaceChargePerMm(d);
  const double H = 1.0 / rho, n = P(3);
  const FocusingPlane px = focusingPlane((1.0 - n) * H * H, h);
  const FocusingPlane py = focusingPlane(n * H * H, h);
  Mat5& R = d.R;
  R = Mat5{};
  R(1, 1) = R(2, 2) = px.C;
  R(1, 2) = px.S / 1000.0;
  R(2, 1) = -(1.0 - n) * H * H * px.S * 1000.0;
  R(3, 3) = R(4, 4) = py.C;
  R(3, 4) = py.S / 1000.0;
  R(4, 3) = -n * H * H * py.S * 1000.0;
  R(1, 5) = H * px.D / 1000.0;
  R(2, 5) = H * px.S;
  R(5, 5) = 1.0;
  TRANS(t, NS, DL);
}

void EDGE(TraceContext& t, const Vec1<double, 5>& P) {
  ZELVANE_DATA& d = t.d;
  const double rho = P(2);
  const double b = P(1) * t.c.PIOVER180;
  // At a right-angle pole face tan(b) is unbounded (cos b only rounds to a few
  // 1e-17): no defined kick, as for rho = 0.
  if (rho == 0.0 || std::abs(std::cos(b)) < 1.0e-12) return;
  const double K1 = P(4) != 0.0 ? P(4) : 0.45;
  const double K2 = P(5) != 0.0 ? P(5) : 2.80;
  Vec1<double, 2> RR;
  RR(1) = d.DIR * std::tan(b) * 1000.0 / rho;
  RR(2) = -RR(1);
  if (P(3) != 0.0) {
    const double G = P(3) / rho;
    const double sb = std::sin(b);
    const double psi = (1.0 - K1 * K2 * G * std::tan(b)) * ((1.0 + sb * sb) * K1 * G / std::cos(b));
    RR(2) = -std::tan(b - psi) * d.DIR * 1000.0 / rho;
  }
  if (!std::isfinite(RR(1)) || !std::isfinite(RR(2))) return;
  RSRTI(d, RR);
}

}  // namespace zv
