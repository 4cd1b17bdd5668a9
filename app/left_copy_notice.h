#pragma once
// A save that writes into the file itself keeps the old bytes in
// NAME.before-save until the new ones are on disk; a save killed meanwhile
// leaves that copy. Whoever opens or edits the file is told of it, and the
// program leaves both files as they are: which one to keep is the user's
// choice.
#include <string>

#include "engine/model/zv_ctrl.h"
#include "kit/kit.h"

namespace zv {

// The text of the box about the copy (its full name, what it holds, what
// the user can do).
std::string LEFTCOPYTEXT(const ZV_CTRL& C, const std::string& copy);

// The box, titled `title`, when a save of `file` left its copy; nothing
// otherwise.
void TELLLEFTCOPY(const ZV_CTRL& C, kit::Kit& k, const std::string& file, const std::string& title);

}  // namespace zv
