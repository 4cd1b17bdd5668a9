#pragma once
// What matching and the phase advance reach above the engine: the lines they
// write at the text cursor, the placing of a block of them, the bell, and
// the place under the final-values column for the line of a drawn trace
// that stopped.
// The application implements FitScreen with its screen-text routines and
// the kit's bell; silent callers (a range search on copies of the model)
// pass NullFitScreen.
//
// Every evaluation of a match is a silent trace: it draws nothing and writes
// only the aperture/profile rows, through the ApertureSink it is given.
#include <string>

#include "engine/model/zelvane_data.h"
#include "engine/model/zv_ctrl.h"
#include "engine/step/trace_hooks.h"
#include "engine/trace/trace_end.h"

namespace zv {

class FitScreen {
 public:
  virtual ~FitScreen() = default;
  // POSITN: places the next block of lines at the text cursor of the
  // program's record (changes IY and LOWR there).
  virtual void POSITN() = 0;
  // WRTSS: one line of text at (IX, IY) in colour index 1.
  virtual void WRTSS(int IX, int IY, const std::string& line) = 0;
  // The bell, rung once per call.
  virtual void bell() = 0;
  // The line of a plotted trace that stopped, where G and T put theirs:
  // under the final-values column, clear of the panels' labels, on which
  // the trace left the text cursor.
  virtual void underColumn(const std::string& line) = 0;
};

class NullFitScreen final : public FitScreen {
 public:
  void POSITN() override {}
  void WRTSS(int, int, const std::string&) override {}
  void bell() override {}
  void underColumn(const std::string&) override {}
};

// What an evaluation and the matching commands work on. Nothing else is
// shared: a copy of the records with its own context can be evaluated on
// another thread.
struct FitContext {
  ZELVANE_DATA& d;
  const ZV_CTRL& c;
  ApertureSink& aperture;
  FitScreen& screen;
};

// A line at the text cursor, which then moves one text line down.
inline void writeLine(FitScreen& s, ZELVANE_DATA& d, const std::string& line) {
  s.WRTSS(d.IX, d.IY, line);
  d.IY -= d.ICSV;
}

// Before a command's first trace: true when no trace of N1 to N2 can run
// with the line and beam as they stand (TRACECHECK), its line written once.
// Nothing else changes. The step bound is left to each trace, since a trial
// point can change the count; so is the beam for a command that starts its
// traces from a beam of its own (`ownBeam`), which TRACECHECK checks last.
inline bool traceRefused(FitContext& f, bool ownBeam = false) {
  const TraceResult r = TRACECHECK(f.d, f.c);
  if (r.traced || r.stop == TraceStop::TooManySteps || (ownBeam && r.stop == TraceStop::NoBeam)) return false;
  writeLine(f.screen, f.d, traceEndLine(f.d, r));
  return true;
}

}  // namespace zv
