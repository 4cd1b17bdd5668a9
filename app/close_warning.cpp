/*
 * Answers a close request: only for window 0, it asks in an OK/Cancel box when CloseRequestWarning
 * is on, then hands over to ENDNORMAL.
 */
#include "app/close_warning.h"

namespace zv {

void CLOSEWARNING(Program& p, int IWINDOW) {
  if (IWINDOW != 0) return;
  const ZV_CTRL& c = p.C;
  // The box returns 1 for OK; any other answer, Cancel included, returns to the calling loop
  // without ending the run.
  if (c.CLOSEREQUESTWARNING &&
      p.kit.boxes->messageBox(kit::BoxButtons::OkCancel, kit::BoxIcon::Exclamation, 2,
                              "If you really intend to quit, press OK.  Or, press Cancel to continue." + c.CRCR +
                                  "To disable this warning, set CloseRequestWarning = No in the" + c.CRTN +
                                  "[Zelvane] section of file ZV.INI.  The setting affects the close" + c.CRTN +
                                  "button on the upper right corner and the Alt-F4 command.",
                              "Close Request") != 1)
    return;
  ENDNORMAL(p);
}

}  // namespace zv
