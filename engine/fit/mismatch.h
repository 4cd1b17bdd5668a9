#pragma once
// The mismatch of a beam against its target ellipse, plane by plane:
// MSMTCH gives the residuals and the factor that matching drives to zero;
// MMFAC is the command that traces once and shows the factors.
#include <span>

#include "engine/fit/fit_hooks.h"
#include "engine/model/arrays.h"
#include "text/format_data.h"

namespace zv {

// Alpha and beta [mm/mrad] of one plane.
struct AlphaBeta {
  double alpha = 0.0;
  double beta = 0.0;
};
// Plane 1 (x) or 2 (y) of a Twiss quadruple (alpha x, beta x, alpha y, beta y).
inline AlphaBeta plane(const Vec1<double, 4>& quad, int k) { return {quad(2 * k - 1), quad(2 * k)}; }

// The mismatch factor sqrt((R + sqrt|R^2 - 4|) / 2) - 1 with
// R = (AO^2 + 1) BF/BO + (AF^2 + 1) BO/BF - 2 AF AO: 0 for equal ellipses.
// Both betas must be positive.
double mismatchFactor(const AlphaBeta& O, const AlphaBeta& T);

// MSMTCH(ABO, ABF, F, FMM): the beam's ellipse ABO against the target ABF.
// F(1) = AO - AF (divided by AF when |AF| > 1), F(2) = (BO - BF) / min(BO, BF);
// returns the factor FMM. Either beta not positive: -1, F untouched.
double MSMTCH(const AlphaBeta& ABO, const AlphaBeta& ABF, std::span<double, 2> F);

// MMFAC: the command O (and N before and after a match). Sets BEAMF from
// BEAMI for types 1 and 2 (upright for type 2), traces silently and writes
// " MMFx=..., y=..." (x only for type 3, y only for type 4, none for a type
// outside 1..5), or " Error in mismatch calculation (Beta=0)" when a target
// beta of either plane is not positive, or the refusal line of a trace the
// bound on steps refused. A plane the trace could not give an ellipse (no
// emittance) has "n.a." for its factor. No POSITN here.
void MMFAC(FitContext& f, FORMATDATA& fd);

}  // namespace zv
