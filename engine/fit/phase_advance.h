#pragma once
// PHADV: the range of the last trace as one period of a lattice. From the
// diagonal 2x2 blocks of its transfer matrix RM (coupling terms ignored) it
// gives per plane the phase advance PA [degrees] and the periodic ellipse
// BMP (alpha x, beta x, alpha y, beta y).
#include "engine/fit/fit_hooks.h"
#include "text/format_data.h"

namespace zv {

// For x, then y: a block with determinant 0 (no trace yet) ends the
// routine, with its two-line message when IPRIN = 1; the planes before keep
// their new results. A plane with |cos mu| >= 1 has no periodic solution: PA
// -1 and its BMP entries unchanged. Otherwise PA in 0..360 (above 180 when
// the sine is negative) and a positive beta. With IPRIN = 1 the results are
// written at the text cursor after POSITN.
void PHADV(ZELVANE_DATA& d, FitScreen& screen, FORMATDATA& fd, int IPRIN);

}  // namespace zv
