#pragma once
// Windows with no display: the main window exists only in the record, on a
// screen whose size the test sets; the editor window is recorded with the
// place asked for. Recorded lines:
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

  int screenW = 1280, screenH = 1024;
  WindowGeometry main;    // what mainGeometry() answers; openMain sets it
  WindowGeometry editor;  // what editorGeometry() answers

  int screenWidth() override { return screenW; }
  int screenHeight() override { return screenH; }
  void openMain(const WIN_STYLE& style, const MenuBar& menu) override;
  void setTitle(const std::string& title) override { record_.add("window title " + title); }
  void clear() override { record_.add("window clear"); }
  WindowGeometry mainGeometry() override { return main; }
  void menuEnable(int id, bool on) override;
  void menuCheck(int id, bool on) override;
  int openEditor(int x, int y, int width, int height, const std::string& title, const std::string& file) override;
  void closeEditor(int handle) override { record_.add("editor close " + std::to_string(handle)); }
  WindowGeometry editorGeometry(int) override { return editor; }

 private:
  Record& record_;
  int editors_ = 0;
};

}  // namespace kit
