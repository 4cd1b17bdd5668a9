// zelvane: the beam-line design program, in a Qt window. With ZELVANE_SCRIPT
// set, the run takes its events and answers from that script file while the
// window is still shown (a run for tests, also under the offscreen platform);
// ZELVANE_RECORD then names a file that gets every kit call made, and
// ZELVANE_OUT_OF_MEMORY_AT=N makes the program's Nth wait for an event fail
// as an allocation that finds no memory does.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <iostream>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "app/program.h"
#include "app/zelvane.h"
#include "kit/picture_drawing.h"
#include "kit/qt/qt_kit.h"
#include "kit/scripted/scripted_kit.h"

namespace {

// Stands in while the window kit offers no hard copy: every start is refused.
class NoHardCopy final : public kit::HardCopy {
 public:
  int info(int item) override { return item == kit::HCI_DRIVER ? kit::HC_SVG : 0; }
  void selectDriver(int) override {}
  void setOption(int, int) override {}
  void colourToPen(int, int) override {}
  void optionsDialog(int&, std::string&) override {}
  std::string start(const std::string&) override { return "Hard copy is not available in this build."; }
  std::vector<kit::PlotFileError> stop() override { return {}; }
  bool recording() override { return false; }
};

// Runs the program to its end. An exception that reaches the top ends the
// run through the program's own ending; the kit's exit and a script's
// error pass on to the caller.
void runToTheEnd(zv::Program& program) {
  try {
    zv::ZELVANE(program);
  } catch (const kit::ExitRequested&) {
    throw;
  } catch (const kit::ScriptError&) {
    throw;
  } catch (const std::bad_alloc&) {
    zv::ENDFAILURE(program, zv::OUT_OF_MEMORY_TEXT);
  } catch (const std::exception& e) {
    zv::ENDFAILURE(program, e.what());
  } catch (...) {
    zv::ENDFAILURE(program, "Zelvane stopped after a fault it cannot name.");
  }
}

// The events of a scripted run, of which the Nth wait throws std::bad_alloc.
class OutOfMemoryAt final : public kit::Events {
 public:
  OutOfMemoryAt(kit::Events& inner, long n) : inner_(inner), left_(n) {}
  int wait(kit::WIN_MESSAGE& m) override {
    if (--left_ == 0) throw std::bad_alloc();
    return inner_.wait(m);
  }
  int peek(kit::WIN_MESSAGE& m) override { return inner_.peek(m); }
  bool takeKey(int code) override { return inner_.takeKey(code); }
  void bell() override { inner_.bell(); }

 private:
  kit::Events& inner_;
  long left_;
};

int scriptedRun(kit::QtKit& qt, kit::Drawing& drawing, const char* scriptPath) {
  std::ifstream in(scriptPath);
  if (!in) {
    std::cerr << "zelvane: cannot read the script " << scriptPath << "\n";
    return 2;
  }
  std::ostringstream text;
  text << in.rdbuf();
  // Events and every answer from the script; the window, the drawing, the
  // command line and the environment are the real ones, and every call made
  // to them is recorded too (of the drawing only the texts).
  kit::ScriptedKit run(text.str());
  run.windows.inner = qt.kit().windows;
  run.dialogs.inner = qt.kit().dialogs;
  run.drawing.inner = &drawing;
  run.drawing.textsOnly = true;
  run.files.fullPaths = true;
  // The options dialog is answered from the script; the plot files are
  // recorded and written by the window kit, and finished at every end.
  run.hardcopy.inner = &qt.hardcopy();
  run.process.beforeExit = [&qt] { qt.hardcopy().stop(); };
  std::error_code ec;
  const std::filesystem::path startDir = std::filesystem::current_path(ec);
  run.events.grab = [&qt, startDir](const std::string& png) { return qt.grabWindow((startDir / png).string()); };
  run.kit().os = qt.kit().os;
  // Named from the folder the run starts in: opening a data file changes it.
  std::string recordPath;
  if (const char* r = std::getenv("ZELVANE_RECORD"); r != nullptr && *r != '\0') recordPath = (startDir / r).string();
  std::optional<OutOfMemoryAt> failing;
  if (const char* n = std::getenv("ZELVANE_OUT_OF_MEMORY_AT"); n != nullptr && std::atol(n) > 0) {
    failing.emplace(run.events, std::atol(n));
    run.kit().events = &*failing;
  }
  int code = 0;
  zv::Program program(run.kit());
  try {
    runToTheEnd(program);
  } catch (const kit::ExitRequested& e) {
    code = e.code;
  } catch (const kit::ScriptError& e) {
    std::cerr << "zelvane: " << e.what() << "\n";
    code = 3;
  }
  if (!recordPath.empty()) {
    std::ofstream out(recordPath);
    for (const std::string& l : run.record.lines()) out << l << '\n';
  }
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  kit::QtKit qt(argc, argv);
  // Groups the window kit does not offer yet: drawing into display lists,
  // and a hard copy that says it is not there.
  kit::PictureDrawing pictures;
  NoHardCopy noHardCopy;
  kit::Drawing& drawing = qt.kit().drawing != nullptr ? *qt.kit().drawing : pictures;
  if (const char* script = std::getenv("ZELVANE_SCRIPT"); script != nullptr && *script != '\0')
    return scriptedRun(qt, drawing, script);
  kit::Kit k = qt.kit();
  k.drawing = &drawing;
  if (k.hardcopy == nullptr) k.hardcopy = &noHardCopy;
  zv::Program program(k);
  runToTheEnd(program);
}
