#pragma once
// The primitives every element map changes the beam with, acting on the
// current sigma matrix SIG and the accumulated transfer matrix RM, and the
// conversions between sigma matrices and Twiss parameters.
//
// SIG is the matrix of the beam's boundary ellipsoid over (x, x', y, y', delta):
// sqrt(SIG(i,i)) is the half-width, the emittance of a plane is sqrt of the
// determinant of its 2x2 block [mm mrad]. A transfer matrix M takes SIG to
// M SIG M^T and RM to M RM.
#include "engine/model/arrays.h"
#include "engine/model/mat5.h"
#include "engine/model/zelvane_data.h"

namespace zv {

void SETIDM(Mat5& RRR);

// SIG = RRR SIG RRR^T, RM = RRR RM.
void RSRT(ZELVANE_DATA& d, const Mat5& RRR);

// Thin kick: x' += RRR(1) x, y' += RRR(2) y [mrad per mm].
void RSRTI(ZELVANE_DATA& d, const Vec1<double, 2>& RRR);

// Diagonal scaling: SIG(i,j) *= RRR(i) RRR(j), row i of RM *= RRR(i).
void RSRTD(ZELVANE_DATA& d, const Vec1<double, 5>& RRR);

// Drift of DR mm (negative on backward traces): the same result as RSRT with
// the drift matrix, dispersion terms included, without the full product.
void DTRANS(ZELVANE_DATA& d, double DR);

// The determinant s11 s22 - s12^2 of plane k (1 x, 2 y) of SIGMA, with the
// plane's power of two taken out of its terms first: det = scaled 4^exponent.
// The scaling is exact, so no product of two finite terms overflows or
// underflows, and where the products keep their range scaled or not,
// scaled 4^exponent is the plain determinant bit for bit.
struct PlaneDeterminant {
  double scaled = 0.0;
  int exponent = 0;  // the terms were scaled by 2^-exponent
  double value() const;  // scaled 4^exponent, which may overflow or underflow
};
PlaneDeterminant planeDeterminant(const Mat5& SIGMA, int k);

// Twiss parameters (alpha x, beta x, alpha y, beta y) and emittances of
// SIGMA. A plane whose determinant is not positive keeps the values BEAM and
// EMIT had on entry; the result says which planes were set. Where the plain
// products of a plane's terms overflow or underflow, its determinant is
// taken from planeDeterminant, so a finite plane with an emittance keeps it.
struct TwissPlanes {
  bool x = false;
  bool y = false;
  bool both() const { return x && y; }
};
TwissPlanes TWISS(const Mat5& SIGMA, Vec1<double, 4>& BEAM, Vec1<double, 2>& EMIT);

// TWISS as a trace takes it for the beam it shows and keeps: a plane that
// TWISS cannot set has no emittance, so its EMIT is 0 rather than the one
// an earlier beam left; its BEAM values stay as TWISS leaves them.
TwissPlanes twissOfTrace(const Mat5& SIGMA, Vec1<double, 4>& BEAM, Vec1<double, 2>& EMIT);

// The sigma matrix of Twiss parameters BEAM, emittances EMIT and momentum
// spread DPOP: uncoupled planes, (5,5) = DPOP^2. A plane with beta 0 is left
// all 0 (a point), not a division by zero.
Mat5 SIGMAOFTWISS(const Vec1<double, 4>& BEAM, const Vec1<double, 2>& EMIT, double DPOP);

// SIGI from BEAMI, EMITI and DPOP (SIGMAOFTWISS).
void INSIG(ZELVANE_DATA& d);

// Half-widths on the diagonal and correlation coefficients in the upper
// triangle of SMM; a correlation whose variances multiply to zero or less is 0.
void CALSIG(const ZELVANE_DATA& d, Mat5& SMM);

}  // namespace zv
