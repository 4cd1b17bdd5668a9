#include "app/winchecker.h"

#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>
#include <system_error>

#include "app/close_warning.h"
#include "engine/model/plot_units.h"
#include "resources/command_items.h"
#include "resources/menu_ids.h"
#include "resources/string_50002.h"
#include "screens/help.h"
#include "screens/query.h"

namespace zv {

namespace {

void latch(WINCHECK_STATE& w, int code) {
  w.LKEY = code;
  w.KEYPRESS = true;
}

// The open or save dialog on FNAME; true when confirmed with a name.
bool fileDialog(Program& p, kit::FileDialogMode mode, const char* title) {
  const auto chosen = p.kit.files->selectFile(mode, STRING_50002(), p.C.FNAME, title);
  if (!chosen || chosen->empty()) return false;
  p.C.FNAME = *chosen;
  p.WC.FILESELECTED = true;
  return true;
}

void checkItem(Program& p, int id, bool on) { p.kit.windows->menuCheck(id, on); }

// Escape with EscapeKeyActive on: the box when asked for, then the end.
// Returns false when the box was cancelled.
bool escapeKey(Program& p) {
  if (p.C.ESCAPEKEYWARNING &&
      p.kit.boxes->messageBox(kit::BoxButtons::OkCancel, kit::BoxIcon::Exclamation, 2, ESCAPE_BOX_TEXT(p.C),
                              "Escape key pressed.") != 1)
    return false;
  ENDNORMAL(p);
}

void key(Program& p) {
  const kit::WIN_MESSAGE& m = p.WC.MESG;
  latch(p.WC, m.VALUE1);
  p.D.IX = plotUnits(m.GX);
  p.D.IY = plotUnits(m.GY);
  if (m.VALUE1 == 'S' || m.VALUE1 == 's') {
    fileDialog(p, kit::FileDialogMode::Save, SAVE_TITLE);  // S is delivered either way
  } else if (m.VALUE1 == CODE_OPEN) {
    if (!fileDialog(p, kit::FileDialogMode::Open, OPEN_TITLE)) p.WC.KEYPRESS = false;
  }
}

void helpPage(Program& p, int item) {
  checkItem(p, ID_PAGE1 + p.WC.IPAGE, false);
  p.WC.IPAGE = item - ID_PAGE1;
  checkItem(p, item, true);
  HELP(p.PC, p.HELPSTATE, p.WC.IPAGE);
}

void selectDriver(Program& p, int item) {
  checkItem(p, IDBASE + p.WC.IDRIVER, false);
  p.WC.IDRIVER = item - IDBASE;
  checkItem(p, item, true);
  p.kit.hardcopy->selectDriver(p.WC.IDRIVER);
  PLOTFILESETUP(p);
}

void stopRecording(Program& p) {
  p.C.HARDCOPY = false;
  const std::optional<kit::PlotFileError> failed = p.kit.hardcopy->stop();
  checkItem(p, ID_STOP, true);
  checkItem(p, ID_START, false);
  // The start tried the first page's file only: a later one fails here.
  if (failed)
    p.kit.boxes->messageBox(kit::BoxButtons::Ok, kit::BoxIcon::Exclamation, 1,
                            "The plot file could not be written:" + p.C.CRTN + failed->file + p.C.CRTN + failed->reason,
                            "Hard Copy");
}

void startRecording(Program& p) {
  // A start while recording finishes the file of the previous one first.
  if (p.C.HARDCOPY || p.kit.hardcopy->recording()) stopRecording(p);
  std::error_code ec;
  if (!p.WC.HPPSFILE.empty() && std::filesystem::exists(p.WC.HPPSFILE, ec)) PLOTFILEFREE(p.WC);
  // Every number up to 999 taken: starting would write over the last one.
  if (!p.WC.BASENAME.empty() && std::filesystem::exists(p.WC.HPPSFILE, ec)) {
    p.kit.boxes->messageBox(kit::BoxButtons::Ok, kit::BoxIcon::Exclamation, 1, PLOTFILESTAKEN(p), "Hard Copy");
    return;
  }
  // A driver the kit cannot write says so; nothing records then.
  if (const std::string refused = p.kit.hardcopy->start(p.WC.HPPSFILE); !refused.empty()) {
    p.kit.boxes->messageBox(kit::BoxButtons::Ok, kit::BoxIcon::Exclamation, 1, refused, "Hard Copy");
    return;
  }
  p.C.HARDCOPY = true;
  checkItem(p, ID_STOP, false);
  checkItem(p, ID_START, true);
}

// WAIT: the handler waits for the next command, so no command is running.
void menu(Program& p, bool WAIT) {
  const int item = p.WC.MESG.VALUE1;
  if (const int code = commandCodeForItem(item); code != 0) {
    latch(p.WC, code);
    return;
  }
  switch (item) {
    case ID_EXIT: ENDNORMAL(p);
    case ID_OPEN:
      if (fileDialog(p, kit::FileDialogMode::Open, OPEN_TITLE)) latch(p.WC, CODE_OPEN);
      return;
    case ID_EDIT: latch(p.WC, CODE_EDIT); return;
    case ID_SAVE:
      fileDialog(p, kit::FileDialogMode::Save, SAVE_TITLE);
      latch(p.WC, CODE_SAVE);
      return;
    // Entered without waiting, from inside a running command: it only shows.
    case ID_MINHELP: QUERY(p.PC, WAIT); return;
    case ID_OPTIONS: PLOTFILEOPTIONS(p); return;
    case ID_START: startRecording(p); return;
    case ID_STOP: stopRecording(p); return;
    default: break;
  }
  if (item >= ID_PAGE1 && item <= ID_PAGE4) helpPage(p, item);
  else if (item > IDBASE && item <= IDBASE + 12) selectDriver(p, item);
}

// The close request of the editor window while it edits: its place is kept
// for the next editor of this run, the window closed, and 581 latched.
void editorClosed(Program& p) {
  const kit::WindowGeometry g = p.kit.windows->editorGeometry(p.C.IEDITWIN);
  p.C.EDITWINXPOS = g.x;
  p.C.EDITWINYPOS = g.y;
  p.C.EDITWINWIDTH = g.width;
  p.C.EDITWINHEIGHT = g.height;
  p.kit.windows->closeEditor(p.C.IEDITWIN);
  latch(p.WC, CODE_EDIT_CLOSED);
}

// Handles the event in MESG; false when the Escape box was cancelled.
bool handle(Program& p, bool WAIT) {
  const kit::WIN_MESSAGE& m = p.WC.MESG;
  switch (p.WC.MSGTYPE) {
    case kit::EV_KEY:
      if (m.VALUE1 == 27 && p.C.ESCAPEKEYACTIVE) return escapeKey(p);
      key(p);
      return true;
    case kit::EV_MENU: menu(p, WAIT); return true;
    case kit::EV_MOUSEDOWN:
      p.D.IX = plotUnits(m.GX);
      p.D.IY = plotUnits(m.GY);
      return true;
    case kit::EV_EXPOSE:
    case kit::EV_RESIZE:
      if (p.C.IHANDLE != 0) COPYPICTURE(p);
      else p.WC.EXPO = true;
      return true;
    case kit::EV_CLOSEREQUEST:
      if (m.WIN == p.C.IEDITWIN && p.C.EDITTING) editorClosed(p);
      CLOSEWARNING(p, m.WIN);
      return true;
    default: return true;
  }
}

void firstCall(Program& p) {
  p.WC.IDRIVER = p.kit.hardcopy->info(kit::HCI_DRIVER);
  checkItem(p, IDBASE + p.WC.IDRIVER, true);
  p.WC.IUNITS = 0;
  checkItem(p, IUBASE + p.WC.IUNITS, true);
  p.WC.IPAGE = 0;
  checkItem(p, ID_PAGE1, true);
}

}  // namespace

std::string ESCAPE_BOX_TEXT(const ZV_CTRL& c) {
  return "If you really intend to quit, press OK.  Or, press Cancel to continue." + c.CRCR +
         "Use settings in the [Zelvane] section of file ZV.INI to control the" + c.CRTN +
         "behavior of the Escape key.  To prevent ever closing the program" + c.CRTN +
         "with the Escape key, set EscapeKeyActive = No.  To disable this" + c.CRTN +
         "warning, set EscapeKeyWarning = No.";
}

void WINCHECK(Program& p, const WincheckArgs& a) {
  WINCHECK_STATE& w = p.WC;
  if (w.FIRSTTIME) firstCall(p);

  w.MSGTYPE = a.WAIT ? p.kit.events->wait(w.MESG) : p.kit.events->peek(w.MESG);
  const bool handled = w.MSGTYPE == kit::EV_NONE || handle(p, a.WAIT);

  if (w.FIRSTTIME && handled) {
    w.FIRSTTIME = false;
    PLOTFILESETUP(p);
  }

  if (a.REDRAW) {
    *a.REDRAW = w.EXPO;
    w.EXPO = false;
  }
  if (a.KEY) {
    *a.KEY = w.KEYPRESS ? w.LKEY : 0;
    w.KEYPRESS = false;
  }
  if (a.MOUSEX) *a.MOUSEX = p.D.IX;
  if (a.MOUSEY) *a.MOUSEY = p.D.IY;
  if (a.FILE_NAME) *a.FILE_NAME = TAKECHOSENFILE(p);
}

void Winchecker::CLOSEWARNING(int IWINDOW) { zv::CLOSEWARNING(p_, IWINDOW); }

std::string TAKECHOSENFILE(Program& p) {
  if (!p.WC.FILESELECTED) return {};
  std::string name = p.C.FNAME;
  p.C.FNAME.clear();
  p.WC.FILESELECTED = false;
  return name;
}

}  // namespace zv
