#pragma once
// Ending the process. The kit closes no file: callers close what they must first.

namespace kit {

class Process {
 public:
  virtual ~Process() = default;
  [[noreturn]] virtual void exitProgram(int code) = 0;
};

}  // namespace kit
