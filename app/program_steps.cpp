/*
 * Routes each step of the main program to the shell and graph routines, handing each one the parts
 * of Program it needs. The class keeps no state of its own: every call works on the records held
 * in the given Program. One static instance is shared, and pendingSteps hands it out.
 */
#include "app/program_steps.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>

#include "app/data_file_open.h"
#include "app/edit_window.h"
#include "app/last_run_file.h"
#include "app/log_file.h"
#include "app/program.h"
#include "app/reader_boxes.h"
#include "plot/bkgnd.h"
#include "plot/final_values.h"
#include "plot/screen_text.h"
#include "plot/trace_drawing.h"
#include "app/settings_file.h"
#include "datafile/read_zvx_namelist.h"
#include "engine/trace/follow.h"
#include "engine/step/trace_hooks.h"

namespace zv {

namespace {

namespace fs = std::filesystem;

class PendingSteps : public ProgramSteps {
 public:
  void READZVINI(Program& p) override { zv::READZVINI(p.C, p.FD, p.SF.FI, *p.kit.os); }
  void RDZVLASTRUNINFO(Program& p) override {
    // The slot is set before the read so that the reader knows which program's entries to take.
    p.SF.LR.CODE_INDEX = p.CODE_INDEX;
    zv::RDZVLASTRUNINFO(p.SF.LR, p.SF.FI, *p.kit.os);
  }
  void WRZVLASTRUNINFO(Program& p) override {
    zv::WRZVLASTRUNINFO(p.SF.LR, p.SF.FI, *p.kit.os, *p.kit.windows, p.C.FILPATH, p.CODE_INDEX, &p.SF.HELD);
  }
  LastRun lastRun(Program& p) override {
    // Program 1 reads slot 1 and every other code reads slot 2. For example, the default
    // CODE_INDEX 2 gives slot 2.
    const auto s = static_cast<std::size_t>(p.CODE_INDEX == 1 ? 1 : 2);
    const ZVLASTRUNDATA& r = p.SF.LR;
    return {r.MAINWINDOWX[s], r.MAINWINDOWY[s], r.MAINWINDOWWIDTH[s], r.MAINWINDOWHEIGHT[s], r.LASTFILEOPENED[s]};
  }
  void ZVLASTDIRECTORY(Program&, const std::string& lastFile, std::string& LASTDIR, std::string& LASTFILE) override {
    zv::ZVLASTDIRECTORY(lastFile, LASTDIR, LASTFILE);
  }
  void logStart(Program& p) override { LOGSTART(p.C, p.kit.os->now()); }
  void OPENNEWFILE(Program& p) override { zv::OPENNEWFILE(p.C, p.SF, p.kit, p.CODE_INDEX); }
  int READNEWDATA(Program& p) override {
    ReaderBoxes boxes(p);
    // Taken before the read: a change made while it reads counts as one made after it.
    p.SF.DATASTAMP = kit::fileStamp(p.C.FILPATH);
    // The reader is given a callback that parses the opened unit's namelist. The status that
    // parsing sets becomes the result of the read.
    const int status = zv::READNEWDATA(p.D, p.C, [&p, &boxes](LineSource& unit) {
      int s = 0;
      READZVXNAMELIST(p.D, p.C, p.LP, p.FD, unit, DATAUNIT, s, boxes);
      return s;
    });
    // A file that was found but cannot be opened counts as a failed read:
    // the read-error box then offers the browse or the quit.
    return status == NOTOPENED ? 3 : status;
  }
  void closeScratch(Program& p) override { p.SF.SCRATCH.close(); }
  void EDITWINDOWOPEN(Program& p) override { zv::EDITWINDOWOPEN(p.C, p.kit); }
  bool EDITWINDOWCLOSED(Program& p) override { return zv::EDITWINDOWCLOSED(p.C, p.SF, p.kit, p.CODE_INDEX); }
  void BKGND(Program& p, int ICNTR) override { zv::BKGND(p.PC, ICNTR); }
  TraceResult FOLLOW(Program& p, int iplot) override {
    // A fresh drawing and context are built for each trace, sharing the program's records. Passing
    // APERFILE lets the trace write its rows while that file is open.
    TraceDrawing plot(p.PC);
    TraceContext t{p.D, p.C, plot, p.APERFILE};
    return zv::FOLLOW(t, iplot);
  }
  void FINGRAF(Program& p, int ICNTR) override { zv::FINGRAF(p.PC, ICNTR); }
  void POSITN(Program& p) override { zv::POSITN(p.PC); }
  void WRTSS(Program& p, int x, int y, const std::string& text, int colour) override {
    zv::WRTSS(p.PC, x, y, text, colour);
  }
};

}  // namespace

ProgramSteps& pendingSteps() {
  static PendingSteps steps;  // stateless
  return steps;
}

}  // namespace zv
