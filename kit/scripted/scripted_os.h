#pragma once
// The operating system of a test: the command line, the environment and the
// clock are set by the test, so a run reads no variable of the real process
// and writes log lines at a known time.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "kit/os.h"
#include "kit/scripted/script.h"

namespace kit {

class ScriptedOS : public OperatingSystem {
 public:
  explicit ScriptedOS(Record& record) : record_(record) {}

  std::vector<std::string> args{"zelvane"};        // args[0] the program's own path
  std::map<std::string, std::string> environment;  // variables that are set
  ClockTime clock{2006, 12, 14, 0, 9, 5, 3, 0};    // what now() answers

  int argumentCount() override { return static_cast<int>(args.size()) - 1; }
  std::string argument(int i) override;
  std::optional<std::string> variable(const std::string& name) override;
  ClockTime now() override { return clock; }

 private:
  Record& record_;
};

}  // namespace kit
