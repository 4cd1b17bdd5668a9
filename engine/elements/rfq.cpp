/*
 * Tracks RFQ cells step by step: a half drift, a thin vane kick at the step's middle (plus any
 * summed PMQ gradient), and a second half drift, with PHI advanced by the RF phase over each half.
 * Accelerating type-11 cells bracket the kick with energyStepEntry and columnStepExit, so the kick
 * uses the midstep beta and gamma. Type-16 sections keep the entry beta and gamma for every step.
 */
#include "engine/elements/rfq.h"

#include <algorithm>
#include <cmath>

#include "engine/model/beam_matrices.h"
#include "engine/elements/column_step.h"
#include "engine/elements/pmq.h"
#include "engine/step/profile_step.h"
#include "engine/step/space_charge.h"
#include "engine/step/step_count.h"

namespace zv {
namespace {

// The summed PMQ gradient's share of a step's kick strengths.
void addPmq(const ZELVANE_DATA& d, double XL, double HL, double BGAV, Vec1<double, 2>& rr) {
  if (!d.CONTAINSPMQ) return;
  // The gradient is sampled at the step's middle, DIS + HL, with the midstep beta gamma.
  const double s = pmqStrength(d, XL, BGAV, d.DIS + HL);
  rr(1) -= s;
  rr(2) += s;
}

// Phase advance over a path of signed length hl [mm] at the current beta.
double phaseOver(const TraceContext& t, double hl) {
  // With hl = 5 mm and beta lambda = 100 mm the advance is pi/10.
  return t.c.TWOPI * hl / (t.d.BETA * t.d.WAVEL);
}

// A cell needs a length, a moving particle and a wavelength to follow the RF.
bool canFollowRf(double CL, double BETA, double WAVEL) {
  // The finiteness check rejects an infinite or NaN beta lambda, so the step count stays finite.
  return CL > 0.0 && BETA * WAVEL > 0.0 && std::isfinite(BETA * WAVEL);
}
bool canFollowRf(const ZELVANE_DATA& d, double CL) { return canFollowRf(CL, d.BETA, d.WAVEL); }

}  // namespace

double rfqSteps(double CL, double P5, double BETA, double WAVEL) {
  if (!canFollowRf(CL, BETA, WAVEL)) return 0.0;
  return std::trunc(std::abs(P5)) <= 1 ? 18.0 : stepCount(CL * 36.0 / (BETA * WAVEL), 1.0, 0.0);
}

double rfqbSteps(double CL, double BETA, double WAVEL) {
  if (!canFollowRf(CL, BETA, WAVEL)) return 0.0;
  return stepCount(CL * 36.0 / (BETA * WAVEL), 1.0, 0.5);
}

void RFQ(TraceContext& t, const Vec1<double, 5>& P) {
  ZELVANE_DATA& d = t.d;
  const ZV_CTRL& c = t.c;
  d.MXAPER = 0;
  const double VORSQ = P(1) / 1000.0, AV = P(2) / 1000.0, QQ = std::abs(d.Q);
  // The phase offset is applied even when the cell is then skipped.
  d.PHI += d.DIR * P(4) * c.PIOVER180;
  const double CL = P(3);
  if (!canFollowRf(d, CL)) return;
  const double T = std::trunc(std::abs(P(5)));
  const int NS = stepsToTake(rfqSteps(CL, P(5), d.BETA, d.WAVEL));
  // Fringe and end cells have half the wave number, so k Z spans a quarter period over the cell
  // instead of a half.
  const double k = T <= 1 ? c.PI / CL : c.PI * 0.5 / CL;
  double Z = 0.0, SGN = 1.0;
  // A negative type reads the fringe profile from the other end, with a flipped sign.
  if (P(5) < 0.0) {
    Z = -CL;
    SGN = -1.0;
  }
  // Backward, HL is negative, so Z starts at the far end and runs down.
  if (d.DIR < 0.0) Z += CL;
  const double RF1 = QQ * VORSQ / d.ER, RF2 = k * k * QQ * 0.25 * AV / d.ER;
  if (NS <= 0) return;
  const double XL = d.DIR * CL / NS, HL = XL / 2.0;
  const double SCL = d.SCON * d.XIRUN * XL;
  // Types 0 and 2 keep the energy; types 1, 3, 4 and above accelerate.
  const bool fringe = T >= 2, accelerates = T != 0 && T != 2;
  // Entry values by default, so non-accelerating cells keep one beta and gamma.
  ColumnStepMid mid{d.BG, d.BETA};
  double GAV = d.GAM;
  for (int i = 0; i < NS; ++i) {
    DTRANS(d, HL);
    Z += HL;
    d.PHI += phaseOver(t, HL);
    const double CKZ = std::cos(k * Z);
    double SKZ = std::sin(k * Z), C3KZ = 0.0;
    if (fringe) {
      C3KZ = std::cos(3.0 * k * Z);
      // Fringe profile (sin kZ + sin 3kZ) weighted by 3/4.
      SKZ = (std::sin(3.0 * k * Z) + SKZ) * 0.75 * SGN;
    }
    const double SP = std::sin(d.PHI);
    if (accelerates) {
      mid = energyStepEntry(d, QQ * 0.5 * k * AV * SKZ * SP * XL);
      if (mid.rest) return;  // the beam cannot go on
      // gamma as beta gamma over beta, falling back to GAM when beta is not positive.
      GAV = mid.BAV > 0.0 ? mid.BGAV / mid.BAV : d.GAM;
    }
    const double BGFAC = mid.BAV * mid.BAV * GAV;  // beta^2 gamma
    SPCHG(d, SCL / BGFAC);
    double C1 = RF1 * SP * XL / BGFAC;
    double C2 = SGN * RF2 * CKZ * SP * XL / BGFAC;
    if (fringe) {
      C2 = (3.0 * C3KZ + CKZ) * 0.75 * SGN * RF2 * SP * XL / BGFAC;
      // End cells (T = 4) keep the full quadrupole term; the other fringe cells shape it like the
      // field.
      if (T != 4) C1 = (C3KZ / 3.0 + CKZ) * C1 * 0.75;
    }
    Vec1<double, 2> rr{{-(C1 + C2) * 1000.0, (C1 - C2) * 1000.0}};
    addPmq(d, XL, HL, mid.BGAV, rr);
    RSRTI(d, rr);
    // Closed only after the kick, so that the kick saw the midstep values.
    if (accelerates) columnStepExit(d, mid);
    d.PHI += phaseOver(t, HL);
    Z += HL;
    DTRANS(d, HL);
    PLTPRO(t, XL);
    APERMX(d);
  }
}

void RFQB(TraceContext& t, const Vec1<double, 5>& P) {
  ZELVANE_DATA& d = t.d;
  const ZV_CTRL& c = t.c;
  d.MXAPER = 0;
  const double B1 = P(1), B2 = P(2);
  d.PHI += d.DIR * P(4) * c.PIOVER180;
  const double CL = P(3);
  if (!canFollowRf(d, CL)) return;
  const bool shaped = std::trunc(P(5)) == 1.0;
  const double k = c.PIOVER2 / CL;
  const int NS = stepsToTake(rfqbSteps(CL, d.BETA, d.WAVEL));
  const double RF1 = B1 / (d.WAVEL * d.WAVEL), RF2 = B2 / (d.WAVEL * d.WAVEL);
  double Z = 0.0;
  if (shaped) {
    // Placing Z so that k Z runs from -pi/2 to 0 (forward) or from pi/2 to 0 (backward) moves the
    // shaped profile from the smaller end to the larger.
    if (d.DIR > 0.0 && B1 < B2) Z = -CL;
    if (d.DIR < 0.0 && B2 < B1) Z = CL;
  }
  if (NS <= 0) return;
  const double DRF = (RF2 - RF1) * d.DIR / NS;
  // Starting half an increment before the first end puts RF at each step's middle: RF1 = 0, RF2 =
  // 10 and NS = 5 give 1, 3, 5, 7, 9.
  double RF = (d.DIR > 0.0 ? RF1 : RF2) - DRF / 2.0;
  const double RFMIN = std::min(RF1, RF2), DELRF = std::abs(RF2 - RF1);
  const double XL = d.DIR * CL / NS, HL = XL / 2.0;
  const double BAV = d.BETA, GAV = d.GAM, BGAV = d.BG;
  const double BGFAC = BAV * BAV * GAV;
  for (int i = 0; i < NS; ++i) {
    DTRANS(d, HL);
    Z += HL;
    d.PHI += phaseOver(t, HL);
    RF += DRF;
    const double SP = std::sin(d.PHI);
    SPCHG(d, spaceChargeOver(d, XL, BGAV));
    // At k Z = 0 the bracket is 1 and C1 reaches RFMIN + DELRF; at |k Z| = pi/2 it is 0, leaving
    // RFMIN.
    const double C1 = shaped ? ((std::cos(3.0 * k * Z) / 3.0 + std::cos(k * Z)) * DELRF * 0.75 + RFMIN) * SP * XL / BGFAC
                             : RF * SP * XL / BGFAC;
    Vec1<double, 2> rr{{-C1 * 1000.0, C1 * 1000.0}};
    addPmq(d, XL, HL, BGAV, rr);
    RSRTI(d, rr);
    d.PHI += phaseOver(t, HL);
    Z += HL;
    DTRANS(d, HL);
    PLTPRO(t, XL);
    APERMX(d);
  }
}

}  // namespace zv
