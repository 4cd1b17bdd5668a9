// zelvane: the beam-line design program, in a Qt window. With ZELVANE_SCRIPT
// set, the run takes its events and answers from that script file while the
// window is still shown (a run for tests, also under the offscreen platform);
// ZELVANE_RECORD then names a file that gets every kit call made.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/program.h"
#include "app/program_script_kit.h"
#include "app/zelvane.h"
#include "kit/picture_drawing.h"
#include "kit/qt/qt_kit.h"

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
  void stop() override {}
  bool recording() override { return false; }
};

int scriptedRun(kit::QtKit& qt, kit::Drawing& drawing, const char* scriptPath, std::vector<std::string> args) {
  std::ifstream in(scriptPath);
  if (!in) {
    std::cerr << "zelvane: cannot read the script " << scriptPath << "\n";
    return 2;
  }
  std::ostringstream text;
  text << in.rdbuf();
  zv::ScriptRunKit run(text.str(), std::move(args));
  run.showIn(qt.kit().windows, &drawing, [&qt](const std::string& png) { return qt.grabWindow(png); });
  const char* recordPath = std::getenv("ZELVANE_RECORD");
  int code = 0;
  try {
    zv::Program program(run.kit());
    zv::ZELVANE(program);
  } catch (const kit::ExitRequested& e) {
    code = e.code;
  } catch (const kit::ScriptError& e) {
    std::cerr << "zelvane: " << e.what() << "\n";
    code = 3;
  }
  if (recordPath != nullptr) run.writeRecord(recordPath);
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv, argv + argc);
  kit::QtKit qt(argc, argv);
  // Groups the window kit does not offer yet: drawing into display lists,
  // and a hard copy that says it is not there.
  kit::PictureDrawing pictures;
  NoHardCopy noHardCopy;
  kit::Drawing& drawing = qt.kit().drawing != nullptr ? *qt.kit().drawing : pictures;
  if (const char* script = std::getenv("ZELVANE_SCRIPT"); script != nullptr && *script != '\0')
    return scriptedRun(qt, drawing, script, std::move(args));
  kit::Kit k = qt.kit();
  k.drawing = &drawing;
  if (k.hardcopy == nullptr) k.hardcopy = &noHardCopy;
  zv::Program program(k);
  zv::ZELVANE(program);
}
