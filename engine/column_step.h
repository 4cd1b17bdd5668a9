#pragma once
// The energy step of a column's field, shared by every element its field
// reaches: the entry half before a step's kicks, the exit half after them.
#include "engine/column_field.h"
#include "engine/zelvane_data.h"

namespace zv {

// Mid-step reference particle of one energy step; the step's space-charge
// and PMQ strengths use BGAV.
struct ColumnStepMid {
  double BGAV = 0.0;  // beta gamma at the middle of the step
  double BAV = 0.0;   // beta there
};

// Entry half over a step of signed length DL [mm] with the field f at its
// middle: the gain EZ DL / 1000 MeV (falling back on a backward trace), the
// angles scaled to the mid-step momentum, WW, BG, GAM, BETA advanced, and the
// radial kick EROR DL / (ER BGAV BAV) [mrad/mm] in both planes. The kick
// follows from the gain profile alone, the same for any charge. A step that
// would bring the kinetic energy to zero or below changes no energy.
ColumnStepMid columnStepEntry(ZELVANE_DATA& d, const ColumnField& f, double DL);

// Exit half: the angles scaled from the mid-step to the new momentum.
void columnStepExit(ZELVANE_DATA& d, const ColumnStepMid& mid);

// Beta gamma of kinetic energy w [MeV] for rest energy er [MeV].
double betaGammaOf(double w, double er);

}  // namespace zv
