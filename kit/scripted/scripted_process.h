#pragma once
// Process exit raised as an exception, so a test can catch the exit code.
#include "kit/process.h"
#include "kit/scripted/script.h"

namespace kit {

struct ExitRequested {
  int code;
};

class ScriptedProcess : public Process {
 public:
  explicit ScriptedProcess(Record& record) : record_(record) {}
  [[noreturn]] void exitProgram(int code) override {
    record_.add("exit " + std::to_string(code));
    throw ExitRequested{code};
  }

 private:
  Record& record_;
};

}  // namespace kit
