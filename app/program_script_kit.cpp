#include "app/program_script_kit.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>

namespace zv {

namespace {

class ScriptFileDialogs : public kit::FileDialogs {
 public:
  ScriptFileDialogs(kit::Script& s, kit::Record& r) : script_(s), record_(r) {}
  std::optional<std::string> selectFile(kit::FileDialogMode mode, const std::vector<kit::FileFilter>&,
                                        const std::string& proposed, const std::string& title) override {
    record_.add("file " + std::to_string(static_cast<int>(mode)) + " title=" + title + " proposed=" + proposed);
    const kit::ScriptEntry e = script_.take("file", "a file-dialog answer to \"" + title + "\"");
    if (e.rest == "cancel") return std::nullopt;
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(e.rest, ec);
    return ec ? e.rest : full.string();
  }

 private:
  kit::Script& script_;
  kit::Record& record_;
};

// A main window that exists only in the record, on a screen of 800 x 600.
class RecordWindows : public kit::Windows {
 public:
  explicit RecordWindows(kit::Record& r) : record_(r) {}
  int screenWidth() override { return 800; }
  int screenHeight() override { return 600; }
  void openMain(const kit::WIN_STYLE& s, const kit::MenuBar&) override {
    geometry_ = {s.WIDTH, s.HEIGHT, s.X, s.Y};
    record_.add("window open x=" + std::to_string(s.X) + " y=" + std::to_string(s.Y) + " width=" +
                std::to_string(s.WIDTH) + " height=" + std::to_string(s.HEIGHT) + " title=" + s.TITLE);
  }
  void setTitle(const std::string& t) override { record_.add("window title " + t); }
  void clear() override { record_.add("window clear"); }
  kit::WindowGeometry mainGeometry() override { return geometry_; }
  void menuEnable(int id, bool on) override { record_.add("menu enable " + std::to_string(id) + (on ? " on" : " off")); }
  void menuCheck(int id, bool on) override { record_.add("menu check " + std::to_string(id) + (on ? " on" : " off")); }
  int openEditor(int, int, int, int, const std::string& title, const std::string& file) override {
    record_.add("editor open " + title + " " + file);
    return 1;
  }
  void closeEditor(int h) override { record_.add("editor close " + std::to_string(h)); }
  kit::WindowGeometry editorGeometry(int) override { return {}; }

 private:
  kit::Record& record_;
  kit::WindowGeometry geometry_;
};

class ProcessOS : public kit::OperatingSystem {
 public:
  explicit ProcessOS(std::vector<std::string> args) : args_(std::move(args)) {}
  int argumentCount() override { return args_.empty() ? 0 : static_cast<int>(args_.size()) - 1; }
  std::string argument(int i) override {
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
    c.zoneMinutes = static_cast<int>(local.tm_gmtoff / 60);
    c.hour = local.tm_hour;
    c.minute = local.tm_min;
    c.second = local.tm_sec;
    c.millisecond =
        static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count() % 1000);
    return c;
  }

 private:
  std::vector<std::string> args_;
};

}  // namespace

void RecordDrawing::textOut(const std::string& t) {
  record_.add("text " + std::to_string(static_cast<int>(x_)) + " " + std::to_string(static_cast<int>(y_)) + " " + t);
}

struct ScriptRunKit::Groups {
  Groups(kit::Script& s, kit::Record& r, std::vector<std::string> args)
      : files(s, r), windows(r), drawing(r), os(std::move(args)) {}
  ScriptFileDialogs files;
  RecordWindows windows;
  RecordDrawing drawing;
  ProcessOS os;
};

ScriptRunKit::ScriptRunKit(const std::string& scriptText, std::vector<std::string> args)
    : scripted_(scriptText), groups_(std::make_unique<Groups>(scripted_.script, scripted_.record, std::move(args))) {
  kit::Kit& k = scripted_.kit();
  k.files = &groups_->files;
  k.windows = &groups_->windows;
  k.drawing = &groups_->drawing;
  k.os = &groups_->os;
}

ScriptRunKit::~ScriptRunKit() = default;

void ScriptRunKit::writeRecord(const std::string& path) const {
  std::ofstream out(path);
  for (const std::string& l : scripted_.record.lines()) out << l << '\n';
}

}  // namespace zv
