#include "kit/scripted/scripted_file_dialogs.h"

namespace kit {

std::optional<std::string> ScriptedFileDialogs::selectFile(FileDialogMode mode, const std::vector<FileFilter>&,
                                                           const std::string& proposedName, const std::string& title) {
  record_.add("file " + std::to_string(static_cast<int>(mode)) + " title=" + title + " proposed=" + proposedName);
  const ScriptEntry e = script_.take("file", "a file-dialog answer to \"" + title + "\"");
  if (e.rest == "cancel") return std::nullopt;
  return e.rest;
}

}  // namespace kit
