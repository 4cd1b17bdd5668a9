/*
 * Runs the program from start-up to the command loop: ZELVANE calls the start-up, chooses the
 * first data file, reads it, then repeats COMMANDSTEP forever. Start-up installs the Winchecker
 * event handler, reads the settings and the last-run record, and opens the main window at a place
 * checked against the screen. The first file comes from the command argument, else from the last
 * file of the previous run when it lies in the current folder, else from a browse. A failed read
 * leads back to a browse until a read succeeds, and deriveFromFile then fills in the defaults that
 * depend on that file.
 */
#include "app/zelvane.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "app/commands.h"
#include "app/start_arrays.h"
#include "app/winchecker.h"
#include "resources/dialog_templates.h"
#include "resources/menu_30001.h"
#include "resources/menu_ids.h"
#include "resources/string_50002.h"
#include "screens/aperture.h"

namespace zv {

namespace fs = std::filesystem;

namespace {

// The menu entries that need a data file.
constexpr int FILE_ITEMS[] = {ID_SAVE, POPUP_HARDCOPY, POPUP_DRIVER, ID_OPTIONS, POPUP_COMMANDS, ID_MINHELP};

// A blank name is rejected before the filesystem call. An error reads as absent, so only an
// existing regular file counts; a directory does not.
bool fileExists(const std::string& name) {
  std::error_code ec;
  return !name.empty() && fs::is_regular_file(name, ec);
}

// An error gives an empty string instead of throwing; the callers add the "/" themselves.
std::string currentDir() {
  std::error_code ec;
  const fs::path here = fs::current_path(ec);
  return ec ? std::string() : here.string();
}

// A folder name without its trailing separators, so "/a/b/" and "/a/b" compare equal.
std::string withoutTrailingSlash(std::string dir) {
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir;
}

void setMenuForFile(Program& p, bool on) {
  for (int id : FILE_ITEMS) p.kit.windows->menuEnable(id, on);
}

void openMainWindow(Program& p) {
  ZV_CTRL& c = p.C;
  const ProgramSteps::LastRun last = p.steps.lastRun(p);
  c.MAINWINXPOS = last.x;
  c.MAINWINYPOS = last.y;
  c.MAINWINWIDTH = last.width;
  c.MAINWINHEIGHT = last.height;
  c.IWINWID = p.kit.windows->screenWidth();
  c.IWINHGT = p.kit.windows->screenHeight();
  const MainWindowPlace place =
      mainWindowPlace(c.MAINWINXPOS, c.MAINWINYPOS, c.MAINWINWIDTH, c.MAINWINHEIGHT, c.IWINWID, c.IWINHGT);
  // Only the full-screen fallback for narrow screens sets this flag; it switches to the larger
  // text cell.
  if (place.largeTextCell) {
    p.D.ICSV = 60;
    p.D.ICSH = 36;
  }
  p.WINDOW.X = place.x;
  p.WINDOW.Y = place.y;
  p.WINDOW.WIDTH = place.width;
  p.WINDOW.HEIGHT = place.height;
  p.WINDOW.FLAGS = kit::WF_SYSMENU | kit::WF_MINIMISE | kit::WF_MAXIMISE | kit::WF_STATUSBAR;
  p.WINDOW.MENUID = IDR_MENU1;
  c.TITLE = mainTitle(c);
  p.WINDOW.TITLE = c.TITLE;
  p.kit.windows->openMain(p.WINDOW, MENU_30001());
}

// What depends on the file just read.
void deriveFromFile(Program& p) {
  ZELVANE_DATA& d = p.D;
  ZV_CTRL& c = p.C;
  setMenuForFile(p, true);
  p.kit.windows->clear();
  p.kit.windows->setTitle(fileTitle(c));
  p.ICNTR = 0;
  // A comment whose first three columns are blank takes COMMENT when COMMENT is not blank there.
  // substr copes with strings shorter than three, and an empty string counts as blank.
  if (d.COMENT.substr(0, 3).find_first_not_of(' ') == std::string::npos &&
      d.COMMENT.substr(0, 3).find_first_not_of(' ') != std::string::npos)
    d.COMENT = d.COMMENT;
  c.PI = 4.0 * std::atan(1.0);
  c.PIOVER2 = c.PI / 2.0;
  c.PIOVER4 = c.PI / 4.0;
  c.PIOVER180 = c.PI / 180.0;
  c.TWOPI = 2.0 * c.PI;
  SETWAVEL(d, c);
  // A zero here means unset: the initial and final values fall back to XM or XPM, and the first
  // indices fall back to 1.
  if (d.XMI == 0.0) d.XMI = d.XM;
  if (d.XMF == 0.0) d.XMF = d.XM;
  if (d.XPMI == 0.0) d.XPMI = d.XPM;
  if (d.XPMF == 0.0) d.XPMF = d.XPM;
  if (d.NEL1 == 0) d.NEL1 = 1;
  if (d.NP1 == 0) d.NP1 = 1;
  // L is the last element before the first NT_END. For example, NT(4) == NT_END gives L = 3, and a
  // line with no end marker leaves L = NELMAX.
  if (d.NEL2 == 0 || d.NP2 == 0) {
    int L = d.NELMAX;
    for (int n = 1; n <= d.NELMAX; ++n)
      if (d.NT(n) == NT_END) {
        L = n - 1;
        break;
      }
    if (d.NEL2 == 0) d.NEL2 = L;
    if (d.NP2 == 0) d.NP2 = L;
  }
  // The warning shows at most once per session because the flag is cleared after it is shown; a
  // line with no rotation element leaves it set.
  if (c.ROTATEWARNING) {
    bool rotation = false;
    for (int n = 1; n <= d.NELMAX && !rotation; ++n) rotation = d.NT(n) == NT_ROTATE;
    if (rotation) {
      p.kit.boxes->messageBox(
          kit::BoxButtons::Ok, kit::BoxIcon::Exclamation, 1,
          "This file uses element 15 to rotate or translate the beam.  Please note" + c.CRTN +
              "that in some versions of Zelvane the order of the first two parameters is" + c.CRTN +
              "reversed.  In this code, parameter 1 is the rotation angle and parameter" + c.CRTN +
              "2 selects the X or Y plane." + c.CRCR +
              "This warning will appear only once per session. To disable the warning," + c.CRTN +
              "set RotateWarning=Off in the [Zelvane] section of ZV.INI.",
          c.FILNAM);
      c.ROTATEWARNING = false;
    }
  }
  // Adds six rows of the vertical text cell on every call, so the value grows with each file read.
  d.LOWR += 6 * d.ICSV;
}

}  // namespace

std::string mainTitle(const ZV_CTRL& c) {
  std::string v = c.VERSION;
  while (!v.empty() && v.back() == ' ') v.pop_back();
  return "Zelvane " + v + " --- Interactive beam transport";
}

std::string fileTitle(const ZV_CTRL& c) { return c.TITLE + " file " + c.FILNAM; }

MainWindowPlace mainWindowPlace(int rx, int ry, int rw, int rh, int sw, int sh) {
  // A remembered size that does not fit the screen (or makes no window) is
  // no remembered geometry: a last-run file may say anything.
  const bool placeFits = rx >= 0 && rx <= sw && ry >= 0 && ry <= sh;
  // On a 1024 by 768 screen, a remembered 800 by 600 window at 100,50 fits. A width of 0 or 1200
  // fails, and so does any negative position.
  const bool sizeFits = rw >= 1 && rw <= sw && rh >= 1 && rh <= sh;
  if (placeFits && sizeFits) return {rx, ry, rw, rh, false};
  // The result -1, -1, 0, 0 is the struct's default and means no chosen place.
  if (sw <= 800) return {0, 5, sw, sh, true};
  return {-1, -1, 0, 0, false};
}

void ZELVANE_STARTUP(Program& p) {
  ZV_CTRL& c = p.C;
  c.HARDCOPY = false;
  p.CODE_INDEX = 2;
  // HANDLER owns the Winchecker; PC.handler is a plain pointer to it and stays valid while HANDLER
  // holds it.
  p.HANDLER = std::make_unique<Winchecker>(p);
  p.PC.handler = p.HANDLER.get();
  c.CODENAME = "Zelvane";
  c.CAPCODENAME = "ZELVANE";
  p.steps.READZVINI(p);
  startArrays(p.D, c, p.FD, p.kit);
  p.steps.RDZVLASTRUNINFO(p);
  // The log stays in the start directory for the whole run.
  c.STARTDIR = currentDir() + "/";
  c.LOGFILE = c.STARTDIR + "Zelvane.log";
  p.steps.logStart(p);
  openMainWindow(p);
  // The plot space is 4000 by 3100 units, with left-justified characters at half size.
  p.kit.drawing->units(0.0, 0.0, 4000.0, 3100.0);
  p.kit.drawing->charJustify('L');
  p.kit.drawing->charSize(0.5, 0.5);
  for (int id : STARTUP_DIALOGS) p.kit.dialogs->load(DIALOG_TEMPLATE(id));
  // The entries that need a data file stay disabled until deriveFromFile enables them after a
  // successful read.
  setMenuForFile(p, false);
  c.HELPWINXPOS = c.IWINWID / 2;
  c.HELPWINYPOS = 0;
  if (p.D.OS == "LINUX") {
    p.kit.windows->menuEnable(ID_PRINTMAN, false);
    p.kit.windows->menuEnable(ID_WMF, false);
  }
}

void NOTFOUNDBOX(Program& p, const std::string& title) {
  const ZV_CTRL& c = p.C;
  // Any answer other than OK (1) ends the process; OK returns so that the caller can browse.
  if (p.kit.boxes->messageBox(kit::BoxButtons::OkCancel, kit::BoxIcon::Exclamation, 1,
                              "This file does not exist, or is in use by another program." + c.CRCR +
                                  "Press Cancel to quit." + c.CRTN + "Press OK to browse for a file to open.",
                              title) != 1)
    ENDQUIT(p);
}

void BROWSEFORFILE(Program& p) {
  ZV_CTRL& c = p.C;
  // Repeats until FILNAM is set. An empty choice asks again, and a missing file shows the
  // not-found box before asking again.
  while (c.FILNAM.empty()) {
    const auto chosen = p.kit.files->selectFile(kit::FileDialogMode::Open, STRING_50002(), c.FNAME, "Select file");
    // A dismissed dialog gives no value and quits.
    if (!chosen) ENDQUIT(p);
    c.FNAME = *chosen;
    if (c.FNAME.empty()) continue;
    if (fileExists(c.FNAME)) c.FILNAM = c.FNAME;
    else NOTFOUNDBOX(p, c.FNAME);
  }
}

void CHOOSEFIRSTFILE(Program& p) {
  ZV_CTRL& c = p.C;
  c.COM.clear();
  // The shell has already split the command line: the first word is the
  // first argument, further ones are ignored.
  if (p.kit.os->argumentCount() >= 1) c.COM = p.kit.os->argument(1);
  c.FILNAM.clear();
  if (!c.COM.empty()) {
    // For example, a missing "beam" with no extension tries "beam.ZVX" and then "beam.zvx". If
    // neither exists, FILNAM stays "beam" and fails the check below, which shows the not-found
    // box.
    if (fileExists(c.COM)) {
      c.FILNAM = c.COM;
    } else if (fs::path(c.COM).extension().empty()) {
      c.FILNAM = c.COM;
      for (const char* ext : {".ZVX", ".zvx"}) {
        c.COM1 = c.COM + ext;
        if (fileExists(c.COM1)) {
          c.FILNAM = c.COM1;
          break;
        }
      }
    } else {
      c.FILNAM = c.COM;
    }
  }
  c.FNAME.clear();
  // With no file from the command line, the last file is reused only when the current folder
  // matches its folder and the file still exists. ALWAYSBROWSE places it in FNAME instead, as the
  // starting name of the browse dialog.
  if (c.FILNAM.empty()) {
    std::string LASTDIR, LASTFILE;
    p.steps.ZVLASTDIRECTORY(p, p.steps.lastRun(p).lastFile, LASTDIR, LASTFILE);
    if (!LASTFILE.empty()) {
      c.THISDIR = currentDir() + "/";
      if (withoutTrailingSlash(c.THISDIR) == withoutTrailingSlash(LASTDIR) && fileExists(LASTFILE)) {
        if (c.ALWAYSBROWSE) c.FNAME = LASTFILE;
        else c.FILNAM = LASTFILE;
      }
    }
  } else if (!fileExists(c.FILNAM)) {
    NOTFOUNDBOX(p, c.FILNAM);
    c.FILNAM.clear();
  }
  // This does nothing when FILNAM is already set.
  BROWSEFORFILE(p);
  p.steps.OPENNEWFILE(p);
}

void READINGSTEPS(Program& p) {
  ZV_CTRL& c = p.C;
  for (;;) {
    c.IW = 0;
    c.IH = 0;
    p.MD.saved.reset();  // the values before a match belong to the file it changed
    // A nonzero status means the read failed. OK clears the name and browses for another file, and
    // the loop then reads that one.
    p.NLISTSTATUS = p.steps.READNEWDATA(p);
    if (p.NLISTSTATUS == 0) break;
    if (p.kit.boxes->messageBox(kit::BoxButtons::OkCancel, kit::BoxIcon::Exclamation, 1,
                                "An error has occurred reading this file.  Press" + c.CRTN +
                                    "Cancel to quit.  Or, press OK to continue and" + c.CRTN +
                                    "use the program menu to open a file.",
                                c.FILNAM) != 1)
      ENDQUIT(p);
    c.FILNAM.clear();
    BROWSEFORFILE(p);
    p.steps.OPENNEWFILE(p);
  }
  // Reached only after a read returns 0.
  deriveFromFile(p);
  // The rows of the traces to come stand under the name of the line read.
  if (c.IAPER == 1 || c.IAPER == 2) APERHEADERS(p.PC, p.APERFILE);
  READNOTES(p);
}

void COMMANDSTEP(Program& p) {
  COPYPICTURE(p);
  // CURSOR: wait through the event handler until a code comes.
  p.ICH = 0;
  while (p.ICH == 0) WINCHECK(p, {.KEY = &p.ICH, .MOUSEX = &p.D.IX, .MOUSEY = &p.D.IY, .WAIT = true});
  // The code minus 64, so 'A' (65) gives 1.
  p.D.NTP = p.ICH - 64;
  p.C.LOGON = false;
  DISPATCH(p);
}

void ZELVANE(Program& p) {
  ZELVANE_STARTUP(p);
  CHOOSEFIRSTFILE(p);
  READINGSTEPS(p);
  // Never returns; only a step that ends the process leaves this loop.
  for (;;) COMMANDSTEP(p);
}

}  // namespace zv
