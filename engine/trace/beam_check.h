#pragma once
// Whether the beam a trace would start with can exist, and the line that
// says why not. With IBS = 0 the beam is built from BEAMI and EMITI, so a
// beta must be above 0 and an emittance not below 0 (an emittance of 0 is a
// plane without emittance, which is traced for its transfer matrix). With
// IBS != 0 the trace starts from SIGI (a hold slot's SIGS for IBS 14..40):
// no diagonal term may be negative and no plane's determinant below 0,
// beyond rounding, and a matrix that is all 0 is no beam at all. Rounding is
// never refused: a beam a trace left, or a file the save wrote, is traced,
// and a plane whose determinant is below 0 within the rounding allowance is
// traced as a plane without emittance. Either way no term may exceed 1e150 in
// size, beyond which the products of two terms leave the range of numbers.
#include <string>

#include "engine/model/zelvane_data.h"

namespace zv {

enum class BeamFaultKind {
  None,
  NoBeta,               // BEAMI(i), i = 2 or 4, not above 0
  NegativeEmittance,    // EMITI(i) below 0
  NotFinite,            // a term (i, j) of the starting matrix is not finite (i, j as `i`, `j`)
  TooLarge,             // a term (i, j) of the starting matrix is above 1e150 in size
  // With M the largest size of a term of the matrix and d = 1e-7 M:
  NegativeVariance,     // SIGI(i,i) below -d
  NegativeDeterminant,  // plane i's s11 s22 - s12^2 below -d (|s11| + |s22| + 2 |s12| + 2d)
  NoSigma,              // SIGI all 0
};

struct BeamFault {
  BeamFaultKind kind = BeamFaultKind::None;
  int i = 0;  // the index or plane (1 x, 2 y) named
  int j = 0;  // NotFinite: the column of the term
};

// The first fault of the starting beam, in the order of the kinds above.
BeamFault STARTINGBEAMFAULT(const ZELVANE_DATA& d);

// The refusal line of a fault, e.g.
// " BEAMI(2)=-0.764: a beta must be above 0: nothing traced." or
// " SIGI(1,1)=Infinity from BEAMI, EMITI and DPOP: a beam matrix must be
// finite: nothing traced."; empty for None.
std::string beamFaultLine(const ZELVANE_DATA& d, const BeamFault& f);

// A value as the refusal lines name it: its text at 8 significant digits,
// with ".0" after a whole number or mantissa ("-10.0", "0.0", "-0.764",
// "1.0E-13", "1.0E+200").
std::string refusalValue(double v);

}  // namespace zv
