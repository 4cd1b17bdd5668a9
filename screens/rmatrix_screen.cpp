// PRINRM: the R-matrix screen, dialog 107.
#include <string>

#include "engine/model/beam_matrices.h"
#include "engine/trace/trace_end.h"
#include "plot/screen_text.h"
#include "resources/dialog_ids.h"
#include "screens/grid_cells.h"
#include "screens/hold_store.h"
#include "screens/screen_line.h"
#include "text/format_data.h"

namespace zv {

namespace {

constexpr const char* TITLE = "View RM matrix and Intial RM matrix = IM";

void fillMatrix(kit::Dialogs& dlg, int grid, const Mat5& M) {
  for (int i = 1; i <= 5; ++i)
    for (int j = 1; j <= 5; ++j) putFixedCell(dlg, grid, j, i, M(i, j), 7, 3);
}

// RM of the latest trace; before any trace since the read there is none
// (RM holds zeros), and after one that stopped short its end, and so its
// transfer matrix, was not reached.
void fillRM(kit::Dialogs& dlg, const ZELVANE_DATA& d) {
  if (d.TRACED && d.STOPNEL == 0) {
    fillMatrix(dlg, IDF_GRID4, d.RM);
    return;
  }
  const char* instead = d.TRACED ? "not reached" : "no trace";
  for (int i = 1; i <= 5; ++i)
    for (int j = 1; j <= 5; ++j) dlg.putCellString(IDF_GRID4, j, i, instead);
}

// Why RM cannot be passed on: no trace yet, or the latest stopped short;
// empty when it can.
std::string noRMLine(const ZELVANE_DATA& d) { return d.TRACED ? lastTraceLine(d) : std::string("Run a trace first"); }

struct Screen {
  PlotContext& p;
  PRINRM_STATE& s;
  kit::Dialogs& dlg;
  int shown = 0;              // the slot grid 1017 and the comment show
  bool userUnchecked = false;  // the user cleared the box since the screen opened
  bool refused = false;        // the title says a slot is empty

  // A slot newly shown: its matrix and its comment.
  void showSlot(int slot) {
    shown = slot;
    fillMatrix(dlg, IDF_GRID5, p.d.hrm(slot));
    dlg.putString(IDF_STRING11, p.d.CMTHLD(slot));
  }
  // The spin's slot; a slot other than the one shown is shown.
  int slot() {
    s.IHOLDNUM = dlg.getInteger(IDF_INTEGER1);
    if (s.IHOLDNUM != shown) showSlot(s.IHOLDNUM);
    return s.IHOLDNUM;
  }
  void storeComment(int k) { p.d.CMTHLD(k) = dlg.getString(IDF_STRING11).substr(0, 64); }
  // True, with the line saying why, before any trace or when the latest
  // trace stopped short: there is no RM (nor a beam at its end) to pass on.
  bool unreached() {
    const std::string line = noRMLine(p.d);
    if (line.empty()) return false;
    writeBlockLine(p, line, CBUF_LENGTH, 1);
    return true;
  }

  // True, with the title saying so, when slot k holds no matrix.
  bool emptySlot(int k) {
    if (!HOLDMATRIXEMPTY(p.d, k)) return false;
    dlg.title("Hold matrix # " + ICHN(p.fd, k) + " is empty: IBS stays " + ICHN(p.fd, p.d.IBS) + ".");
    refused = true;
    return true;
  }

  // IBS for the box: the slot when it is checked (false, IBS unchanged and
  // the title saying so, for a slot that holds no matrix); 0 when the user
  // cleared it; unchanged when it stayed clear.
  bool setIBS(int k) {
    ZELVANE_DATA& d = p.d;
    if (!dlg.getCheckBox(IDF_CHECK1)) {
      if (userUnchecked) d.IBS = 0;
      return true;
    }
    if (emptySlot(k)) return false;
    d.IBS = k;
    return true;
  }

  // True when the button ends the screen.
  bool button(int id) {
    ZELVANE_DATA& d = p.d;
    const bool wasRefused = refused;
    refused = false;
    const int k = slot();
    switch (id) {
      case IDF_NEXT:
        storeComment(k);
        dlg.putString(IDF_STRING11, d.CMTHLD(k));
        break;
      case IDRESET: SETIDM(d.RRRI); break;
      case IDTRAN1:
        if (!unreached()) d.RRRI = d.RM;
        break;
      case IDTRAN2:
        if (unreached()) break;
        d.hrm(k) = d.RM;
        d.sigs(k) = d.SIG;
        d.XXI(k) = d.XIRUN;  // the current at the trace's end
        d.WS(k) = d.WW;
        break;
      case IDTRAN3:
        // An empty slot's zeros as RRRI would make every later RM zero,
        // whether or not the slot also becomes the starting beam.
        if (!emptySlot(k) && setIBS(k)) d.RRRI = d.hrm(k);
        break;
      case ID_OK:
        if (!setIBS(k)) break;
        storeComment(k);
        return true;
      case IDCANCEL:
        // The close box closes whatever the slot holds.
        storeComment(k);
        if (!dlg.getCheckBox(IDF_CHECK1) || !HOLDMATRIXEMPTY(d, k)) setIBS(k);
        return true;
      default: break;
    }
    if (wasRefused && !refused) dlg.title(TITLE);
    // The matrices again; the comment as the user left it.
    fillMatrix(dlg, IDF_GRID3, d.RRRI);
    fillRM(dlg, d);
    fillMatrix(dlg, IDF_GRID5, d.hrm(k));
    return false;
  }
};

}  // namespace

void PRINRM(PlotContext& p, PRINRM_STATE& s) {
  ZELVANE_DATA& d = p.d;
  kit::Dialogs& dlg = *p.kit.dialogs;
  // Before any trace, or after one that stopped short, the transfers of RM
  // are refused with a line, which goes where a text block starts.
  if (!noRMLine(d).empty()) POSITN(p);
  dlg.select(IDD_DIALOG005);
  dlg.title(TITLE);
  // A starting slot opens the screen on itself with the box checked; else the
  // screen opens on the slot it showed last, the box clear.
  const bool fromSlot = d.IBS >= 15 && d.IBS <= 40;
  if (fromSlot) s.IHOLDNUM = d.IBS;
  dlg.putInteger(IDF_INTEGER1, s.IHOLDNUM);
  dlg.putCheckBox(IDF_CHECK1, fromSlot);
  Screen screen{p, s, dlg};
  fillMatrix(dlg, IDF_GRID3, d.RRRI);
  fillRM(dlg, d);
  screen.slot();
  dlg.show(-1, -1);
  for (;;) {
    kit::WIN_MESSAGE m;
    const int type = p.kit.events->wait(m);
    dlg.select(IDD_DIALOG005);
    if (type == kit::EV_FIELDCHANGED && m.VALUE1 == IDF_INTEGER1) {
      screen.slot();
    } else if (type == kit::EV_FIELDCHANGED && m.VALUE1 == IDF_CHECK1) {
      screen.userUnchecked = !dlg.getCheckBox(IDF_CHECK1);
    } else if (type == kit::EV_PUSHBUTTON && screen.button(m.VALUE1)) {
      dlg.hide();
      return;
    }
  }
}

}  // namespace zv
