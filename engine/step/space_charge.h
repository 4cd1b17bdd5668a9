#pragma once
// Linear space charge: the field inside a uniformly charged beam of
// elliptical cross-section with the beam's half-widths as semi-axes, given as
// one thin kick per integration step, and the split step of the thick
// elements whose only kick it is.
#include "engine/step/trace_hooks.h"
#include "engine/model/zelvane_data.h"

namespace zv {

// One kick of strength SCLEN [mm mrad]: x' += SCLEN x / (a (a + b)),
// y' += SCLEN y / (b (a + b)), a and b the principal half-widths. A beam
// tilted in x-y (|SIG(1,3)| > 0.001 mm^2) is kicked in its principal frame.
// A plane of zero width (or a non-positive variance) takes no kick, the other
// plane the kick of a flat beam; a beam with no width at all none.
void SPCHG(ZELVANE_DATA& d, double SCLEN);

// NS steps of signed length DL: half step R, space-charge kick SCL DL, half
// step R, then PLTPRO and APERMX. The caller has set R (half-step matrix) and
// SCL (strength per mm).
void TRANS(TraceContext& t, int NS, double DL);

// SCON XIRUN / BG^3: the space-charge strength per mm of path of the maps
// that step with TRANS; 0 when the reference particle has no momentum.
double spaceChargePerMm(const ZELVANE_DATA& d);

}  // namespace zv
