#include "app/commands.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <system_error>
#include <vector>

#include "app/fit_commands.h"
#include "app/input_command.h"
#include "app/save_file.h"
#include "app/winchecker.h"
#include "engine/step/space_charge_check.h"
#include "engine/trace/trace_end.h"
#include "plot/log_echo.h"
#include "plot/note.h"
#include "plot/projections.h"
#include "plot/screen_text.h"
#include "plot/under_column.h"
#include "screens/aperture.h"
#include "screens/beam_reports.h"
#include "screens/hold_store.h"
#include "screens/listing.h"
#include "screens/ostrel.h"
#include "screens/query.h"
#include "text/format_data.h"
#include "text/fortran_format.h"
#include "app/zelvane.h"

namespace zv {

namespace {

std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// What went wrong with the aperture file and is not told yet, once what the
// command wrote is on disk: a write that failed, a name that no longer
// reaches the file.
std::vector<std::string> apertureTrouble(Program& p) {
  p.APERFILE.flush();
  std::vector<std::string> lines;
  for (std::string line : {p.APERFILE.takeFailureLine(), p.APERFILE.takeGoneLine()})
    if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

// G with ICNTR 0, T with ICNTR raised by 2.
void graphAndTrace(Program& p, int ICNTR) {
  // A trace the engine would refuse draws no frame either and counts no
  // overlay: the graph on the screen stays, with the reason at the text
  // cursor.
  if (const TraceResult check = TRACECHECK(p.D, p.C); !check.traced) {
    p.steps.POSITN(p);
    writeLines(p, {traceEndLine(p.D, check)});
    return;
  }
  p.ICNTR = ICNTR;
  p.steps.BKGND(p, p.ICNTR);
  COPYPICTURE(p);
  const TraceResult r = p.steps.FOLLOW(p, 1);
  const bool aperture = p.C.IAPER == 1 || p.C.IAPER == 2;
  if (!r.whole() || aperture) p.steps.POSITN(p);
  p.steps.FINGRAF(p, p.ICNTR);
  // Under the column, clear of the panels and their labels.
  if (!r.whole()) writeUnderColumn(p, traceEndLine(p.D, r));
  if (aperture) {
    writeUnderColumn(p, minimumRadiusLine(p.D));
    // The trace's rows to the disk now, so that a write that failed (or a
    // file replaced meanwhile) is told there too rather than over the graph
    // at the text cursor.
    for (const std::string& line : apertureTrouble(p)) writeUnderColumn(p, line);
  }
}

// '#': the file chosen in the open dialog becomes current and is read. A
// name that names no file gets the not-found box rather than a failed open.
void openChosenFile(Program& p) {
  ZV_CTRL& c = p.C;
  const std::string chosen = TAKECHOSENFILE(p, CODE_OPEN);
  if (chosen.empty()) return;
  c.FILNAM = chosen;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(c.FILNAM, ec)) {
    NOTFOUNDBOX(p, c.FILNAM);
    c.FILNAM.clear();
    BROWSEFORFILE(p);
  }
  p.steps.OPENNEWFILE(p);
  READINGSTEPS(p);
}

// A code that ends a page of the listing but stands for what the user has
// already done (an open or save confirmed in its dialog, the editor opened
// or closed): it runs at once rather than being lost with the listing.
bool actsAtOnce(int code) {
  return code == CODE_OPEN || code == CODE_SAVE || code == 's' || code == CODE_EDIT || code == CODE_EDIT_CLOSED;
}

void listing(Program& p) {
  int ended = p.D.NTP;
  PRINT(p.PC, ended);
  if (ended == p.D.NTP || !actsAtOnce(ended + 64)) return;  // other keys are taken by the listing
  p.D.NTP = ended;
  DISPATCH(p);
}

// The reports of the latest trace's end values: after a trace that stopped
// short they say so, and show nothing.
bool endValuesReached(Program& p) {
  const std::string line = lastTraceLine(p.D);
  if (line.empty()) return true;
  p.steps.POSITN(p);
  writeLines(p, {line});
  return false;
}

}  // namespace

void writeLines(Program& p, const std::vector<std::string>& lines) {
  for (const std::string& l : lines) {
    // A cursor at the page's top edge: the block starts just low enough that
    // its first line stays on the page, and keeps its pitch.
    p.D.IY = withinTopEdge(p.PC, p.D.IY);
    p.C.CBUF = l;
    p.steps.WRTSS(p, p.D.IX, p.D.IY, p.C.CBUF, 1);
    p.D.IY -= p.D.ICSV;
  }
}

void writeUnderColumn(Program& p, const std::string& line) {
  const UnderColumnPlace place = UNDERCOLUMN(p.PC, line);
  // The log holds the line whole, as it reads, not in its pieces.
  const bool echo = p.C.LOGON;
  p.C.LOGON = false;
  int y = place.y;
  for (const std::string& piece : place.pieces) {
    p.C.CBUF = piece;
    p.steps.WRTSS(p, place.x, y, p.C.CBUF, 1);
    y -= p.D.ICSV;
  }
  p.C.LOGON = echo;
  if (echo) APPENDLOGLINE(p.C.LOGFILE, trimmed(line));
}

namespace {

// The notes that are not empty, as one block at the text cursor.
void writeNotes(Program& p, std::initializer_list<std::string> notes) {
  std::vector<std::string> lines;
  for (const std::string& line : notes)
    if (!line.empty()) lines.push_back(line);
  if (lines.empty()) return;
  p.steps.POSITN(p);
  writeLines(p, lines);
}

}  // namespace

void READNOTES(Program& p) { writeNotes(p, {elementTypeLine(p.D), spaceChargeOffLine(p.D)}); }

void SETWAVEL(ZELVANE_DATA& d, const ZV_CTRL& c) {
  d.WAVEL = (d.FREQ != 0.0 && std::isfinite(d.FREQ)) ? 1000.0 * c.CLIGHT / d.FREQ : 0.0;
}

std::vector<std::string> commentLines(const std::string& COMENT) {
  std::string text = COMENT.substr(0, 60);
  if (text.find_first_not_of(' ') == std::string::npos) return {"File comment is blank."};
  text.resize(60, ' ');
  // Break at the first blank of columns 25 to 33, else after column 30.
  std::size_t B = 30;
  const std::size_t blank = text.find(' ', 24);
  if (blank != std::string::npos && blank <= 32) B = blank + 1;
  std::vector<std::string> out{"File comment:", text.substr(0, B)};
  const std::string second = text.substr(B);
  if (second.find_first_not_of(' ') != std::string::npos) out.push_back(second);
  return out;
}

std::vector<std::string> centroidLines(const ZELVANE_DATA& d) {
  using namespace fmt;
  return {" BEAM OUTPUT", write({" CENTER:x=", rep(2, F(10, 4))}, {d.BEAMC(1), d.BEAMC(2)}),
          write({"        y=", rep(2, F(10, 4))}, {d.BEAMC(3), d.BEAMC(4)})};
}

std::vector<std::string> variableLines(const ZELVANE_DATA& d, FORMATDATA& fd) {
  std::vector<std::string> out;
  for (int i = 1; i <= d.NC && i <= 4; ++i) {
    const int JJ = d.MP(1, i), KK = d.MP(2, i);
    if (JJ == 0 || KK == 0) continue;
    std::string line = "A(" + ICHN(fd, JJ) + "," + ICHN(fd, KK) + ") = ";
    // A parameter or element outside the table has no value to show.
    if (JJ >= 1 && JJ <= 5 && KK >= 1 && KK <= d.NELMAX && KK <= d.A.cols()) {
      FINDFMATS(fd, {d.A(JJ, KK)}, 8);
      line += trimmed(fd.valtext(1));
    }
    else line += "(no such parameter)";
    const int JJC = d.MVC(1, i), KKC = d.MVC(2, i);
    if (JJC >= 1 && JJC <= 5 && KKC >= 1 && KKC <= d.NELMAX) {
      line += d.MVC(3, i) == -1 ? " coupled inversely to A(" : " coupled directly to A(";
      line += ICHN(fd, JJC) + "," + ICHN(fd, KKC) + ")";
    }
    out.push_back(line);
  }
  return out;
}

std::string minimumRadiusLine(const ZELVANE_DATA& d) {
  using namespace fmt;
  if (d.STOPNEL != 0) return write({"  Minimum Beampipe Radius Req'd (Factor=", F(7, 3), ")  R= not reached"}, {d.AFCTOR});
  return write({"  Minimum Beampipe Radius Req'd (Factor=", F(7, 3), ")  R=", F(8, 2), " mm"}, {d.AFCTOR, d.APRMAX});
}

void ENDKEYE(Program& p) {
  const ZV_CTRL& c = p.C;
  if (!c.KEYBOARDEKEYACTIVE) return;
  if (c.KEYBOARDEKEYWARNING &&
      p.kit.boxes->messageBox(kit::BoxButtons::OkCancel, kit::BoxIcon::Exclamation, 2,
                              "If you really intend to quit, press OK.  Or, press Cancel to continue." + c.CRCR +
                                  "Use settings in the [Zelvane] section of file ZV.INI to control the" + c.CRTN +
                                  "behavior of the \"E\" key.  To prevent ever closing the program" + c.CRTN +
                                  "with the \"E\" key, set KeyboardEkeyActive = No.  To disable this" + c.CRTN +
                                  "warning, set KeyboardEkeyWarning = No.",
                              "\"E\" key pressed.") != 1)
    return;
  ENDNORMAL(p);
}

namespace {

// The files the program writes otherwise, which the aperture file may not
// be, each with the line that says why.
std::vector<ApertureRefusal> apertureRefusals(Program& p) {
  FILEINFORMATION listing = p.SF.FI;  // the search along PATH leaves the last listing as it was
  std::vector<ApertureRefusal> refused{
      {p.C.FILPATH, "It is the data file, which S saves the line to."},
      {p.C.LOGFILE, "It is the program's log, which every command writes to."},
      {p.kit.os != nullptr ? LASTRUNTARGET(p.SF.LR, listing, *p.kit.os) : std::string(),
       "It is the last-run file, which the program writes when it ends."}};
  if (p.kit.hardcopy != nullptr && p.kit.hardcopy->recording())
    refused.push_back({p.kit.hardcopy->recordingFile(), "It is the plot file being recorded."});
  return refused;
}

void runCommand(Program& p) {
  int code = p.D.NTP;
  if (code >= 33 && code <= 58) code -= 32;  // lower case acts as its capital
  switch (code) {
    case -26: writeLines(p, commentLines(p.D.COMENT)); return;  // &
    case -22:                                                   // *
      p.steps.POSITN(p);
      writeLines(p, centroidLines(p.D));
      return;
    case -31:  // !
    case 13:   // M
    case 14:   // N
      MATCHCOMMAND(p);
      return;
    case -29: openChosenFile(p); return;  // #
    case 1:  // A: a type code typed for a new element that names none ends the line there
      if (INPUTCOMMAND(p)) writeNotes(p, {elementTypeLine(p.D)});
      SETWAVEL(p.D, p.C);
      return;
    case 4:  // D
      INPUTCOMMAND(p);
      SETWAVEL(p.D, p.C);
      return;
    case 9:  // I
      if (INPUTCOMMAND(p)) {
        SETWAVEL(p.D, p.C);
        READNOTES(p);
        return;
      }
      SETWAVEL(p.D, p.C);
      return;
    case 5: ENDKEYE(p); return;           // E
    case 6:  // F
      if (endValuesReached(p)) PHASECOMMAND(p);
      return;
    case 12: EMITTANCECOMMAND(p); return;    // L
    case 15: MISMATCHCOMMAND(p); return;  // O
    case 17: RFQCOMMAND(p); return;          // Q
    case 21: RANGESEARCHCOMMAND(p); return;  // U
    case 7:                               // G
      graphAndTrace(p, 0);
      return;
    case 10:  // J
      if (endValuesReached(p)) PROJEC(p.PC);
      return;
    case 11: writeLines(p, {PERIODIC_LINE}); return;  // K
    case 19: SAVEFILE(p); return;                     // S, File/Save
    case 20:                                          // T: overlay on the graph
      graphAndTrace(p, p.ICNTR + 2);
      return;
    case 22:  // V
      p.steps.POSITN(p);
      writeLines(p, {"Matching Variables: "});
      p.D.LOWR += p.D.ICSV;
      writeLines(p, variableLines(p.D, p.FD));
      return;
    case 25: NOTE(p.PC, p.D.IX, p.D.IY); return;  // Y
    case 516: p.steps.EDITWINDOWOPEN(p); return;  // File/Edit
    case 517:                                     // the editor window closed
      p.OPENEDITTEDFILE = p.steps.EDITWINDOWCLOSED(p);
      if (p.OPENEDITTEDFILE) READINGSTEPS(p);
      return;
    case 0: {  // @
      ApertureCommand aper{p.PC, p.APERSTATE, p.APERFILE, apertureRefusals(p)};
      APER(aper);
      // Every other write of the program refuses the file from now on, or no more.
      p.SF.HELD = APERTUREHELD(p.APERFILE);
      if (p.kit.windows != nullptr) p.kit.windows->holdFile(p.SF.HELD);
      if (p.kit.hardcopy != nullptr) p.kit.hardcopy->holdFile(p.SF.HELD);
      return;
    }
    case 2:   // B
    case 24:  // X (HOLDBM tells them apart by NTP)
      HOLDBM(p.PC);
      return;
    case 3:  // C
      if (endValuesReached(p)) OSTREL(p.PC, p.SF.HELD);
      return;
    case 16: listing(p); return;                 // P
    case 18:  // R: after a trace that stopped short it shows no RM and refuses to pass it on
      PRINRM(p.PC, p.RMSCREEN);
      return;
    case 23:  // W
      if (endValuesReached(p)) PRINPW(p.PC);
      return;
    case 26:  // Z
      if (endValuesReached(p)) PRINSIG(p.PC);
      return;
    case -1: QUERY(p.PC, true); return;          // ?
    default: return;  // H, digits and other keys do nothing
  }
}

// What a command wrote to the aperture file goes to the disk as it ends; a
// write that failed, or a file replaced by another program, is told once,
// below the command's lines.
void tellApertureFailure(Program& p) {
  const std::vector<std::string> lines = apertureTrouble(p);
  if (lines.empty()) return;
  p.steps.POSITN(p);
  writeLines(p, lines);
}

}  // namespace

void DISPATCH(Program& p) {
  runCommand(p);
  tellApertureFailure(p);
}

}  // namespace zv
