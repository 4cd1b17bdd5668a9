// INPUT: the dialogs of commands I, A and D and the reading of the typed
// text. What the text changes is derived in input_after_read.cpp; the moves
// of the element table are in input_elements.cpp.
#include "screens/input.h"

#include <array>
#include <sstream>

#include "datafile/read_zvx_namelist.h"
#include "plot/screen_text.h"
#include "resources/dialog_ids.h"
#include "screens/input_after_read.h"
#include "text/line_source.h"

namespace zv {

namespace {

constexpr int F5 = 305;
constexpr std::size_t TEXT_LIMIT = 64000;  // what field 1001 holds

// Stands in CMV(K) while the typed text is read: longer than any text the
// reader stores there, so a CMV that is still this one was not given.
const std::string CMV_NOT_GIVEN(13, '\x7f');

// Step 1 of every command.
void startCommand(InputContext& x, StartValues& start) {
  ZELVANE_DATA& d = x.p.d;
  INPUT_STATE& s = x.s;
  for (int n = 1; n <= 20; ++n) {
    d.PP(n) = -1;
    d.PE(n) = -1;
  }
  for (int n = 1; n <= 4; ++n) {
    d.MPP(n) = -1;
    d.MPE(n) = -1;
  }
  s.CMVO = d.CMV;
  s.NIJPRN = 0;
  s.PEFLG = false;
  s.MTO = d.MT;
  s.NPRINO = d.NPRIN;
  s.OXM = d.XM;
  s.OXPM = d.XPM;
  s.ON1 = d.N1;
  s.ON2 = d.N2;
  start = {d.FREQ, d.W, d.ER, d.Q, d.BEAMI, d.EMITI};
  POSITN(x.p);
}

// One line at the text cursor, the block growing by it.
void writeLine(PlotContext& p, const std::string& line) {
  WRTSS(p, p.d.IX, p.d.IY, line, 1);
  p.d.IY -= p.d.ICSV;
  p.d.LOWR += p.d.ICSV;
}

// Waits for the shown dialog's OK (or F5 where it counts) or Cancel, then
// hides it. Close requests go to the close warning; other events are taken
// and ignored.
bool answeredOk(InputContext& x, bool f5IsOk) {
  for (;;) {
    kit::WIN_MESSAGE m;
    const int type = x.p.kit.events->wait(m);
    if (type == kit::EV_CLOSEREQUEST) {
      if (x.p.handler != nullptr) x.p.handler->CLOSEWARNING(m.WIN);
      continue;
    }
    const bool ok = (type == kit::EV_PUSHBUTTON && m.VALUE1 == IDOK) || (f5IsOk && type == kit::EV_KEY && m.VALUE1 == F5);
    const bool cancel = type == kit::EV_PUSHBUTTON && m.VALUE1 == IDCANCEL;
    if (!ok && !cancel) continue;
    x.p.kit.dialogs->hide();
    return ok;
  }
}

// Dialog 116: NUM1 and NUM2. False when cancelled, when NUM1 is 0 or less
// (silently) or when NUM2 is below 1 (with a line saying so).
bool elementNumbers(InputContext& x, const char* title, const char* howMany, const char* where) {
  kit::Dialogs& dlg = *x.p.kit.dialogs;
  dlg.select(IDD_ELEMENTNUMBERS);
  dlg.title(title);
  dlg.putString(IDF_ELEMENT1LABEL, howMany);
  dlg.putString(IDF_ELEMENT2LABEL, where);
  dlg.putInteger(IDF_ELEMENT1, 0);
  dlg.putInteger(IDF_ELEMENT2, 0);
  dlg.show(-1, -1);
  dlg.setField(IDF_ELEMENT1);
  if (!answeredOk(x, false)) return false;
  x.s.NUM1 = dlg.getInteger(IDF_ELEMENT1);
  x.s.NUM2 = dlg.getInteger(IDF_ELEMENT2);
  if (x.s.NUM1 <= 0) return false;
  if (x.s.NUM2 < 1) {
    writeLine(x.p, " Element numbers start at 1: nothing changed.");
    return false;
  }
  return true;
}

void deleteCommand(InputContext& x) {
  if (!elementNumbers(x, " Delete elements", "Number of elements to delete:", "Starting with element number:")) return;
  ZELVANE_DATA& d = x.p.d;
  DELETEELEMENTS(d, x.s.NUM1, x.s.NUM2);
  // The profile and ellipse elements stay inside the shorter line; the trace
  // range's end N2 is not clipped.
  x.s.NUMEL = COUNTLINE(d);
  d.NP1 = std::min(d.NP1, x.s.NUMEL);
  d.NP2 = std::min(d.NP2, x.s.NUMEL);
  d.NEL1 = std::min(d.NEL1, x.s.NUMEL);
  d.NEL2 = std::min(d.NEL2, x.s.NUMEL);
}

// Reads the framed text back from the scratch file; the couplings the text
// names are marked in `given`, the others keep their texts.
int readTypedText(InputContext& x, std::array<bool, 4>& given) {
  ZELVANE_DATA& d = x.p.d;
  std::istringstream text(x.scratch.readBack());
  LineSource unit(text);
  const Vec1<std::string, 4> kept = d.CMV;
  for (int k = 1; k <= 4; ++k) d.CMV(k) = CMV_NOT_GIVEN;
  int status = 0;
  READZVXNAMELIST(d, x.p.c, x.lp, x.p.fd, unit, SCRATCHUNIT, status, x.box);
  for (int k = 1; k <= 4; ++k) {
    given[static_cast<std::size_t>(k - 1)] = d.CMV(k) != CMV_NOT_GIVEN;
    if (d.CMV(k) == CMV_NOT_GIVEN) d.CMV(k) = kept(k);
  }
  return status;
}

// The dialog 101 loop of I and A: shown until a text is read and applied,
// or cancelled.
bool textLoop(InputContext& x, const StartValues& start) {
  kit::Dialogs& dlg = *x.p.kit.dialogs;
  INPUT_STATE& s = x.s;
  for (;;) {
    dlg.show(-1, -1);
    dlg.setField(IDF_STRING1);
    if (!answeredOk(x, true)) return false;
    s.BIGBUF = dlg.getString(IDF_STRING1).substr(0, TEXT_LIMIT);
    // The whole file is this text: nothing of an earlier, longer one stays.
    if (!x.scratch.write("&DATA \n" + trimRight(s.BIGBUF) + "\n&\n")) {
      dlg.title("The text cannot be written to the scratch file; nothing was read.");
      continue;
    }
    std::array<bool, 4> given{};
    const int status = readTypedText(x, given);
    const std::string refused = REFUSEVALUES(x.p.d, start);
    if (status == 3 || !refused.empty()) {
      s.BCD = s.BIGBUF;
      dlg.title(status == 3 ? trimRight(x.p.d.ERRORSUMMARY.substr(0, 64)) : refused);
      dlg.putString(IDF_STRING1, s.BCD);
      continue;
    }
    if (!APPLYTYPEDVALUES(x, given)) {
      dlg.putString(IDF_STRING1, s.BCD);  // the empty line's message; the title stays
      continue;
    }
    return true;
  }
}

}  // namespace

bool INPUT(InputContext& x) {
  StartValues start;
  startCommand(x, start);
  const int code = x.p.d.NTP;
  if (code == 4 || code == 36) {
    deleteCommand(x);
    return false;
  }
  kit::Dialogs& dlg = *x.p.kit.dialogs;
  if (code == 1 || code == 33) {
    if (!elementNumbers(x, " Add elements", "Number of elements to add:", "Following element number:")) return false;
    dlg.select(IDD_INPUTTEXT);
    if (!OPENGAP(x.p.d, x.s.NUM1, x.s.NUM2)) {
      dlg.putString(IDF_STRING1, "WARNING: No elements moved. Ready to replace.");
      dlg.title("Enter Input");
    } else {
      x.s.NUMEL = COUNTLINE(x.p.d);
      x.p.d.NP2 = x.s.NUMEL;
      dlg.title("Edit the elements below in namelist format as desired.");
      x.s.BIGBUF = ADDTEXT(x.p.fd, x.s.NUM1, x.s.NUM2, TEXT_LIMIT);
      dlg.putString(IDF_STRING1, x.s.BIGBUF);
    }
  } else {
    dlg.select(IDD_INPUTTEXT);
    dlg.putString(IDF_STRING1, "");
    dlg.putString(IDF_LABEL1, "Enter new values for input parameters. When done, Press OK. ");
    dlg.title("Enter Input");
    x.p.kit.drawing->moveTo(x.p.d.IX, x.p.d.IY);
  }
  return textLoop(x, start);
}

}  // namespace zv
