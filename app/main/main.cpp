// zelvane: the beam-line design program. With ZELVANE_SCRIPT set, the run
// takes its events and answers from that script file (a headless run for
// tests); ZELVANE_RECORD then names a file that gets every kit call made.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/program.h"
#include "app/program_script_kit.h"
#include "app/zelvane.h"

namespace {

int scriptedRun(const char* scriptPath, std::vector<std::string> args) {
  std::ifstream in(scriptPath);
  if (!in) {
    std::cerr << "zelvane: cannot read the script " << scriptPath << "\n";
    return 2;
  }
  std::ostringstream text;
  text << in.rdbuf();
  zv::ScriptRunKit kit(text.str(), std::move(args));
  const char* recordPath = std::getenv("ZELVANE_RECORD");
  int code = 0;
  try {
    zv::Program program(kit.kit());
    zv::ZELVANE(program);
  } catch (const kit::ExitRequested& e) {
    code = e.code;
  } catch (const kit::ScriptError& e) {
    std::cerr << "zelvane: " << e.what() << "\n";
    code = 3;
  }
  if (recordPath != nullptr) kit.writeRecord(recordPath);
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv, argv + argc);
  if (const char* script = std::getenv("ZELVANE_SCRIPT"); script != nullptr && *script != '\0')
    return scriptedRun(script, std::move(args));
  std::cerr << "zelvane: the window kit is not part of this build yet; set ZELVANE_SCRIPT for a scripted run\n";
  return 1;
}
