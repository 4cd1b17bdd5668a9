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
// A line "screenshot PATH", wherever the program looks for an event, writes
// the window as shown to PATH when the run shows a real window.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "kit/scripted/scripted_kit.h"

namespace zv {

// Drawing that goes nowhere; only the texts are recorded, as
//   text X Y TEXT
class RecordDrawing : public kit::Drawing {
 public:
  explicit RecordDrawing(kit::Record& r) : record_(r) {}
  void units(double, double, double, double) override {}
  void selectWindow() override {}
  void selectPicture(int) override {}
  void colour(int) override {}
  void moveTo(double x, double y) override {
    x_ = x;
    y_ = y;
  }
  void lineTo(double, double) override {}
  void point(double, double) override {}
  void marker(double, double, int) override {}
  void charSize(double, double) override {}
  void charJustify(char) override {}
  void textOut(const std::string& t) override;
  void endPage() override {}
  int createPicture(int, int) override { return ++pictures_; }
  void destroyPicture(int) override {}
  void putPicture(int) override {}

 private:
  kit::Record& record_;
  double x_ = 0, y_ = 0;
  int pictures_ = 0;
};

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

  // Shows the run in a real kit's window: window calls are still recorded
  // and then forwarded, drawing goes to the given group, and a script line
  // "screenshot PATH" calls grab(PATH). Call before the run.
  void showIn(kit::Windows* windows, kit::Drawing* drawing, std::function<bool(const std::string&)> grab);

 private:
  struct Groups;
  kit::ScriptedKit scripted_;
  std::unique_ptr<Groups> groups_;
};

}  // namespace zv
