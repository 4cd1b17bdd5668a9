// HOLDBM: the listing of B and the exchange dialog of X.
#include "screens/hold_store.h"


#include "engine/model/beam_matrices.h"
#include "engine/step/reference_particle.h"
#include "engine/trace/trace_end.h"
#include "plot/screen_text.h"
#include "resources/dialog_ids.h"
#include "screens/grid_cells.h"
#include "screens/screen_line.h"
#include "text/format_data.h"

namespace zv {

namespace {

constexpr int BEAM_SLOTS = 14;
constexpr std::size_t PBUF_LENGTH = 100;

// "a  b" of two values at six significant digits.
std::string pairText(FORMATDATA& fd, double a, double b) {
  FINDFMATS(fd, {a, b}, 6);
  return trimRight(fd.valtext(1)) + "  " + trimRight(fd.valtext(2));
}

// The x part padded so that the y part starts in column `column` (from 1).
std::string joined(std::string x, std::size_t column, const std::string& y) {
  if (x.size() < column - 1) x.resize(column - 1, ' ');
  return x + y;
}

bool slotInUse(const ZELVANE_DATA& d, int k) {
  for (int i = 1; i <= 4; ++i)
    if (d.HOLD(i, k) != 0.0) return true;
  return false;
}

void listing(PlotContext& p) {
  ZELVANE_DATA& d = p.d;
  FORMATDATA& fd = p.fd;
  POSITN(p);
  struct Line {
    const char* name;
    const Vec1<double, 4>& v;
  };
  const Line lines[] = {{"BEAMI:  x=", d.BEAMI}, {"BEAMF:  x=", d.BEAMF}, {"BEAMCI: x=", d.BEAMCI}, {"BEAMC:  x=", d.BEAMC}};
  std::string x[4], y[4];
  std::size_t L = 0;
  for (std::size_t n = 0; n < 4; ++n) {
    x[n] = lines[n].name + pairText(fd, lines[n].v(1), lines[n].v(2));
    y[n] = "y=" + pairText(fd, lines[n].v(3), lines[n].v(4));
    L = std::max(L, x[n].size());
  }
  for (std::size_t n = 0; n < 4; ++n) writeBlockLine(p, joined(x[n], L + 5, y[n]), PBUF_LENGTH, 0);
  d.LOWR += 12 * d.ICSV;

  int available = 0;
  for (int k = 1; k <= BEAM_SLOTS; ++k) {
    if (!slotInUse(d, k)) {
      ++available;
      continue;
    }
    const std::string slot = "HOLD" + ICHN(fd, k) + ": ";
    if (!trimRight(d.CMTHLD(k)).empty()) writeBlockLine(p, slot + trimRight(d.CMTHLD(k)), CBUF_LENGTH, 1);
    const std::string xs = slot + "x=" + pairText(fd, d.HOLD(1, k), d.HOLD(2, k));
    writeBlockLine(p, joined(xs, xs.size() + 8, "y=" + pairText(fd, d.HOLD(3, k), d.HOLD(4, k))), CBUF_LENGTH, 3);
  }
  if (available == BEAM_SLOTS) writeBlockLine(p, "No beams stored", CBUF_LENGTH, 1);
  else if (available > 0) writeBlockLine(p, ICHN(fd, available) + " HOLD areas available", CBUF_LENGTH, 1);
}

// The exchange dialog's grids: the beams, the centroid and the emittances
// (shown only) and the slots' Twiss values and comments, which the user may
// edit. A refill keeps every slot cell the user edited, except the cells a
// transfer has just written (row `written`, columns 1 to 4).
void fillExchange(PlotContext& p, bool keepEdited, int written = 0) {
  const ZELVANE_DATA& d = p.d;
  kit::Dialogs& dlg = *p.kit.dialogs;
  // The end beam's cells of a plane: "not reached" after a trace that
  // stopped short; "no emittance" where the trace found none (EMITO 0: its
  // block has no positive determinant, and BEAMO keeps no Twiss values of
  // this trace for it).
  const auto putEnd = [&](int grid, int c, int r, int plane, double v) {
    if (d.STOPNEL != 0) dlg.putCellString(grid, c, r, "not reached");
    else if (d.TRACED && d.EMITO(plane) == 0.0) dlg.putCellString(grid, c, r, "no emittance");
    else putFixedCell(dlg, grid, c, r, v, 10, 3);
  };
  const Vec1<double, 4>* beams[] = {&d.BEAMI, &d.BEAMF};
  for (int r = 1; r <= 2; ++r)
    for (int c = 1; c <= 4; ++c) putFixedCell(dlg, IDF_GRID1, c, r, (*beams[r - 1])(c), 10, 3);
  for (int c = 1; c <= 4; ++c) putEnd(IDF_GRID1, c, 3, (c + 1) / 2, d.BEAMO(c));
  for (int c = 1; c <= 4; ++c) putFixedCell(dlg, IDF_GRID2, c, 1, d.BEAMCI(c), 10, 3);
  for (int c = 1; c <= 2; ++c) {
    putFixedCell(dlg, IDF_GRID5, c, 1, d.EMITI(c), 10, 3);
    putEnd(IDF_GRID5, c, 2, c, d.EMITO(c));
  }
  for (int k = 1; k <= BEAM_SLOTS; ++k) {
    for (int c = 1; c <= 4; ++c)
      if (k == written || !keepEdited || !dlg.cellEdited(IDF_GRID3, c, k)) putFixedCell(dlg, IDF_GRID3, c, k, d.HOLD(c, k), 10, 3);
    if (!keepEdited || !dlg.cellEdited(IDF_GRID3, 7, k)) dlg.putCellString(IDF_GRID3, 7, k, d.CMTHLD(k));
  }
}

// Row k of the slot grid as it shows now: the stored values, or what the
// user typed over them.
Vec1<double, 4> shownSlot(kit::Dialogs& dlg, int k) {
  Vec1<double, 4> v{};
  for (int c = 1; c <= 4; ++c) v(c) = dlg.getCellDouble(IDF_GRID3, c, k);
  return v;
}

void setHold(ZELVANE_DATA& d, int k, const Vec1<double, 4>& v) {
  for (int i = 1; i <= 4; ++i) d.HOLD(i, k) = v(i);
}

// A slot where nothing was stored: no Twiss values as the grid shows it,
// no sigma matrix and no energy.
bool slotEmpty(const ZELVANE_DATA& d, const Vec1<double, 4>& shown, int k) {
  for (int i = 1; i <= 4; ++i)
    if (shown(i) != 0.0) return false;
  return d.sigs(k) == Mat5{} && d.WS(k) == 0.0;
}

// The slot's beam becomes the incoming beam. An empty slot changes nothing:
// its zeros would wipe the incoming beam. A plane whose stored block has no
// positive determinant has no emittance: EMITI of that plane becomes 0, as
// the old value would give the slot's beam an emittance it does not have. A
// slot without an energy (Twiss values typed into the grid) leaves the
// energy and the current as they are: at W = 0 the beam has no momentum and
// every magnet would act as a drift.
void slotToBeamI(PlotContext& p, int k) {
  ZELVANE_DATA& d = p.d;
  const Vec1<double, 4> shown = shownSlot(*p.kit.dialogs, k);
  if (slotEmpty(d, shown, k)) {
    writeBlockLine(p, " Hold # " + ICHN(p.fd, k) + " is empty: nothing transferred.", CBUF_LENGTH, 1);
    return;
  }
  d.BEAMI = shown;
  for (int i = 1; i <= 4; ++i) d.BEAMCI(i) = d.BEAMCS(i, k);
  if (d.WS(k) > 0.0) {
    d.XI = d.XXI(k);
    d.W = d.WS(k);
    const Kinematics s = kinematicsOf(d.W, d.ER);
    d.GAM = s.GAM;
    d.BG = s.BG;
    d.BETA = s.BETA;
  } else {
    writeBlockLine(p, " Hold # " + ICHN(p.fd, k) + " has no energy stored: W and I are kept.", CBUF_LENGTH, 1);
  }
  d.SIGI = d.sigs(k);
  // The emittances as a trace takes them from a matrix (0 for a plane
  // without one, and no product out of range); BEAMI stays the slot's own.
  Vec1<double, 4> twiss = d.BEAMI;
  twissOfTrace(d.SIGI, twiss, d.EMITI);
}

// Does the button's copy with slot k; false for a button that copies nothing.
bool transfer(PlotContext& p, int button, int k) {
  ZELVANE_DATA& d = p.d;
  // The beam at the end of a trace that stopped short was not reached:
  // nothing of it goes into a slot.
  if ((button == IDF_OTOH || button == IDF_FTOH) && d.STOPNEL != 0) {
    writeBlockLine(p, lastTraceLine(d), CBUF_LENGTH, 1);
    return false;
  }
  switch (button) {
    case IDF_ITOH:
      setHold(d, k, d.BEAMI);
      for (int i = 1; i <= 4; ++i) d.BEAMCS(i, k) = d.BEAMCI(i);
      d.XXI(k) = d.XI;
      d.WS(k) = d.W;
      d.sigs(k) = STARTINGSIGMA(d);
      return true;
    case IDF_OTOH:
      setHold(d, k, d.BEAMO);
      for (int i = 1; i <= 4; ++i) d.BEAMCS(i, k) = d.BEAMC(i);
      d.XXI(k) = d.XIRUN;  // the current at the trace's end
      d.WS(k) = d.WW;
      d.sigs(k) = d.SIG;
      return true;
    case IDF_FTOH:
      setHold(d, k, d.BEAMF);
      d.WS(k) = d.WW;
      d.sigs(k) = d.SIG;
      return true;
    case IDF_HTOI: slotToBeamI(p, k); return true;
    case IDF_HTOF: d.BEAMF = shownSlot(*p.kit.dialogs, k); return true;
    default: return false;
  }
}

// OK: the slot cells the user edited go into the store.
void takeEdits(PlotContext& p) {
  ZELVANE_DATA& d = p.d;
  kit::Dialogs& dlg = *p.kit.dialogs;
  for (int k = 1; k <= BEAM_SLOTS; ++k) {
    for (int c = 1; c <= 4; ++c)
      if (dlg.cellEdited(IDF_GRID3, c, k)) d.HOLD(c, k) = dlg.getCellDouble(IDF_GRID3, c, k);
    if (dlg.cellEdited(IDF_GRID3, 7, k)) d.CMTHLD(k) = dlg.getCellString(IDF_GRID3, 7, k).substr(0, 64);
  }
}

void exchange(PlotContext& p) {
  kit::Dialogs& dlg = *p.kit.dialogs;
  POSITN(p);
  dlg.select(IDD_DIALOG006);
  fillExchange(p, false);
  dlg.show(-1, -1);
  for (;;) {
    kit::WIN_MESSAGE m;
    // Every other event, close requests of the main window included, is taken
    // and has no effect: a refill now would wipe an edit being made.
    if (p.kit.events->wait(m) != kit::EV_PUSHBUTTON) continue;
    dlg.select(IDD_DIALOG006);
    const int k = dlg.getInteger(IDF_INTEGER1);
    if (m.VALUE1 == IDOK) {
      takeEdits(p);
      dlg.hide();
      return;
    }
    if (m.VALUE1 == IDCANCEL || m.VALUE1 == IDF_CANCEL) {
      dlg.hide();
      return;
    }
    const bool into = m.VALUE1 == IDF_ITOH || m.VALUE1 == IDF_OTOH || m.VALUE1 == IDF_FTOH;
    if (transfer(p, m.VALUE1, k)) fillExchange(p, true, into ? k : 0);
  }
}

}  // namespace

Mat5 STARTINGSIGMA(const ZELVANE_DATA& d) {
  if (d.IBS == 0) return SIGMAOFTWISS(d.BEAMI, d.EMITI, d.DPOP);
  if (d.IBS >= 14 && d.IBS <= 40) return d.sigs(d.IBS);
  return d.SIGI;
}

bool HOLDMATRIXEMPTY(const ZELVANE_DATA& d, int slot) {
  const Mat5& m = d.hrm(slot);
  return m(1, 1) == 0.0 && m(2, 2) == 0.0 && m(3, 3) == 0.0 && m(4, 4) == 0.0;
}

void HOLDBM(PlotContext& p) {
  if (p.d.NTP == 24 || p.d.NTP == 56) exchange(p);
  else listing(p);
}

}  // namespace zv
