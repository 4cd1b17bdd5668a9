#include "engine/step/space_charge.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/model/beam_matrices.h"
#include "engine/step/profile_step.h"

namespace zv {
namespace {

// The kick of an upright beam with half-widths rx, ry.
void uprightKick(ZELVANE_DATA& d, double SCLEN, double rx, double ry) {
  if (!(rx + ry > 0.0)) return;
  const double con = SCLEN / (rx + ry);
  Vec1<double, 2> RSC;
  RSC(1) = rx > 0.0 ? con / rx : 0.0;
  RSC(2) = ry > 0.0 ? con / ry : 0.0;
  RSRTI(d, RSC);
}

double halfWidth(double variance) { return variance > 0.0 ? std::sqrt(variance) : 0.0; }

}  // namespace

void SPCHG(ZELVANE_DATA& d, double SCLEN) {
  if (SCLEN == 0.0) return;
  // Upright only when the correlation is small both absolutely and relative to
  // the beam's size: a small beam with |SIG(1,3)| under 0.001 mm^2 can still be
  // strongly tilted. Rotating is exact, so rotating more often costs nothing in
  // accuracy.
  const double tilt = std::abs(d.SIG(1, 3));
  const double size = std::max(0.0, d.SIG(1, 1) * d.SIG(3, 3));
  if (tilt <= 0.001 && tilt <= 1.0e-3 * std::sqrt(size)) {
    uprightKick(d, SCLEN, halfWidth(d.SIG(1, 1)), halfWidth(d.SIG(3, 3)));
    return;
  }
  constexpr double pi = std::numbers::pi;
  double THETA = 0.5 * std::atan2(2.0 * d.SIG(1, 3), d.SIG(1, 1) - d.SIG(3, 3));
  if (THETA > pi / 4.0) THETA -= pi / 2.0;
  if (THETA < -pi / 4.0) THETA += pi / 2.0;
  const double s = std::sin(THETA), c = std::cos(THETA);
  Mat5 RRR = Mat5::identity();
  RRR(1, 1) = RRR(2, 2) = RRR(3, 3) = RRR(4, 4) = c;
  RRR(1, 3) = RRR(2, 4) = s;
  RRR(3, 1) = RRR(4, 2) = -s;
  RSRT(d, RRR);
  uprightKick(d, SCLEN, halfWidth(d.SIG(1, 1)), halfWidth(d.SIG(3, 3)));
  RRR(1, 3) = RRR(2, 4) = -s;
  RRR(3, 1) = RRR(4, 2) = s;
  RSRT(d, RRR);
}

void TRANS(TraceContext& t, int NS, double DL) {
  ZELVANE_DATA& d = t.d;
  d.MXAPER = 0;
  const double SC = d.SCL * DL;
  for (int i = 0; i < NS; ++i) {
    RSRT(d, d.R);
    if (d.SCL != 0.0) SPCHG(d, SC);
    RSRT(d, d.R);
    PLTPRO(t, DL);
    APERMX(d);
  }
}

double spaceChargePerMm(const ZELVANE_DATA& d) {
  if (!(d.BG > 0.0)) return 0.0;
  const double s = d.SCON * d.XIRUN / (d.BG * d.BG * d.BG);
  return std::isfinite(s) ? s : 0.0;
}

}  // namespace zv
