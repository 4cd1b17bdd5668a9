#pragma once
// The operating system on the real process: the command line as Qt holds
// it, the environment, the local clock; and the end of the process.
#include "kit/os.h"
#include "kit/process.h"

namespace kit {

class QtOperatingSystem : public OperatingSystem {
 public:
  int argumentCount() override;
  std::string argument(int i) override;  // blank outside 0..argumentCount()
  std::optional<std::string> variable(const std::string& name) override;
  ClockTime now() override;
};

class QtProcess : public Process {
 public:
  // Ends at once with the code; output buffers are flushed, no file the
  // program left open is closed for it.
  [[noreturn]] void exitProgram(int code) override;
};

}  // namespace kit
