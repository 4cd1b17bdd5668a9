#pragma once
// File selection. The name comes back as a full path; a cancelled dialog
// gives no name.
#include <optional>
#include <string>
#include <vector>

namespace kit {

enum class FileDialogMode {
  Open = 2,            // open
  Save = 11,           // save, with an overwrite prompt; may change folder
  SaveKeepFolder = 3,  // save, with an overwrite prompt; the current folder stays
  OpenMustExist = 130  // open; the file must exist
};

// One filter: a description and its patterns, matched without case.
struct FileFilter {
  std::string description;  // "ZELVANE file (*.zvx) "
  std::string patterns;     // "*.zvx"
};

class FileDialogs {
 public:
  virtual ~FileDialogs() = default;
  virtual std::optional<std::string> selectFile(FileDialogMode mode, const std::vector<FileFilter>& filters,
                                                const std::string& proposedName, const std::string& title) = 0;
};

}  // namespace kit
