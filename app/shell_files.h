#pragma once
// The files the shell keeps for the whole run beside ZV_CTRL: the last-run
// record, the result of the last folder listing and the scratch file. One
// per run, held by the program object.
#include "app/file_information.h"
#include "app/last_run_file.h"
#include "app/scratch_file.h"

namespace zv {

struct SHELLFILES {
  ZVLASTRUNDATA LR;
  FILEINFORMATION FI;
  ScratchFile SCRATCH;
};

}  // namespace zv
