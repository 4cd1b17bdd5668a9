#pragma once
// The save command (key S, File/Save): the beam line, the beam and the
// settings written to the file chosen in the save dialog, whole or not at
// all; the saved file then becomes the current one.
#include <string>
#include <vector>

#include "app/program.h"
#include "app/whole_file_write.h"

namespace zv {

// Takes the name chosen in the save dialog of this S (none, or a dialog
// cancelled: nothing is written, nothing changes); writes the file; then the box
// "File saved as", and a second box when texts or values had to change so
// that the file reads back. A failure writes nothing, changes nothing and
// says so in a box.
void SAVEFILE(Program& p, FileWriteCalls& calls = systemFileWriteCalls());

// The name to write: a name chosen without an extension gets ".zvx".
std::string SAVETARGET(const std::string& chosen);

// The texts of the boxes.
std::string SAVEFAILEDTEXT(const ZV_CTRL& c, const std::string& target, const std::string& reason);
std::string SAVEDCHANGESTEXT(const ZV_CTRL& c, const std::vector<std::string>& texts,
                             const std::vector<std::string>& zeroed);

}  // namespace zv
