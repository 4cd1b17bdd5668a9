#pragma once
// The kit of a scripted run of the real program (ZELVANE_SCRIPT): events,
// box and file-dialog answers come from the script, the command line and
// the environment from the process, and every call is recorded; the record
// is written to the file named by ZELVANE_RECORD when the run ends.
//
// File dialogs take the script lines
//   file PATH      the dialog confirmed with PATH (made absolute, as a dialog gives it)
//   file cancel    the dialog cancelled
// and are recorded as: file MODE title=TITLE proposed=NAME
#include <memory>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "kit/scripted/scripted_kit.h"

namespace zv {

class ScriptRunKit {
 public:
  ScriptRunKit(const std::string& scriptText, std::vector<std::string> args);
  ~ScriptRunKit();
  ScriptRunKit(const ScriptRunKit&) = delete;
  ScriptRunKit& operator=(const ScriptRunKit&) = delete;

  kit::Kit& kit() { return scripted_.kit(); }
  kit::Record& record() { return scripted_.record; }
  // Writes the record, one call a line, to the named file.
  void writeRecord(const std::string& path) const;

  // Replace groups (the window and drawing of a real kit) before the run.
  void useWindows(kit::Windows* w) { scripted_.kit().windows = w; }
  void useDrawing(kit::Drawing* d) { scripted_.kit().drawing = d; }

 private:
  struct Groups;
  kit::ScriptedKit scripted_;
  std::unique_ptr<Groups> groups_;
};

}  // namespace zv
