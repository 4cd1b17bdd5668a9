#include "engine/step/space_charge.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/model/transfer_map.h"
#include "engine/step/profile_step.h"

namespace zv {
namespace {

double halfWidth(double variance) { return variance > 0.0 ? std::sqrt(variance) : 0.0; }

// The kick of an upright beam with half-widths rx, ry.
inline void uprightKick(ZELVANE_DATA& d, double SCLEN, double rx, double ry) {
  if (!(rx + ry > 0.0)) return;
  const double con = SCLEN / (rx + ry);
  kickAngles(d.SIG, d.RM, rx > 0.0 ? con / rx : 0.0, ry > 0.0 ? con / ry : 0.0);
}

// Upright only when the correlation is small both absolutely and relative to
// the beam's size: a small beam with |SIG(1,3)| under 0.001 mm^2 can still be
// strongly tilted. Rotating is exact, so rotating more often costs nothing in
// accuracy.
inline bool upright(const ZELVANE_DATA& d) {
  const double tilt = std::abs(d.SIG(1, 3));
  if (tilt == 0.0) return true;  // what the test below gives, without its root
  const double size = std::max(0.0, d.SIG(1, 1) * d.SIG(3, 3));
  return tilt <= 0.001 && tilt <= 1.0e-3 * std::sqrt(size);
}

// The kick of a tilted beam, in its principal frame.
void tiltedKick(ZELVANE_DATA& d, double SCLEN) {
  constexpr double pi = std::numbers::pi;
  double THETA = 0.5 * std::atan2(2.0 * d.SIG(1, 3), d.SIG(1, 1) - d.SIG(3, 3));
  if (THETA > pi / 4.0) THETA -= pi / 2.0;
  if (THETA < -pi / 4.0) THETA += pi / 2.0;
  const double s = std::sin(THETA), c = std::cos(THETA);
  // Into the frame and back: the rotation back is the transpose.
  Mat5 RRR = Mat5::identity();
  RRR(1, 1) = RRR(2, 2) = RRR(3, 3) = RRR(4, 4) = c;
  RRR(1, 3) = RRR(2, 4) = s;
  RRR(3, 1) = RRR(4, 2) = -s;
  const Mat5 back = transpose(RRR);
  transfer<MapShape::Rotation>(RRR, back, d.SIG, d.RM);
  uprightKick(d, SCLEN, halfWidth(d.SIG(1, 1)), halfWidth(d.SIG(3, 3)));
  transfer<MapShape::Rotation>(back, RRR, d.SIG, d.RM);
}

inline void kick(ZELVANE_DATA& d, double SCLEN) {
  if (SCLEN == 0.0) return;
  if (upright(d))
    uprightKick(d, SCLEN, halfWidth(d.SIG(1, 1)), halfWidth(d.SIG(3, 3)));
  else
    tiltedKick(d, SCLEN);
}

// TRANS's steps for a half-step map of shape S (on a decoupled beam: D), all
// inlined into one loop.
template <MapShape S, bool D = false>
void steps(TraceContext& t, int NS, double DL, const TransferMap& half) {
  ZELVANE_DATA& d = t.d;
  const double SC = d.SCL * DL;
  const bool charge = d.SCL != 0.0;
  for (int i = 0; i < NS; ++i) {
    transfer<S, D>(half, d.SIG, d.RM);
    if (charge) kick(d, SC);  // upright on a decoupled beam, which it keeps so
    transfer<S, D>(half, d.SIG, d.RM);
    PLTPRO(t, DL);
    APERMX(d);
  }
}

}  // namespace

void SPCHG(ZELVANE_DATA& d, double SCLEN) { kick(d, SCLEN); }

void TRANS(TraceContext& t, int NS, double DL) {
  ZELVANE_DATA& d = t.d;
  d.MXAPER = 0;
  const TransferMap half(d.R);  // the same for every step of the element
  if (NS > 0 && keepsDecoupled(half.shape) && decoupled(d.SIG) && decoupled(d.RM)) {
    clearCoupling(d.SIG);  // what the first step's sums would leave there
    clearCoupling(d.RM);
    if (half.shape == MapShape::Uncoupled)
      steps<MapShape::Uncoupled, true>(t, NS, DL, half);
    else
      steps<MapShape::Dispersive, true>(t, NS, DL, half);
    return;
  }
  switch (half.shape) {
    case MapShape::Uncoupled: steps<MapShape::Uncoupled>(t, NS, DL, half); return;
    case MapShape::Dispersive: steps<MapShape::Dispersive>(t, NS, DL, half); return;
    case MapShape::Rotation: steps<MapShape::Rotation>(t, NS, DL, half); return;
    case MapShape::Solenoid: steps<MapShape::Solenoid>(t, NS, DL, half); return;
    case MapShape::Transverse: steps<MapShape::Transverse>(t, NS, DL, half); return;
    case MapShape::Dense: steps<MapShape::Dense>(t, NS, DL, half); return;
  }
}

double spaceChargePerMm(const ZELVANE_DATA& d) {
  if (!(d.BG > 0.0)) return 0.0;
  const double s = d.SCON * d.XIRUN / (d.BG * d.BG * d.BG);
  return std::isfinite(s) ? s : 0.0;
}

}  // namespace zv
