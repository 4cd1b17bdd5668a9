#pragma once
// The lines a trace writes to the aperture/profile file, in the file's
// layout: one row per element, the maxima line and the run summary.
#include <string>

#include "engine/model/arrays.h"

namespace zv {

// The seven values of a row or of the maxima line [mm]: half-widths x, y,
// centroids x, y, required apertures x, y, required radius.
using ApertureValues = Vec1<double, 7>;

// 1X, I4, 2X, A4, 1X, 7(F8.2, 1X)
std::string apertureRow(int n, const std::string& label, const ApertureValues& v);

// " MAX VALUES:", 7(F8.2, 1X)
std::string apertureMaxima(const ApertureValues& v);

// The two summary lines: current and energies, then the emittances.
std::string apertureSummary1(double current, double wIn, double wOut);
std::string apertureSummary2(const Vec1<double, 2>& emitIn, const Vec1<double, 2>& emitOut);

// The maxima line and the summary of a trace that stopped short: what lies
// beyond the stop (the maxima of the line, the end current, energy and
// emittances) reads "not reached".
std::string apertureMaximaNotReached();
std::string apertureSummary1NotReached(double wIn);
std::string apertureSummary2NotReached(const Vec1<double, 2>& emitIn);

// The label of an element type in the rows, "????" for an unknown type.
std::string apertureLabel(int type);

}  // namespace zv
