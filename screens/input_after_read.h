#pragma once
// What INPUT does after each read of the typed text: the values no run can
// use are put back, and what depends on the accepted values is derived.
#include <array>
#include <string>

#include "screens/input.h"

namespace zv {

// The values of the reference particle and the incoming beam at the
// command start.
struct StartValues {
  double FREQ = 0.0, W = 0.0, ER = 0.0, Q = 0.0;
  Vec1<double, 4> BEAMI{};
  Vec1<double, 2> EMITI{};
};

// A FREQ, W or ER that the text made 0 or less, a Q it made 0, a beta
// (BEAMI(2), BEAMI(4)) it made 0 or less or an emittance it made negative
// is put back to its value at the command start (each of them). Gives the
// dialog title for the first of them in that order, or blank when none.
std::string REFUSEVALUES(ZELVANE_DATA& d, const StartValues& start);

// The post-processing in its order: matching conditions of a new type, the
// couplings (each given in the text, or changed since the command start, is
// parsed), plot limits, the empty-line check, the clipping of the ranges to
// the line, the ellipse elements of a new trace range, the print-out pairs
// and matching variables typed in their alternate forms, the ascending
// ranges. False when the line is empty: BCD then holds the message and
// nothing after the check was done. The caller computes WAVEL.
bool APPLYTYPEDVALUES(InputContext& x, const std::array<bool, 4>& cmvGiven);

}  // namespace zv
