#pragma once
// The routines of other parts of the shell and of the graph that the main
// program calls, gathered behind one seam while they are built alongside it:
// the settings and last-run files, the log, opening and reading a data file,
// the scratch file, the graph and the screen text. pendingSteps() gives the
// stand-ins used until each routine lands; a test passes its own.
#include <string>

#include "engine/trace/follow.h"

namespace zv {

struct Program;

class ProgramSteps {
 public:
  virtual ~ProgramSteps() = default;

  // Settings file ZV.INI into ZV_CTRL (fills the number texts first).
  virtual void READZVINI(Program& p) = 0;
  // Last-run record: read once at start-up; written at every normal end.
  virtual void RDZVLASTRUNINFO(Program& p) = 0;
  virtual void WRZVLASTRUNINFO(Program& p) = 0;
  // Remembered geometry of this program's slot (all -1 when none) and its last file.
  struct LastRun {
    int x = -1, y = -1, width = -1, height = -1;
    std::string lastFile;
  };
  virtual LastRun lastRun(Program& p) = 0;
  // Makes the folder of the last file current when it can; gives that folder
  // and the file's bare name when the file exists there (else blanks).
  virtual void ZVLASTDIRECTORY(Program& p, const std::string& lastFile, std::string& LASTDIR, std::string& LASTFILE) = 0;
  // The log's start lines (start line and settings-file line).
  virtual void logStart(Program& p) = 0;
  // Makes FILNAM the current data file and opens the scratch file.
  virtual void OPENNEWFILE(Program& p) = 0;
  // Clears the beam line and reads the current data file; 0 when read.
  virtual int READNEWDATA(Program& p) = 0;
  virtual void closeScratch(Program& p) = 0;
  // File/Edit, and the closing of the editor window (true: read the data file again).
  virtual void EDITWINDOWOPEN(Program& p) = 0;
  virtual bool EDITWINDOWCLOSED(Program& p) = 0;

  // The graph: frame, trace with its plots, final values.
  virtual void BKGND(Program& p, int ICNTR) = 0;
  virtual TraceResult FOLLOW(Program& p, int iplot) = 0;
  virtual void FINGRAF(Program& p, int ICNTR) = 0;
  // Screen text: place a block at the text cursor; write one line there.
  virtual void POSITN(Program& p) = 0;
  virtual void WRTSS(Program& p, int x, int y, const std::string& text, int colour) = 0;
};

// The shell's own routines (settings, last-run file, log, opening, reading
// and editing a data file, the scratch file), the trace, the graph with its
// final values, and the screen text.
ProgramSteps& pendingSteps();

}  // namespace zv
