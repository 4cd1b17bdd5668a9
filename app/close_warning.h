#pragma once
// The answer to a close request (close button, Alt-F4) from any event loop.
#include "app/program.h"

namespace zv {

// IWINDOW: the WIN of the close request. Only the main window's (0) ends the
// run, after the question when the setting CloseRequestWarning is on and
// the editor's question about unsaved text; Cancel in either returns to the
// loop that called. Requests of other windows are ignored.
void CLOSEWARNING(Program& p, int IWINDOW);

}  // namespace zv
