#pragma once
// The settings file ZV.INI, shared with the sibling program: a [GLOBAL]
// section for both programs and a [ZELVANE] section for this one, whose
// values win because they are applied later. The file is only read.
#include <string>

#include "app/file_information.h"
#include "text/format_data.h"
#include "engine/model/zv_ctrl.h"
#include "kit/os.h"

namespace zv {

// Fills the number texts, sets every setting's default, finds the settings
// file (the current folder, ZVINI, the program's own folder, ZVDIR; "ZV.INI"
// or "zv.ini" in a folder) and reads it. Reports nothing to the user.
void READZVINI(ZV_CTRL& C, FORMATDATA& FD, FILEINFORMATION& FI, kit::OperatingSystem& os);

// Sets VARIABLE for the on words .TRUE. TRUE ON YES and the off words
// .FALSE. FALSE OFF NO (CMM1 already in capitals); leaves it otherwise.
void ONOFF(const std::string& CMM1, bool& VARIABLE);

// The settings file that READZVINI would read, blank when none.
std::string FINDZVINI(const ZV_CTRL& C, kit::OperatingSystem& os);

}  // namespace zv
