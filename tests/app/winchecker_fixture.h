#pragma once
// A program on the scripted kit, with recording stand-ins for the window and
// the file dialogs: each dialog answer is queued by the test (a name, or
// nullopt for Cancel) and every menu check and dialog lands in the record.
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "app/program.h"
#include "app/program_script_kit.h"
#include "kit/scripted/scripted_kit.h"

namespace zv::testing {

class RecordingWindows : public kit::Windows {
 public:
  explicit RecordingWindows(kit::Record& r) : record_(r) {}
  int screenWidth() override { return 1280; }
  int screenHeight() override { return 1024; }
  void openMain(const kit::WIN_STYLE& s, const kit::MenuBar&) override { record_.add("window open " + s.TITLE); }
  void setTitle(const std::string& t) override { record_.add("window title " + t); }
  void clear() override { record_.add("window clear"); }
  kit::WindowGeometry mainGeometry() override { return {800, 600, 10, 20}; }
  void menuEnable(int id, bool on) override { record_.add("menu enable " + std::to_string(id) + (on ? " on" : " off")); }
  void menuCheck(int id, bool on) override { record_.add("menu check " + std::to_string(id) + (on ? " on" : " off")); }
  int openEditor(int, int, int, int, const std::string&, const std::string&) override { return 7; }
  void closeEditor(int h) override { record_.add("editor close " + std::to_string(h)); }
  kit::WindowGeometry editorGeometry(int) override { return {400, 540, 500, 110}; }

 private:
  kit::Record& record_;
};

class QueuedFileDialogs : public kit::FileDialogs {
 public:
  explicit QueuedFileDialogs(kit::Record& r) : record_(r) {}
  std::deque<std::optional<std::string>> answers;
  std::optional<std::string> selectFile(kit::FileDialogMode mode, const std::vector<kit::FileFilter>& filters,
                                        const std::string& proposed, const std::string& title) override {
    record_.add("file dialog " + std::to_string(static_cast<int>(mode)) + " title=" + title + " proposed=" + proposed +
                " filters=" + std::to_string(filters.size()));
    if (answers.empty()) throw kit::ScriptError("no file-dialog answer queued");
    auto a = answers.front();
    answers.pop_front();
    return a;
  }

 private:
  kit::Record& record_;
};

class ArgumentsOS : public kit::OperatingSystem {
 public:
  std::vector<std::string> args;  // after the program's own path
  int argumentCount() override { return static_cast<int>(args.size()); }
  std::string argument(int i) override { return i == 0 ? "zelvane" : args.at(static_cast<std::size_t>(i - 1)); }
  std::optional<std::string> variable(const std::string&) override { return std::nullopt; }
  kit::ClockTime now() override { return {}; }
};

struct ProgramOnScript {
  explicit ProgramOnScript(const std::string& script = {}, ProgramSteps& steps = pendingSteps())
      : k(script), windows(k.record), files(k.record), drawing(k.record), p(k.kit(), steps) {
    k.kit().windows = &windows;
    k.kit().files = &files;
    k.kit().drawing = &drawing;
    k.kit().os = &os;
  }
  kit::ScriptedKit k;
  RecordingWindows windows;
  QueuedFileDialogs files;
  RecordDrawing drawing;
  ArgumentsOS os;
  Program p;
};

}  // namespace zv::testing
