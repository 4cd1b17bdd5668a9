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

// Drawing whose texts are recorded, as
//   text X Y TEXT
// and which goes on to a real drawing when one is given.
class RecordDrawing : public kit::Drawing {
 public:
  explicit RecordDrawing(kit::Record& r) : record_(r) {}
  kit::Drawing* inner = nullptr;
  void units(double x0, double y0, double x1, double y1) override {
    if (inner) inner->units(x0, y0, x1, y1);
  }
  void selectWindow() override {
    if (inner) inner->selectWindow();
  }
  void selectPicture(int h) override {
    if (inner) inner->selectPicture(h);
  }
  void colour(int c) override {
    if (inner) inner->colour(c);
  }
  void moveTo(double x, double y) override;
  void lineTo(double x, double y) override {
    if (inner) inner->lineTo(x, y);
  }
  void point(double x, double y) override {
    if (inner) inner->point(x, y);
  }
  void marker(double x, double y, int kind) override {
    if (inner) inner->marker(x, y, kind);
  }
  void charSize(double w, double h) override {
    if (inner) inner->charSize(w, h);
  }
  void charJustify(char j) override {
    if (inner) inner->charJustify(j);
  }
  void textOut(const std::string& t) override;
  void endPage() override {
    if (inner) inner->endPage();
  }
  int createPicture(int w, int h) override { return inner ? inner->createPicture(w, h) : ++pictures_; }
  void destroyPicture(int h) override {
    if (inner) inner->destroyPicture(h);
  }
  void putPicture(int h) override {
    if (inner) inner->putPicture(h);
  }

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
