#include "app/program.h"

#include <cstdlib>

#include "app/recording_stop.h"
#include "plot/log_echo.h"
#include "plot/trace_drawing.h"
#include "screens/aperture.h"

namespace zv {

namespace {

void closeOpenFiles(Program& p) {
  // Everything written to the aperture file must reach the disk before exit,
  // which closes nothing itself.
  if (p.APERFILE.is_open()) p.APERFILE.close();
  p.C.IAPER = 0;
  p.steps.closeScratch(p);
}

// A table that is not whole in its file is told before the program ends.
void closeApertureFile(Program& p) {
  if (p.APERFILE.is_open() && p.kit.boxes != nullptr) APERCLOSE(p.PC, p.APERSTATE, p.APERFILE, false);
}

}  // namespace

void COPYPICTURE(Program& p) { COPYPICTURE(p.PC); }

void ENDNORMAL(Program& p) {
  if (p.C.EDITTING && p.kit.windows != nullptr && !p.kit.windows->editorLetsClose(p.C.IEDITWIN)) return;
  // The plot files are written while the program can still say which page
  // was not (the kit's own finish at the exit tells nobody).
  finishRecording(p);
  p.steps.WRZVLASTRUNINFO(p);
  closeApertureFile(p);
  closeOpenFiles(p);
  p.kit.process->exitProgram(0);
  std::abort();  // exitProgram does not return
}

void ENDQUIT(Program& p) {
  finishRecording(p);
  closeApertureFile(p);
  closeOpenFiles(p);
  p.kit.process->exitProgram(70);
  std::abort();
}

void ENDFAILURE(Program& p, const std::string& text) {
  // Each step on its own: one that fails for want of memory must not keep
  // the others from closing the files.
  try {
    if (p.kit.boxes != nullptr)
      p.kit.boxes->messageBox(kit::BoxButtons::Ok, kit::BoxIcon::Exclamation, 1, text, "Zelvane");
  } catch (...) {
  }
  try {
    APPENDLOGLINE(p.C.LOGFILE, text);
  } catch (...) {
  }
  try {
    if (p.C.HARDCOPY && p.kit.hardcopy != nullptr) p.kit.hardcopy->stop();
  } catch (...) {
  }
  p.C.HARDCOPY = false;
  try {
    closeOpenFiles(p);
  } catch (...) {
  }
  p.kit.process->exitProgram(70);
  std::abort();
}

}  // namespace zv
