/*
 * Builds the kit for a scripted run by replacing the scripted kit's file dialogs, windows,
 * drawing, operating system and events with recording wrappers. The constructor wires these groups
 * into the kit, and showIn may later point the window and drawing wrappers at a real window. Each
 * wrapper adds a line to the shared record before forwarding the call, or before answering itself
 * when nothing is forwarded. Script lines are taken in order: file dialogs take "file" lines, and
 * every event wait or peek first takes any "screenshot" lines. writeRecord dumps the collected
 * lines after the run.
 */
#include "app/program_script_kit.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>

namespace zv {

namespace {

class ScriptFileDialogs : public kit::FileDialogs {
 public:
  ScriptFileDialogs(kit::Script& s, kit::Record& r) : script_(s), record_(r) {}
  // The request is recorded before the answer is taken, so a script that has run out still leaves
  // the question in the record.
  std::optional<std::string> selectFile(kit::FileDialogMode mode, const std::vector<kit::FileFilter>&,
                                        const std::string& proposed, const std::string& title) override {
    record_.add("file " + std::to_string(static_cast<int>(mode)) + " title=" + title + " proposed=" + proposed);
    const kit::ScriptEntry e = script_.take("file", "a file-dialog answer to \"" + title + "\"");
    if (e.rest == "cancel") return std::nullopt;
    std::error_code ec;
    // A relative answer such as "data/a.zvx" becomes absolute against the current folder. If that
    // fails, the text is returned exactly as the script gave it.
    const std::filesystem::path full = std::filesystem::absolute(e.rest, ec);
    return ec ? e.rest : full.string();
  }

 private:
  kit::Script& script_;
  kit::Record& record_;
};

// The main window and its menu, every call recorded; forwarded to a real
// window when one is given, else a window that exists only in the record,
// on a screen of 800 x 600.
class RecordWindows : public kit::Windows {
 public:
  explicit RecordWindows(kit::Record& r) : record_(r) {}
  kit::Windows* inner = nullptr;
  // With no real window the screen is a fixed 800 x 600. That size is also what openMain records.
  int screenWidth() override { return inner ? inner->screenWidth() : 800; }
  int screenHeight() override { return inner ? inner->screenHeight() : 600; }
  void openMain(const kit::WIN_STYLE& s, const kit::MenuBar& m) override {
    record_.add("screen " + std::to_string(screenWidth()) + " " + std::to_string(screenHeight()));
    record_.add("window open x=" + std::to_string(s.X) + " y=" + std::to_string(s.Y) + " width=" +
                std::to_string(s.WIDTH) + " height=" + std::to_string(s.HEIGHT) + " title=" + s.TITLE);
    // Kept so that mainGeometry can answer with the opened size and place when nothing is
    // forwarded.
    geometry_ = {s.WIDTH, s.HEIGHT, s.X, s.Y};
    if (inner) inner->openMain(s, m);
  }
  void setTitle(const std::string& t) override {
    record_.add("window title " + t);
    if (inner) inner->setTitle(t);
  }
  void clear() override {
    record_.add("window clear");
    if (inner) inner->clear();
  }
  kit::WindowGeometry mainGeometry() override { return inner ? inner->mainGeometry() : geometry_; }
  void menuEnable(int id, bool on) override {
    record_.add("menu enable " + std::to_string(id) + (on ? " on" : " off"));
    if (inner) inner->menuEnable(id, on);
  }
  void menuCheck(int id, bool on) override {
    record_.add("menu check " + std::to_string(id) + (on ? " on" : " off"));
    if (inner) inner->menuCheck(id, on);
  }
  int openEditor(int x, int y, int w, int h, const std::string& title, const std::string& file) override {
    record_.add("editor open " + title + " " + file);
    // With no real window every editor gets handle 1.
    return inner ? inner->openEditor(x, y, w, h, title, file) : 1;
  }
  void closeEditor(int h) override {
    record_.add("editor close " + std::to_string(h));
    if (inner) inner->closeEditor(h);
  }
  // With no real window the editor's geometry is a default-built value.
  kit::WindowGeometry editorGeometry(int h) override { return inner ? inner->editorGeometry(h) : kit::WindowGeometry{}; }

 private:
  kit::Record& record_;
  kit::WindowGeometry geometry_;
};

// The scripted events, with one more script line taken wherever the program
// looks for an event: "screenshot PATH" writes the window as shown to PATH
// (recorded as "screenshot PATH" and "ok", "failed" or "no window").
class ScreenshotEvents : public kit::Events {
 public:
  ScreenshotEvents(kit::Script& s, kit::Record& r, kit::Events& inner) : script_(s), record_(r), inner_(inner) {}
  std::function<bool(const std::string&)> grab;
  // Screenshots are taken before the inner wait, so each picture shows the window as it stood
  // before the next scripted event.
  int wait(kit::WIN_MESSAGE& m) override {
    screenshots();
    return inner_.wait(m);
  }
  int peek(kit::WIN_MESSAGE& m) override {
    screenshots();
    return inner_.peek(m);
  }
  void bell() override { inner_.bell(); }

 private:
  void screenshots() {
    // Drains every consecutive "screenshot" line. Any other line is left for the inner events.
    while (script_.nextIs("screenshot")) {
      const kit::ScriptEntry e = script_.take("screenshot", "a screenshot");
      record_.add("screenshot " + e.rest + (grab ? (grab(e.rest) ? " ok" : " failed") : " no window"));
    }
  }
  kit::Script& script_;
  kit::Record& record_;
  kit::Events& inner_;
};

class ProcessOS : public kit::OperatingSystem {
 public:
  explicit ProcessOS(std::vector<std::string> args) : args_(std::move(args)) {}
  // The first entry is not counted. For args {"zv", "a.zvx"} the count is 1 and argument(1) is
  // "a.zvx".
  int argumentCount() override { return args_.empty() ? 0 : static_cast<int>(args_.size()) - 1; }
  std::string argument(int i) override {
    // An index out of range, including a negative one, gives an empty string rather than failing.
    return i >= 0 && i < static_cast<int>(args_.size()) ? args_[static_cast<std::size_t>(i)] : std::string();
  }
  std::optional<std::string> variable(const std::string& name) override {
    const char* v = std::getenv(name.c_str());
    if (v == nullptr) return std::nullopt;
    return std::string(v);
  }
  kit::ClockTime now() override {
    const auto t = std::chrono::system_clock::now();
    const std::time_t tt = std::chrono::system_clock::to_time_t(t);
    std::tm local{};
    localtime_r(&tt, &local);
    kit::ClockTime c;
    c.year = local.tm_year + 1900;
    c.month = local.tm_mon + 1;
    c.day = local.tm_mday;
    // tm_gmtoff is in seconds east of UTC, so 3600 becomes 60 minutes.
    c.zoneMinutes = static_cast<int>(local.tm_gmtoff / 60);
    c.hour = local.tm_hour;
    c.minute = local.tm_min;
    c.second = local.tm_sec;
    // The milliseconds come from the same clock reading as the seconds, taken modulo 1000.
    c.millisecond =
        static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count() % 1000);
    return c;
  }

 private:
  std::vector<std::string> args_;
};

}  // namespace

void RecordDrawing::moveTo(double x, double y) {
  // The position is remembered so that textOut can record where its text starts.
  x_ = x;
  y_ = y;
  if (inner) inner->moveTo(x, y);
}

void RecordDrawing::textOut(const std::string& t) {
  // The coordinates are truncated to integers, so text at 12.9, 40.2 is recorded as "text 12 40
  // ...".
  record_.add("text " + std::to_string(static_cast<int>(x_)) + " " + std::to_string(static_cast<int>(y_)) + " " + t);
  if (inner) inner->textOut(t);
}

struct ScriptRunKit::Groups {
  Groups(kit::Script& s, kit::Record& r, kit::Events& e, std::vector<std::string> args)
      : files(s, r), windows(r), events(s, r, e), drawing(r), os(std::move(args)) {}
  ScriptFileDialogs files;
  RecordWindows windows;
  ScreenshotEvents events;
  RecordDrawing drawing;
  ProcessOS os;
};

ScriptRunKit::ScriptRunKit(const std::string& scriptText, std::vector<std::string> args)
    : scripted_(scriptText), groups_(std::make_unique<Groups>(scripted_.script, scripted_.record, scripted_.events, std::move(args))) {
  kit::Kit& k = scripted_.kit();
  k.files = &groups_->files;
  k.windows = &groups_->windows;
  k.drawing = &groups_->drawing;
  k.os = &groups_->os;
  k.events = &groups_->events;
}

// Only swaps the forwarding targets and the grab function. Calls made before this stay recorded
// but are never forwarded.
void ScriptRunKit::showIn(kit::Windows* windows, kit::Drawing* drawing, std::function<bool(const std::string&)> grab) {
  groups_->windows.inner = windows;
  groups_->drawing.inner = drawing;
  groups_->events.grab = std::move(grab);
}

// Defined here because Groups is only complete in this file, and unique_ptr needs the complete
// type to delete it.
ScriptRunKit::~ScriptRunKit() = default;

void ScriptRunKit::writeRecord(const std::string& path) const {
  // If the file cannot be opened, the stream writes nothing and nothing is reported.
  std::ofstream out(path);
  for (const std::string& l : scripted_.record.lines()) out << l << '\n';
}

}  // namespace zv
