#pragma once
// Windows with no display: the main window exists only in the record, on a
// screen whose size the test sets; the editor window is recorded with the
// place asked for and holds its file's text. With `inner` set, every call is
// recorded and then goes on to that kit's windows (a scripted run of the
// program shown in a real window), whose screen and geometry are then the
// ones answered; the editor's text and the question about it stay here.
// Recorded lines:
//   screen W H  (the screen the main window opens on)
//   window open x=X y=Y width=W height=H title=T
//   window title T | window clear
//   menu enable ID on|off | menu check ID on|off
//   editor open x=X y=Y width=W height=H title=T file=F
//   editor close H
//   editor H typed TEXT
//   editor H question file=F   (the end of the program asks about unsaved text)
//   editor H saved | editor H save failed REASON | editor H save declined
//
// A save writes as every save does (kit/files/editor_save.h): over a file changed
// on disk since the editor read or last wrote it, it first asks in a box
// (Yes/No, answered by "box 1" or "box 0"); No writes nothing ("declined").
//
// Script lines:
//   editor type TEXT        taken where the program waits for an event: TEXT
//                           typed at the end of the text of the editor opened
//                           last that is still open ("\n" a line break); no
//                           event. With no editor open, a ScriptError.
//   editor save             taken there too: the editor's File/Save.
//   editorsave save|discard|cancel
//                           the answer to the question about unsaved text:
//                           save writes the text to the file (a failure, or
//                           No to the box about a file changed on disk,
//                           counts as cancel), discard drops it, cancel keeps
//                           the program running.
#include <map>
#include <string>

#include "kit/files/file_stamp.h"
#include "kit/message_box.h"
#include "kit/scripted/script.h"
#include "kit/windows.h"

namespace kit {

class ScriptedWindows : public Windows {
 public:
  ScriptedWindows(Script& script, Record& record) : script_(script), record_(record) {}

  Windows* inner = nullptr;
  int screenW = 1280, screenH = 1024;
  WindowGeometry main;    // what mainGeometry() answers; openMain sets it
  WindowGeometry editor;  // what editorGeometry() answers
  int lastEditor = 0;     // the handle given to the last editor window opened
  MessageBoxes* boxes = nullptr;  // where a save asks about a file changed on disk

  int screenWidth() override { return inner != nullptr ? inner->screenWidth() : screenW; }
  int screenHeight() override { return inner != nullptr ? inner->screenHeight() : screenH; }
  void openMain(const WIN_STYLE& style, const MenuBar& menu) override;
  void setTitle(const std::string& title) override;
  void clear() override;
  WindowGeometry mainGeometry() override { return inner != nullptr ? inner->mainGeometry() : main; }
  void menuEnable(int id, bool on) override;
  void menuCheck(int id, bool on) override;
  int openEditor(int x, int y, int width, int height, const std::string& title, const std::string& file) override;
  void closeEditor(int handle) override;
  WindowGeometry editorGeometry(int handle) override {
    return inner != nullptr ? inner->editorGeometry(handle) : editor;
  }
  bool editorLetsClose(int handle) override;
  void holdFile(const HeldFile& held) override;

  // An "editor" line of the script (what the user does in the editor).
  void editorAction(const ScriptEntry& e);
  // The text editor `handle` holds, as loaded and typed; blank when none is open.
  std::string editorText(int handle) const;

 private:
  struct EditorText {
    std::string file, text;
    FileStamp stamp;  // the file as read or last written
    bool unsaved = false;
  };
  bool saveEditor(int handle, EditorText& e);
  Script& script_;
  Record& record_;
  std::map<int, EditorText> editors_;
  HeldFile held_;
};

}  // namespace kit
