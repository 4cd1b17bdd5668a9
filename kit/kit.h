#pragma once
// The platform layer the program talks to: one pointer per group of calls.
// kit/qt provides the real implementation, kit/scripted a scripted one for
// tests. The kit never calls into the program.
#include "kit/dialogs.h"
#include "kit/drawing.h"
#include "kit/events.h"
#include "kit/file_dialogs.h"
#include "kit/hardcopy.h"
#include "kit/menu.h"
#include "kit/message_box.h"
#include "kit/os.h"
#include "kit/process.h"
#include "kit/windows.h"

namespace kit {

struct Kit {
  MessageBoxes* boxes = nullptr;
  Process* process = nullptr;
  Drawing* drawing = nullptr;
  Events* events = nullptr;
  OperatingSystem* os = nullptr;
  FileDialogs* files = nullptr;
  Windows* windows = nullptr;
  Dialogs* dialogs = nullptr;
  HardCopy* hardcopy = nullptr;
};

}  // namespace kit
