#pragma once
// The energy steps of the accelerating elements: the entry half before a
// step's kicks, the exit half after them. The column's field uses them at
// every element it reaches; the RFQ cells use the plain energy step.
#include "engine/elements/column_field.h"
#include "engine/model/zelvane_data.h"

namespace zv {

// Mid-step reference particle of one energy step; the step's space-charge
// and PMQ strengths use BGAV.
struct ColumnStepMid {
  double BGAV = 0.0;  // beta gamma at the middle of the step
  double BAV = 0.0;   // beta there
  bool rest = false;  // the step would bring the beam to rest: nothing changed
};

// Gain dw [MeV] over a step: the angles scaled to the mid-step momentum and
// WW, BG, GAM, BETA advanced. A step that would bring the kinetic energy to
// zero or below changes nothing and sets ATREST: the beam cannot pass, and
// the map ends there (the trace then stops at the element). Nor does a step
// without a rest energy, or with a gain that is not a number, change
// anything.
ColumnStepMid energyStepEntry(ZELVANE_DATA& d, double dw);

// Entry half of the column's energy step over a signed length DL [mm] with
// the field f at its middle: the gain EZ DL / 1000 MeV (falling back on a
// backward trace), then the radial kick EROR DL / (ER BGAV BAV) [mrad/mm] in
// both planes. The kick follows from the gain profile alone (paraxial ray
// equation), the same for any charge.
ColumnStepMid columnStepEntry(ZELVANE_DATA& d, const ColumnField& f, double DL);

// Exit half of either: the angles scaled from the mid-step to the new
// momentum.
void columnStepExit(ZELVANE_DATA& d, const ColumnStepMid& mid);

// Space-charge strength SCON XIRUN DL / bg^3 of a step of signed length DL
// at beta gamma bg; 0 for a particle without momentum.
double spaceChargeOver(const ZELVANE_DATA& d, double DL, double bg);

// Beta gamma of kinetic energy w [MeV] for rest energy er [MeV].
double betaGammaOf(double w, double er);

}  // namespace zv
