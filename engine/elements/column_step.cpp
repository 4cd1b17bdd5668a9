/*
 * Carries the reference particle through one energy step in two halves. energyStepEntry scales the
 * angles down to the mid-step momentum and advances the energy. columnStepEntry also adds the
 * column's radial kick, and columnStepExit scales the angles from the mid-step to the new
 * momentum. Callers make their kicks between the halves, using the returned mid-step beta gamma.
 */
#include "engine/elements/column_step.h"

#include <cmath>

#include "engine/model/beam_matrices.h"

namespace zv {

double betaGammaOf(double w, double er) {
  // ga is gamma - 1, so (ga + 2) ga is gamma^2 - 1; for w = er this gives sqrt(3).
  const double ga = w / er;
  return std::sqrt((ga + 2.0) * ga);
}

double spaceChargeOver(const ZELVANE_DATA& d, double DL, double bg) {
  if (!(bg > 0.0)) return 0.0;
  const double s = d.SCON * d.XIRUN * DL / (bg * bg * bg);
  return std::isfinite(s) ? s : 0.0;
}

namespace {
void scaleAngles(ZELVANE_DATA& d, double b) { RSRTD(d, Vec1<double, 5>{{1.0, b, 1.0, b, 1.0}}); }
}  // namespace

ColumnStepMid energyStepEntry(ZELVANE_DATA& d, double dw) {
  ColumnStepMid mid{d.BG, d.BETA};
  if (!(d.ER > 0.0)) return mid;
  if (d.WW + dw <= 0.0 || d.WW + dw / 2.0 <= 0.0) {
    d.ATREST = mid.rest = true;
    return mid;
  }
  if (!(d.WW + dw > 0.0)) return mid;  // a gain that is not a number
  const double wav = d.WW + dw / 2.0;
  mid.BGAV = betaGammaOf(wav, d.ER);
  mid.BAV = mid.BGAV / (wav / d.ER + 1.0);
  scaleAngles(d, d.BG / mid.BGAV);
  d.WW += dw;
  d.GAM = d.WW / d.ER + 1.0;
  d.BG = betaGammaOf(d.WW, d.ER);
  d.BETA = d.BG / d.GAM;
  return mid;
}

ColumnStepMid columnStepEntry(ZELVANE_DATA& d, const ColumnField& f, double DL) {
  const ColumnStepMid mid = energyStepEntry(d, f.EZ * DL / 1000.0);
  if (d.ER > 0.0 && mid.BGAV * mid.BAV > 0.0) {
    const double k = f.EROR * DL / (d.ER * mid.BGAV * mid.BAV);
    RSRTI(d, Vec1<double, 2>{{k, k}});
  }
  return mid;
}

void columnStepExit(ZELVANE_DATA& d, const ColumnStepMid& mid) {
  if (d.BG > 0.0) scaleAngles(d, mid.BGAV / d.BG);
}

}  // namespace zv
