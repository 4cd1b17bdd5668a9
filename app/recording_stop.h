#pragma once
// The end of a hard-copy recording, by Stop, by a new Start and at each end
// of the program: the kit writes the plot file, and a box names each page's
// file it could not write.
#include "app/program.h"

namespace zv {

// HARDCOPY off, the kit's stop, the Stop item checked and Start unchecked,
// then the box when a file was not written.
void stopRecording(Program& p);

// stopRecording when a recording runs; nothing otherwise.
void finishRecording(Program& p);

}  // namespace zv
