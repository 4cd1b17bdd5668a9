#pragma once
// File/Edit: any file in the kit's text editor, one editor window at a time;
// when it closes, the current data file is read again if it was the one
// edited, or the edited file is opened on request.
#include "app/shell_files.h"
#include "engine/model/zv_ctrl.h"
#include "kit/kit.h"

namespace zv {

// Asks for an existing file and opens it in the editor window; a FIFO, a
// device or a folder is refused with a box that says which, and a copy an
// unfinished save left beside the file is told first.
void EDITWINDOWOPEN(ZV_CTRL& C, kit::Kit& k);

// After the editor window closed. True when OPENNEWFILE has made the edited
// file current and the caller must read it.
bool EDITWINDOWCLOSED(ZV_CTRL& C, SHELLFILES& S, kit::Kit& k, int CODE_INDEX);

// Where the first editor window of a run goes, from the main window's
// remembered geometry (-1 each when none) and the screen width.
kit::WindowGeometry FIRSTEDITORPLACE(const ZV_CTRL& C);

}  // namespace zv
