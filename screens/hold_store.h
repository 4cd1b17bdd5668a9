#pragma once
// The hold store's commands: B lists the beams and the beam slots in use, X
// exchanges the beams with the 14 beam slots (dialog 111), R shows the
// transfer matrices and moves them between the trace, the initial matrix and
// the slots 15 to 40 (dialog 107), and chooses the starting beam IBS.
#include "plot/plot_context.h"

namespace zv {

// What R keeps between its calls: the slot it showed last.
struct PRINRM_STATE {
  int IHOLDNUM = 15;
};

// X for NTP 24 or 56, B for every other code.
void HOLDBM(PlotContext& p);

// Before any trace since the read RM's cells read no trace, after a trace
// that stopped short not reached; either way its transfers (to RRRI, into a
// slot) are refused with a line saying why.
void PRINRM(PlotContext& p, PRINRM_STATE& s);

// The sigma matrix the next trace would start from: built from BEAMI, EMITI
// and DPOP with IBS 0, the one of slot IBS with 14 to 40, SIGI otherwise.
Mat5 STARTINGSIGMA(const ZELVANE_DATA& d);

// A transfer-matrix slot whose first four diagonal elements are all 0 holds
// no matrix (the writer does not save it).
bool HOLDMATRIXEMPTY(const ZELVANE_DATA& d, int slot);

}  // namespace zv
