/*
 * Each command builds a ProgramFit over the program for the length of the call and hands its `f`
 * to one engine routine. L and Q also draw through a TraceDrawing on the program's plot context. L
 * and U add a dialog object, and Q a graph object, bundled with `f` into a context struct. Every
 * object lives only for the one call.
 */
#include "app/fit_commands.h"

#include "app/fit_dialogs.h"
#include "app/program_fit.h"
#include "engine/fit/emittance_fit.h"
#include "engine/fit/match_driver.h"
#include "engine/fit/mismatch.h"
#include "engine/fit/phase_advance.h"
#include "engine/fit/range_search.h"
#include "engine/fit/rfq_match.h"
#include "plot/trace_drawing.h"

namespace zv {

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

void EMITTANCECOMMAND(Program& p) {
  ProgramFit run(p);
  TraceDrawing plot(p.PC);
  ProgramEmittanceDialog dialog(p);
  EmittanceContext e{run.f, plot, dialog};
  EMEAS(e, p.FD, p.ICNTR);
}

void RANGESEARCHCOMMAND(Program& p) {
  ProgramFit run(p);
  ProgramRangeDialog dialog(p);
  // A positive SEARCHWORKERS is used as it stands; 0 or a negative value falls back to
  // hardwareWorkers().
  RangeSearchContext s{run.f, dialog, {.workers = p.SEARCHWORKERS > 0 ? p.SEARCHWORKERS : hardwareWorkers()}};
  MATCHG(s, p.FD);
}

void RFQCOMMAND(Program& p) {
  ProgramFit run(p);
  TraceDrawing plot(p.PC);
  ProgramGraph graph(p);
  RfqContext q{run.f, plot, graph};
  RFQIN(q);
}

}  // namespace zv
