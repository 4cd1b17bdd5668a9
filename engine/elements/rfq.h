#pragma once
// RFQ cells. Both types follow the RF phase PHI of the reference particle;
// the vane focusing of every step goes with sin(PHI).
#include "engine/model/arrays.h"
#include "engine/step/trace_hooks.h"

namespace zv {

// Type 11, one cell: P(1) V / r0^2 [kV/mm^2], P(2) A V [kV], P(3) cell
// length [mm], P(4) phase offset [deg], P(5) cell type: |P(5)| cut toward
// zero is 0 (standard, no acceleration), 1 (standard, accelerating), 2 and 3
// (fringe cells without and with acceleration), 4 (end cell: shaped
// acceleration, full vane focusing), 5 and more (as 3); its sign chooses the
// entry (negative) or exit fringe. A standard cell takes 18 steps, the others
// 36 per beta lambda. The space-charge strength of a step is
// SCON XIRUN XL / (beta^2 gamma) at its middle, not / (beta gamma)^3 as
// everywhere else: it jumps by beta gamma^2 where such a cell meets a type-16
// section.
void RFQ(TraceContext& t, const Vec1<double, 5>& P);

// Type 16, a section without acceleration whose focusing parameter goes from
// P(1) to P(2) (focusing constant B / WAVEL^2) over its length P(3) [mm],
// after the phase offset P(4) [deg]; P(5) cut toward zero is 1 for a
// cos^3-shaped change, else linear. 36 steps per beta lambda; space charge at
// SCON XIRUN XL / (beta gamma)^3.
void RFQB(TraceContext& t, const Vec1<double, 5>& P);

// The steps of a cell of length CL [mm] at the particle's BETA and the RF
// wavelength WAVEL [mm]: RFQ of cell type P5 (its P(5)), RFQB; 0 when the
// cell has no length or the particle cannot follow the RF.
double rfqSteps(double CL, double P5, double BETA, double WAVEL);
double rfqbSteps(double CL, double BETA, double WAVEL);

}  // namespace zv
