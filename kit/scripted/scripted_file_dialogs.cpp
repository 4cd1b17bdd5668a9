/*
 * Records each file dialog, then answers it from the front of `answers` or, when that queue is
 * empty, from the next "file" script line, where "cancel" gives no answer. With fullPaths a chosen
 * path is made absolute; if that fails, the path is handed back as given.
 */
#include "kit/scripted/scripted_file_dialogs.h"

#include <filesystem>
#include <system_error>

namespace kit {

std::optional<std::string> ScriptedFileDialogs::selectFile(FileDialogMode mode, const std::vector<FileFilter>& filters,
                                                           const std::string& proposedName, const std::string& title) {
  record_.add("file " + std::to_string(static_cast<int>(mode)) + " title=" + title + " proposed=" + proposedName +
              " filters=" + std::to_string(filters.size()));
  std::optional<std::string> answer;
  if (!answers.empty()) {
    answer = answers.front();
    answers.pop_front();
  } else {
    const ScriptEntry e = script_.take("file", "a file-dialog answer to \"" + title + "\"");
    if (e.rest != "cancel") answer = e.rest;
  }
  // A cancel, or any answer when fullPaths is off, is returned unchanged.
  if (!answer || !fullPaths) return answer;
  std::error_code ec;
  const std::filesystem::path full = std::filesystem::absolute(*answer, ec);
  return ec ? *answer : full.string();
}

}  // namespace kit
