#pragma once
// File dialogs answered from the script:
//   file PATH      the dialog confirmed with PATH
//   file cancel    the dialog cancelled
// A test may also queue answers in `answers` (nullopt for Cancel); they are
// taken before the script. With `fullPaths` a relative PATH is made absolute
// against the current folder, as a real dialog hands back its choice.
// Each dialog is recorded as: file MODE title=TITLE proposed=NAME filters=N
#include <deque>
#include <optional>

#include "kit/file_dialogs.h"
#include "kit/scripted/script.h"

namespace kit {

class ScriptedFileDialogs : public FileDialogs {
 public:
  ScriptedFileDialogs(Script& script, Record& record) : script_(script), record_(record) {}

  std::deque<std::optional<std::string>> answers;
  bool fullPaths = false;

  std::optional<std::string> selectFile(FileDialogMode mode, const std::vector<FileFilter>& filters,
                                        const std::string& proposedName, const std::string& title) override;

 private:
  Script& script_;
  Record& record_;
};

}  // namespace kit
