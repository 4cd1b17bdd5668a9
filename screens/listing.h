#pragma once
// Command P: the run's parameters and the element table listed on a cleared
// page, page by page; the key P continues a full page at the pointer.
#include "plot/plot_context.h"

namespace zv {

// NTP1 comes in as the command's code; when a key other than P (or a menu
// command) ends the listing at a page prompt, it goes out as that code
// minus 64. Types 1 to 16 are listed with the parameters their maps read and
// any further one up to the last that is not 0; type 0 or an unknown type
// ends the table.
void PRINT(PlotContext& p, int& NTP1);

}  // namespace zv
