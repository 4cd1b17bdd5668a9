#pragma once
// File dialogs answered from the script:
//   file PATH      the dialog confirmed with PATH, handed back as it stands
//   file cancel    the dialog cancelled
// Each dialog is recorded as: file MODE title=TITLE proposed=NAME
#include "kit/file_dialogs.h"
#include "kit/scripted/script.h"

namespace kit {

class ScriptedFileDialogs : public FileDialogs {
 public:
  ScriptedFileDialogs(Script& script, Record& record) : script_(script), record_(record) {}
  std::optional<std::string> selectFile(FileDialogMode mode, const std::vector<FileFilter>& filters,
                                        const std::string& proposedName, const std::string& title) override;

 private:
  Script& script_;
  Record& record_;
};

}  // namespace kit
