#pragma once
// Windows with no display: the main window exists only in the record, on a
// screen whose size the test sets; the editor window is recorded with the
// place asked for. With `inner` set, every call is recorded and then goes on
// to that kit's windows (a scripted run of the program shown in a real
// window), whose screen and geometry are then the ones answered.
// Recorded lines:
//   screen W H  (the screen the main window opens on)
//   window open x=X y=Y width=W height=H title=T
//   window title T | window clear
//   menu enable ID on|off | menu check ID on|off
//   editor open x=X y=Y width=W height=H title=T file=F
//   editor close H
#include "kit/scripted/script.h"
#include "kit/windows.h"

namespace kit {

class ScriptedWindows : public Windows {
 public:
  explicit ScriptedWindows(Record& record) : record_(record) {}

  Windows* inner = nullptr;
  int screenW = 1280, screenH = 1024;
  WindowGeometry main;    // what mainGeometry() answers; openMain sets it
  WindowGeometry editor;  // what editorGeometry() answers
  int lastEditor = 0;     // the handle given to the last editor window opened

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

 private:
  Record& record_;
};

}  // namespace kit
