#pragma once
// The run: the shared records, the kit and the state the main program and
// its event handler keep between commands. One Program per run, made by
// main(), passed by reference.
#include <fstream>
#include <string>

#include "app/program_steps.h"
#include "app/shell_files.h"
#include "app/winchecker_state.h"
#include "text/format_data.h"
#include "text/line_parser_data.h"
#include "engine/fit/match_driver.h"
#include "engine/model/zelvane_data.h"
#include "engine/model/zv_ctrl.h"
#include "kit/kit.h"
#include "kit/windows.h"
#include "plot/plot_context.h"
#include "screens/aperture.h"
#include "screens/help.h"
#include "screens/hold_store.h"
#include "screens/input.h"
#include <memory>

namespace zv {

struct Program {
  explicit Program(kit::Kit& k, ProgramSteps& s = pendingSteps()) : kit(k), steps(s) {}
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  kit::Kit& kit;
  ProgramSteps& steps;
  ZELVANE_DATA D;
  ZV_CTRL C;
  WINCHECK_STATE WC;
  FORMATDATA FD;
  LINEPARSERDATA LP;
  SHELLFILES SF;  // last-run record, folder listing, scratch file
  MATCHDATA MD;   // prematch values (cleared by a data-file read), the solver's generator

  int CODE_INDEX = 2;  // this program's slot in the shared last-run record

  // State of the main program.
  kit::WIN_STYLE WINDOW;
  int NLISTSTATUS = 0;  // status of the last data-file read, 0 = read
  int ICNTR = 0;        // trace counter: 0 fresh graph, +2 per overlay trace
  int ICH = 0;          // code of the last command
  bool OPENEDITTEDFILE = false;

  // What the graph and screen-text routines work on; its event handler is
  // this run's WINCHECK, set at start-up.
  PlotContext PC{D, C, FD, kit};
  std::unique_ptr<EventHandler> HANDLER;

  // What the input command (I, A, D) keeps between its calls.
  INPUT_STATE INPUTSTATE;

  // The aperture/profile file (unit 4), open while IAPER is 1 or 2, and
  // what its command keeps.
  ApertureStream APERFILE;
  APER_STATE APERSTATE;

  // The slot the R-matrix screen showed last.
  PRINRM_STATE RMSCREEN;

  // The help pages, built at their first showing.
  HELP_STATE HELPSTATE;

  // Threads of the range search's grid; 0: the machine's hardware threads.
  int SEARCHWORKERS = 0;
};

// Copies the off-screen picture to the main window and draws into the
// picture again (with no picture yet, drawing goes to the window).
void COPYPICTURE(Program& p);

// The normal end (key E, Escape, File/Exit, the main window's close request),
// after any box. When the editor window holds unsaved text, the editor asks
// first, as its own close does: save, discard, or cancel the end, which
// returns to the caller and the program goes on where it was waiting.
// Otherwise a plot being recorded is finished as Stop finishes it (its box
// naming each page not written), the last-run file is written, the
// aperture/profile file is closed (with its closing box when its table is
// not whole in it) and so is the scratch file, and the process ends with
// code 0.
void ENDNORMAL(Program& p);

// The quits offered while a file is chosen or after a failed read: a plot
// being recorded is finished as Stop finishes it, the aperture/profile file
// (as at ENDNORMAL) and the scratch file are closed, the last-run file is not
// written, and the process ends with code 70.
[[noreturn]] void ENDQUIT(Program& p);

// The end after an exception reached the top of the program (memory ran
// out, or another fault): a box (OK, exclamation icon, title "Zelvane")
// with the text where it can still be shown, the text in the log, a plot
// file being recorded closed, then as ENDQUIT. Nothing here may throw.
inline constexpr const char* OUT_OF_MEMORY_TEXT = "Zelvane ran out of memory and must stop.";
[[noreturn]] void ENDFAILURE(Program& p, const std::string& text);

}  // namespace zv
