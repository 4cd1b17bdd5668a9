#pragma once
// A program on the scripted kit: each file-dialog answer is queued by the
// test (a name, or nullopt for Cancel) and every window call, menu state,
// dialog and text lands in the record.
#include <string>

#include "app/program.h"
#include "kit/scripted/scripted_kit.h"

namespace zv::testing {

struct ProgramOnScript {
  explicit ProgramOnScript(const std::string& script = {}, ProgramSteps& steps = pendingSteps())
      : k(script), windows(k.windows), files(k.files), os(k.os), p(k.kit(), steps) {
    windows.main = {800, 600, 10, 20};
    windows.editor = {400, 540, 500, 110};
    windows.lastEditor = 6;  // the first editor window gets handle 7
    k.drawing.textsOnly = true;
    os.clock = {};
  }
  kit::ScriptedKit k;
  kit::ScriptedWindows& windows;
  kit::ScriptedFileDialogs& files;  // answers queued by the test (nullopt for Cancel)
  kit::ScriptedOS& os;
  Program p;
};

}  // namespace zv::testing
