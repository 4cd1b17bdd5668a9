#pragma once
// The files the shell keeps for the whole run beside ZV_CTRL: the last-run
// record, the result of the last folder listing, the scratch file and the
// current data file's stamp. One per run, held by the program object.
#include "app/file_information.h"
#include "app/last_run_file.h"
#include "app/scratch_file.h"
#include "kit/files/file_stamp.h"
#include "kit/files/held_file.h"

namespace zv {

struct SHELLFILES {
  ZVLASTRUNDATA LR;
  FILEINFORMATION FI;
  ScratchFile SCRATCH;
  kit::FileStamp DATASTAMP;  // the current data file as this program last read or wrote it
  kit::HeldFile HELD;        // the open aperture file, which no other write of the program may land on
};

}  // namespace zv
