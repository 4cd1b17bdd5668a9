#pragma once
// Process exit raised as an exception, so a test can catch the exit code.
// `beforeExit`, when set, runs first: the kit finishing what it owns (a plot
// file being recorded), as the real kit's exit does.
#include <functional>

#include "kit/process.h"
#include "kit/scripted/script.h"

namespace kit {

struct ExitRequested {
  int code;
};

class ScriptedProcess : public Process {
 public:
  explicit ScriptedProcess(Record& record) : record_(record) {}
  std::function<void()> beforeExit;
  [[noreturn]] void exitProgram(int code) override {
    if (beforeExit) beforeExit();
    record_.add("exit " + std::to_string(code));
    throw ExitRequested{code};
  }

 private:
  Record& record_;
};

}  // namespace kit
