#pragma once
// Commands I, A and D as the main loop runs them: INPUT with this run's
// scratch file and the reader's error boxes.
#include "app/program.h"

namespace zv {

// True when a typed text was read and applied.
bool INPUTCOMMAND(Program& p);

}  // namespace zv
