#include "app/program.h"

#include <cstdlib>

namespace zv {

namespace {

void closeOpenFiles(Program& p) {
  // Everything written to the aperture file must reach the disk before exit,
  // which closes nothing itself.
  if (p.APERFILE.is_open()) p.APERFILE.close();
  p.C.IAPER = 0;
  p.steps.closeScratch(p);
}

}  // namespace

void COPYPICTURE(Program& p) {
  p.kit.drawing->selectWindow();
  p.kit.drawing->putPicture(p.C.IHANDLE);
  p.kit.drawing->selectPicture(p.C.IHANDLE);
}

void ENDNORMAL(Program& p) {
  p.steps.WRZVLASTRUNINFO(p);
  closeOpenFiles(p);
  p.kit.process->exitProgram(0);
  std::abort();  // exitProgram does not return
}

void ENDQUIT(Program& p) {
  closeOpenFiles(p);
  p.kit.process->exitProgram(70);
  std::abort();
}

}  // namespace zv
