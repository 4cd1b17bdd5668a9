#pragma once
// The save command (key S, File/Save): the beam line, the beam and the
// settings written to the file chosen in the save dialog, whole or not at
// all; the saved file then becomes the current one.
#include <string>
#include <vector>

#include "app/program.h"
#include "kit/files/whole_file_write.h"

namespace zv {

// Takes the name chosen in the save dialog of this S (none, or a dialog
// cancelled: nothing is written, nothing changes); writes the file; then the box
// "File saved as", and a second box when texts or values had to change so
// that the file reads back. Over the current data file changed on disk
// since this program last read or wrote it (in the editor, say), a box asks
// first whether the line in memory is to replace it; No writes nothing. A
// failure changes nothing in memory and says in a box what became of the file.
void SAVEFILE(Program& p, kit::FileWriteCalls& calls = kit::systemFileWriteCalls());

// The name to write: a name chosen without an extension gets ".zvx".
std::string SAVETARGET(const std::string& chosen);

// The texts of the boxes.
std::string SAVEFAILEDTEXT(const ZV_CTRL& c, const std::string& target, const kit::FileWriteResult& r);
std::string CHANGEDONDISKTEXT(const std::string& target);
std::string SAVEDCHANGESTEXT(const ZV_CTRL& c, const std::vector<std::string>& texts,
                             const std::vector<std::string>& zeroed);

}  // namespace zv
