#pragma once
// The operating system on the real process: the command line as Qt holds
// it, the environment, the local clock; and the end of the process.
#include <functional>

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
  // program left open is closed for it. `beforeExit` lets the kit finish
  // what it owns (a plot file being recorded).
  explicit QtProcess(std::function<void()> beforeExit = {}) : beforeExit_(std::move(beforeExit)) {}
  [[noreturn]] void exitProgram(int code) override;

 private:
  std::function<void()> beforeExit_;
};

}  // namespace kit
