#include "app/winchecker.h"

#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>
#include <system_error>

#include "app/close_warning.h"
#include "app/recording_stop.h"
#include "engine/model/plot_units.h"
#include "resources/command_items.h"
#include "resources/menu_ids.h"
#include "resources/string_50002.h"
#include "screens/help.h"
#include "screens/query.h"

namespace zv {

namespace {

// A file selection belongs to the code it was made for: when that code is
// replaced or handed over and run without taking the name, the name goes
// too, so a later save can never write into a file chosen for an open.
void dropSelection(Program& p) {
  p.WC.FILESELECTED = false;
  p.WC.FILECODE = 0;
  p.C.FNAME.clear();
}

// A new code replaces the latched one and the selection made for it. The
// editor's close is no command a later one may replace: lost, it would
// leave File/Edit grey and the edited file unread for the rest of the run,
// so it is handed over after the code that came later.
void latch(Program& p, int code) {
  if (p.WC.KEYPRESS && p.WC.LKEY == CODE_EDIT_CLOSED && code != CODE_EDIT_CLOSED) p.WC.EDITCLOSED = true;
  dropSelection(p);
  p.WC.LKEY = code;
  p.WC.KEYPRESS = true;
}

void select(Program& p, const std::string& name, int code) {
  p.C.FNAME = name;
  p.WC.FILESELECTED = true;
  p.WC.FILECODE = code;
}

// The open or save dialog proposing FNAME; the name when confirmed with one.
std::optional<std::string> fileDialog(Program& p, kit::FileDialogMode mode, const char* title) {
  auto chosen = p.kit.files->selectFile(mode, STRING_50002(), p.C.FNAME, title);
  if (!chosen || chosen->empty()) return std::nullopt;
  return chosen;
}

// S latches first, so its dialog proposes no name left over from an
// earlier code, and a Cancel leaves no name for the save to take.
void saveDialog(Program& p, int code) {
  latch(p, code);
  if (const auto chosen = fileDialog(p, kit::FileDialogMode::Save, SAVE_TITLE)) select(p, *chosen, CODE_SAVE);
}

void checkItem(Program& p, int id, bool on) { p.kit.windows->menuCheck(id, on); }

// Escape with EscapeKeyActive on: the box when asked for, then the end.
// Returns false when the box or the editor's question was cancelled.
bool escapeKey(Program& p) {
  if (p.C.ESCAPEKEYWARNING &&
      p.kit.boxes->messageBox(kit::BoxButtons::OkCancel, kit::BoxIcon::Exclamation, 2, ESCAPE_BOX_TEXT(p.C),
                              "Escape key pressed.") != 1)
    return false;
  ENDNORMAL(p);
  return false;
}

void key(Program& p) {
  const kit::WIN_MESSAGE& m = p.WC.MESG;
  p.D.IX = plotUnits(m.GX);
  p.D.IY = plotUnits(m.GY);
  if (m.VALUE1 == 'S' || m.VALUE1 == 's') {
    saveDialog(p, m.VALUE1);  // S is delivered either way
    return;
  }
  latch(p, m.VALUE1);
  if (m.VALUE1 == CODE_OPEN) {
    if (const auto chosen = fileDialog(p, kit::FileDialogMode::Open, OPEN_TITLE)) select(p, *chosen, CODE_OPEN);
    else p.WC.KEYPRESS = false;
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

void startRecording(Program& p) {
  // A start while recording finishes the file of the previous one first.
  finishRecording(p);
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
    latch(p, code);
    return;
  }
  switch (item) {
    case ID_EXIT: ENDNORMAL(p); return;  // returns only when the editor's question was cancelled
    case ID_OPEN:
      // Cancelled: nothing changes, the code latched before and its file included.
      if (const auto chosen = fileDialog(p, kit::FileDialogMode::Open, OPEN_TITLE)) {
        latch(p, CODE_OPEN);
        select(p, *chosen, CODE_OPEN);
      }
      return;
    case ID_EDIT: latch(p, CODE_EDIT); return;
    case ID_SAVE: saveDialog(p, CODE_SAVE); return;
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
  latch(p, CODE_EDIT_CLOSED);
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
  // A wait for a new code: the code a selection was made for has been
  // handed over and its command did not take the name.
  if (a.KEY && !w.KEYPRESS && w.FILESELECTED) dropSelection(p);
  // The save takes its name before this call's event, which may latch a
  // new code with a selection of its own.
  const std::string saveName = a.FILE_NAME ? TAKECHOSENFILE(p, CODE_SAVE) : std::string();

  // A wait for a new code after the one that pushed the editor's close
  // back: the close is handed over at once, without an event.
  const bool closedEditor = a.KEY && !w.KEYPRESS && w.EDITCLOSED;
  if (closedEditor) {
    w.EDITCLOSED = false;
    latch(p, CODE_EDIT_CLOSED);
  }
  w.MSGTYPE = closedEditor ? kit::EV_NONE : a.WAIT ? p.kit.events->wait(w.MESG) : p.kit.events->peek(w.MESG);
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
  if (a.FILE_NAME) *a.FILE_NAME = saveName;
}

void Winchecker::CLOSEWARNING(int IWINDOW) { zv::CLOSEWARNING(p_, IWINDOW); }

std::string TAKECHOSENFILE(Program& p, int code) {
  // Still latched: the selection is for the command that code will run.
  if (!p.WC.FILESELECTED || p.WC.FILECODE != code || p.WC.KEYPRESS) return {};
  std::string name = p.C.FNAME;
  dropSelection(p);
  return name;
}

}  // namespace zv
