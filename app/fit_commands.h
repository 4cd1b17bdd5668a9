#pragma once
// The matching and analysis commands on the program's records: M, N and !
// (MATCHFIND), O (POSITN, then MMFAC), F (PHADV with its lines), L (EMEAS),
// U (MATCHG) and Q (RFQIN). Their lines go through the program's screen-text
// steps, their dialogs and the bell through the kit, and every trace's rows
// to the aperture/profile file while it is open.
#include "app/program.h"

namespace zv {

void MATCHCOMMAND(Program& p);        // M, N, m, n, !
void MISMATCHCOMMAND(Program& p);     // O
void PHASECOMMAND(Program& p);        // F
void EMITTANCECOMMAND(Program& p);    // L
void RANGESEARCHCOMMAND(Program& p);  // U
void RFQCOMMAND(Program& p);          // Q

}  // namespace zv
