#pragma once
// What the matching and analysis commands run in on the program's records:
// their lines through the program's screen-text steps, the bell through the
// kit, and every trace's rows to the aperture/profile file while it is open.
#include <string>

#include "app/commands.h"
#include "app/program.h"
#include "engine/fit/fit_hooks.h"

namespace zv {

class ProgramScreen final : public FitScreen {
 public:
  explicit ProgramScreen(Program& p) : p_(p) {}
  void POSITN() override { p_.steps.POSITN(p_); }
  void WRTSS(int IX, int IY, const std::string& line) override {
    p_.C.CBUF = line;
    p_.steps.WRTSS(p_, IX, IY, p_.C.CBUF, 1);
  }
  void bell() override { p_.kit.events->bell(); }
  // After POSITN, as G and T write theirs, so that the log takes it too.
  void underColumn(const std::string& line) override {
    p_.steps.POSITN(p_);
    writeUnderColumn(p_, line);
  }

 private:
  Program& p_;
};

struct ProgramFit {
  explicit ProgramFit(Program& p) : screen(p), f{p.D, p.C, p.APERFILE, screen} {}
  ProgramScreen screen;
  FitContext f;
};

}  // namespace zv
