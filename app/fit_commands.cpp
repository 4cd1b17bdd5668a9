#include "app/fit_commands.h"

#include "app/aperture_file.h"
#include "engine/fit/match_driver.h"
#include "engine/fit/mismatch.h"
#include "engine/fit/phase_advance.h"

namespace zv {
namespace {

// The matching lines at the program's text cursor, and the kit's bell.
class ProgramScreen final : public FitScreen {
 public:
  explicit ProgramScreen(Program& p) : p_(p) {}
  void POSITN() override { p_.steps.POSITN(p_); }
  void WRTSS(int IX, int IY, const std::string& line) override {
    p_.C.CBUF = line;
    p_.steps.WRTSS(p_, IX, IY, p_.C.CBUF, 1);
  }
  void bell() override { p_.kit.events->bell(); }

 private:
  Program& p_;
};

// The context every command here runs in.
struct ProgramFit {
  explicit ProgramFit(Program& p) : screen(p), aperture(p.APERFILE), f{p.D, p.C, aperture, screen} {}
  ProgramScreen screen;
  ApertureFile aperture;
  FitContext f;
};

}  // namespace

void MATCHCOMMAND(Program& p) {
  ProgramFit run(p);
  MATCHFIND(run.f, p.FD, p.MD);
}

void MISMATCHCOMMAND(Program& p) {
  ProgramFit run(p);
  run.screen.POSITN();
  MMFAC(run.f, p.FD);
}

void PHASECOMMAND(Program& p) {
  ProgramFit run(p);
  PHADV(p.D, run.screen, p.FD, 1);
}

}  // namespace zv
