/*
 * Builds a whole kit whose parts share one script and one record, then connects the parts that use
 * each other and fills in the Kit's group pointers. Copying is deleted because the parts hold
 * references to this object's script and record, and the Kit points at its members.
 */
#pragma once
// A whole kit with no display: every answer and event comes from one script,
// every call goes to one record. kit() hands out the group pointers.
#include <string>

#include "kit/kit.h"
#include "kit/scripted/script.h"
#include "kit/scripted/scripted_boxes.h"
#include "kit/scripted/scripted_dialogs.h"
#include "kit/scripted/scripted_drawing.h"
#include "kit/scripted/scripted_events.h"
#include "kit/scripted/scripted_file_dialogs.h"
#include "kit/scripted/scripted_hardcopy.h"
#include "kit/scripted/scripted_os.h"
#include "kit/scripted/scripted_process.h"
#include "kit/scripted/scripted_windows.h"

namespace kit {

class ScriptedKit {
 public:
  // wire() runs in the constructor body, after every member, kit_ included, is built.
  explicit ScriptedKit(const std::string& scriptText = {}) : script(scriptText) { wire(); }
  ScriptedKit(const ScriptedKit&) = delete;
  ScriptedKit& operator=(const ScriptedKit&) = delete;

  // Members are built in declaration order, so script and record exist before the parts that take
  // references to them.
  Script script;
  Record record;
  ScriptedBoxes boxes{script, record};
  ScriptedProcess process{record};
  ScriptedEvents events{script, record};
  ScriptedHardCopy hardcopy{script, record};
  ScriptedDrawing drawing{record};
  ScriptedOS os{record};
  ScriptedFileDialogs files{script, record};
  ScriptedWindows windows{script, record};
  ScriptedDialogs dialogs{record};

  Kit& kit() { return kit_; }

 private:
  void wire() {
    kit_.boxes = &boxes;
    kit_.process = &process;
    kit_.events = &events;
    kit_.hardcopy = &hardcopy;
    kit_.drawing = &drawing;
    kit_.os = &os;
    kit_.files = &files;
    kit_.windows = &windows;
    kit_.dialogs = &dialogs;
    // events needs dialogs and windows to act on dialog and editor lines; windows needs boxes to
    // ask saveEditorText's yes/no question.
    events.dialogs = &dialogs;
    events.windows = &windows;
    windows.boxes = &boxes;
  }
  Kit kit_;
};

}  // namespace kit
