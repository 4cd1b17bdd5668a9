#pragma once
// Making a data file the current one and reading it.
#include <functional>
#include <string>

#include "app/shell_files.h"
#include "text/line_source.h"
#include "engine/model/zelvane_data.h"
#include "engine/model/zv_ctrl.h"
#include "kit/kit.h"

namespace zv {

// Makes the file named by FILNAM current: its full path, date and size,
// its folder the current one, recorded in the last-run file (slot
// CODE_INDEX) whether or not its reading will succeed, an "Opening" line in
// the log and a new scratch file beside it. False (nothing recorded, the
// current folder kept) when FILNAM names no file; FILPATH then names the
// missing file, so a following read fails. A copy that an unfinished save
// left beside the file is told in a box, and left alone.
bool OPENNEWFILE(ZV_CTRL& C, SHELLFILES& S, kit::Kit& k, int CODE_INDEX);

// The file just saved at FULL (a full path) becomes the current one as an
// open makes it, without reading it again: FILPATH, FILNAM (bare name and
// extension), FILDIR, its date and size, the last-run file's entry and a
// log line. The current folder and the scratch file stay where they are.
void SAVEDFILECURRENT(ZV_CTRL& C, SHELLFILES& S, kit::Kit& k, int CODE_INDEX, const std::string& FULL);

// The namelist reader of the data file; returns its status, 0 = read.
using NAMELISTREADER = std::function<int(LineSource&)>;

// Status of READNEWDATA when the current file cannot be opened.
inline constexpr int NOTOPENED = -1;

// Clears the beam line, the beam and the matching state, then reads FILPATH
// with the reader. Returns its status, 0 = read; NOTOPENED when the file
// cannot be opened.
int READNEWDATA(ZELVANE_DATA& D, const ZV_CTRL& C, const NAMELISTREADER& READZVXNAMELIST);

// The clearing alone: what a data file sets is reset before it is read.
void CLEARFORREAD(ZELVANE_DATA& D);

}  // namespace zv
