/*
 * Puts the engine's dialog interfaces onto the program's kit. The L dialog fills a three-row grid,
 * shows it and reads the grid back on OK. The U dialog returns the typed text. Both wait through
 * pushedOk, which hides the dialog before returning.
 */
#include "app/fit_dialogs.h"

#include "plot/plot_int.h"
#include "plot/primitives.h"
#include "resources/dialog_ids.h"

namespace zv {
namespace {

constexpr int ESCAPE = 27;

// Waits for OK (true) or Cancel (false) of the shown dialog and hides it.
// Every other event is taken and ignored, close requests of the main
// window included: these commands end only through their buttons.
bool pushedOk(Program& p) {
  for (;;) {
    kit::WIN_MESSAGE m;
    // Only a push button whose value is IDOK or IDCANCEL ends the wait; any other event loops back
    // to wait again.
    if (p.kit.events->wait(m) != kit::EV_PUSHBUTTON || (m.VALUE1 != IDOK && m.VALUE1 != IDCANCEL)) continue;
    p.kit.dialogs->hide();
    return m.VALUE1 == IDOK;
  }
}

}  // namespace

bool ProgramEmittanceDialog::ask(const std::string& title, const std::string& text, WidthEntries& rows,
                                 const std::string& emittances) {
  kit::Dialogs& dlg = *p_.kit.dialogs;
  dlg.select(IDD_DIALOG03);
  dlg.putString(IDF_LABEL1, text);
  dlg.title(title);
  // The grid always has three rows, so WidthEntries must answer for indexes 1 to 3.
  for (int r = 1; r <= 3; ++r) {
    dlg.putCellInteger(IDF_GRID2, 1, r, rows.LOC(r));
    dlg.putCellDouble(IDF_GRID2, 2, r, rows.XHW(r));
    dlg.putCellDouble(IDF_GRID2, 3, r, rows.YHW(r));
  }
  dlg.putString(IDF_EMITTANCES, emittances);
  dlg.show(-1, -1);
  // On Cancel the rows keep the values they came in with, and false is returned.
  if (!pushedOk(p_)) return false;
  // Only OK copies the edited cells back into the caller's rows.
  for (int r = 1; r <= 3; ++r) {
    rows.LOC(r) = dlg.getCellInteger(IDF_GRID2, 1, r);
    rows.XHW(r) = dlg.getCellDouble(IDF_GRID2, 2, r);
    rows.YHW(r) = dlg.getCellDouble(IDF_GRID2, 3, r);
  }
  return true;
}

void ProgramEmittanceDialog::errorBox(const std::string& message) {
  p_.kit.boxes->messageBox(kit::BoxButtons::Ok, kit::BoxIcon::Exclamation, 1, message, "Error");
}

// The coordinates pass through INTC before POINT takes them.
void ProgramEmittanceDialog::mark(double x, double y) { POINT(p_.PC, INTC(x), INTC(y)); }

void ProgramEmittanceDialog::showPicture() {
  // The copy is skipped while C.IHANDLE is 0.
  if (p_.C.IHANDLE != 0) COPYPICTURE(p_);
}

std::optional<std::string> ProgramRangeDialog::ask(const std::string& title, const std::string& text) {
  kit::Dialogs& dlg = *p_.kit.dialogs;
  p_.kit.drawing->moveTo(p_.D.IX, p_.D.IY);
  dlg.select(IDD_INPUTTEXT);
  dlg.putString(IDF_STRING1, text);
  dlg.title(title);
  dlg.show(-1, -1);
  dlg.setField(IDF_STRING1);
  // Cancel gives nullopt, while OK with an empty field gives an empty string, so callers can tell
  // the two apart.
  if (!pushedOk(p_)) return std::nullopt;
  return dlg.getString(IDF_STRING1);
}

// 27 is the Escape key code; takeKey reports whether that key was pressed.
bool ProgramRangeDialog::escapePressed() { return p_.kit.events->takeKey(ESCAPE); }

}  // namespace zv
