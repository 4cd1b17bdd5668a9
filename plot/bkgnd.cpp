/*
 * Draws the main graph's background and sets the plot scales the trace's drawing reads. With ICNTR
 * 0, BKGND erases, draws the four phase-space panels, then the profile panel and its texts, runs
 * CDIST for the element distances DIST, derives XCON, YCON, PCON, BXCON and BYCON, and draws the
 * element row. Every helper shares the current panel through IXY (its pixel edges) and XY (its
 * value range), so each sets them before a grid or text. The element row reads IYM, which is set
 * from the profile panel.
 */
#include "plot/bkgnd.h"

#include <array>
#include <cmath>

#include "text/fortran_format.h"
#include "engine/model/beam_matrices.h"
#include "engine/step/reference_particle.h"
#include "engine/trace/cdist.h"
#include "plot/plot_int.h"
#include "plot/primitives.h"
#include "plot/screen_text.h"

namespace zv {

const char* ELEMENTLABEL(int NT) {
  static constexpr std::array<const char*, 17> labels{"   ", "   ", " L ", " Q ", "PMQ", "SOL", "DBL",
                                                      "TRP", "   ", " E ", "COL", "RFQ", " I ", "MGR",
                                                      " S ", " R ", "RFQ"};
  // Any NT outside 0..16, negative included, gets the blank label rather than reading past the
  // table.
  return NT >= 0 && NT < static_cast<int>(labels.size()) ? labels[static_cast<std::size_t>(NT)] : "   ";
}

namespace {

using namespace fmt;

// IXY(1..2) are the panel's left and right x, and IXY(3..4) its bottom and top y; DGRID and the
// texts read the panel from here.
void setPanel(ZELVANE_DATA& d, int x0, int x1, int y0, int y1) {
  d.IXY(1) = x0;
  d.IXY(2) = x1;
  d.IXY(3) = y0;
  d.IXY(4) = y1;
}

// The four phase-space panels: initial x, initial y, final x, final y.
void phaseSpacePanels(PlotContext& p) {
  ZELVANE_DATA& d = p.d;
  const Format ranges{F(7, 3), " mm   X  ", F(10, 3), " mrad"};
  for (int col = 0; col < 2; ++col) {
    const double xr = col == 0 ? d.XMI : d.XMF, xpr = col == 0 ? d.XPMI : d.XPMF;
    // Column 0 is the initial beam (XMI, XPMI), centred half a panel in from MRG(1); column 1 is
    // the final beam, half a panel in from MRG(2).
    const int xc = col == 0 ? d.MRG(1) + d.IXW / 2 : d.MRG(2) - d.IXW / 2;
    for (int row = 0; row < 2; ++row) {
      // Rows stack down from the top margin MRG(4): row 0 is centred half a panel below it, and
      // row 1 one panel lower.
      const int yc = d.MRG(4) - d.IYW / 2 - row * d.IYW;
      d.XY(1) = -xr;
      d.XY(2) = xr;
      d.XY(3) = -xpr;
      d.XY(4) = xpr;
      setPanel(d, xc - d.IXW / 2, xc + d.IXW / 2, yc - d.IYW / 2, yc + d.IYW / 2);
      DGRID(p, 2, 2);
      const std::string scales = write(ranges, {xr, xpr});
      WRTSS(p, withinRightEdge(d, d.IXY(1), scales), d.IXY(3) + d.ICSV, scales, 1);
    }
  }
}

void profileTexts(PlotContext& p) {
  ZELVANE_DATA& d = p.d;
  const auto& IXY = d.IXY;
  const std::string np2 = "NP2=" + ICHN(p.fd, d.NP2);
  // Right-aligns the label so that its last cell starts at IXY(2): "NP2=12" has L 6 and starts 5
  // cells left of it.
  const int L = static_cast<int>(trimRight(np2).size());
  WRTSS(p, IXY(2) - d.ICSH * (L - 1), IXY(4) + d.ICSV / 2, np2, 1);
  WRTSS(p, IXY(1), IXY(4) - d.ICSV, write(Format{F(7, 2), " mm (Horiz)"}, {d.YM}), 2);
  const Format beta{F(7, 1), " mm/mrad (BETA", A(), ")"};
  if (d.BETAX != 0.0) WRTSS(p, IXY(1) + 40 * d.ICSH, IXY(4) - d.ICSV, write(beta, {d.BETAX, "X"}), 6);
  WRTSS(p, IXY(1), IXY(3) + d.ICSV, write(Format{F(7, 2), " mm (Vert)"}, {d.YM}), 3);
  if (d.BETAY != 0.0) WRTSS(p, IXY(1) + 40 * d.ICSH, IXY(3) + d.ICSV, write(beta, {d.BETAY, "Y"}), 9);
  WRTSS(p, IXY(1), IXY(4) + d.ICSV / 2, "NP1=" + ICHN(p.fd, d.NP1), 1);
  // The centroid scale is written only for a positive XC: +XC at the top and -XC at the bottom.
  if (d.XC > 0.0) {
    const Format centroid{F(7, 2), d.IDISC == 1 ? " mm (Centroid Scale)" : " mm (Centroid)"};
    WRTSS(p, IXY(1), IXY(4) - 2 * d.ICSV, write(centroid, {d.XC}), 1);
    WRTSS(p, IXY(1), IXY(3) + 2 * d.ICSV, write(centroid, {-d.XC}), 1);
  }
}

// The boxes of element N, from DN to DNP1 mm along the plot.
void elementBoxes(PlotContext& p, int N, double DN, double DNP1) {
  const ZELVANE_DATA& d = p.d;
  // A doublet's two boxes are A(2,N) long at each end. For a triplet with DN 0, DNP1 100, A(2,N)
  // 20 and A(3,N) 5, DS is 25 and the boxes run 0–20, 25–75 and 80–100.
  switch (d.NT(N)) {
    case NT_QUAD: case NT_PMQ: case NT_SOLENOID: case NT_BEND: case NT_COLUMN:
    case NT_RFQ: case NT_MAGRAMP: case NT_WIGGLER: case NT_RFQB:
      CBOX(p, DN, DNP1);
      break;
    case NT_DOUBLET:
      CBOX(p, DN, DN + d.A(2, N));
      CBOX(p, DNP1 - d.A(2, N), DNP1);
      break;
    case NT_TRIPLET: {
      const double DS = d.A(2, N) + d.A(3, N);
      CBOX(p, DN, DN + d.A(2, N));
      CBOX(p, DN + DS, DNP1 - DS);
      CBOX(p, DNP1 - d.A(2, N), DNP1);
      break;
    }
    default:
      break;
  }
}

void elementRow(PlotContext& p) {
  ZELVANE_DATA& d = p.d;
  int IX1 = d.IXY(1);
  const int KY0 = d.IYM + d.ICSV / 2;
  // With more than 21 elements, labels of even-numbered elements go one text row off, so that the
  // labels stand on two rows.
  const bool ALTERNATE = d.NP2 > d.NP1 + 20;
  for (int N = d.NP1; N <= d.NP2; ++N) {
    if (N > d.NE) return;
    // DIST(N + 1) is read below, so the row stops before N + 1 leaves the table.
    if (N < 1 || N + 1 > d.DIST.size()) return;  // a range outside the table draws no row
    const int IX2 = INTC((d.DIST(N + 1) - d.DIST(d.NP1)) * d.XCON, d.IXY(1));
    const int tx[2] = {IX2, IX2}, ty[2] = {d.IYM - 40, d.IYM + 40};
    DVECT(p, 1, tx, ty, 1);
    // The sum is taken in long long so that two large ints cannot overflow. IX1 then carries this
    // right end as the next element's left end.
    const int IXC = static_cast<int>((static_cast<long long>(IX1) + IX2) / 2);
    IX1 = IX2;
    const std::string num = ICHN(p.fd, N);
    const int L = static_cast<int>(num.size());
    WRTSS(p, IXC - (d.ICSH * L) / 2 + d.ICSH / 4, d.IYM - d.ICSV, num, 1);
    const double DN = d.DIST(N) - d.DIST(d.NP1), DNP1 = d.DIST(N + 1) - d.DIST(d.NP1);
    const int KY = (N % 2 == 0 && ALTERNATE) ? KY0 + d.ICSV : KY0;
    if (d.NT(N) == NT_BEND) {
      if (d.A(4, N) != 0.0) WRTSS(p, IXC - (4 * d.ICSH) / 2, KY, "B(v)", 1);
    } else {
      WRTSS(p, IXC - (3 * d.ICSH) / 2, KY, ELEMENTLABEL(d.NT(N)), 1);
    }
    elementBoxes(p, N, DN, DNP1);
  }
}

}  // namespace

void BKGND(PlotContext& p, int ICNTR) {
  ZELVANE_DATA& d = p.d;
  const int IXS = d.IX, IYS = d.IY;
  // The destructor puts IX and IY back on every return, the early ones included.
  struct Restore {
    ZELVANE_DATA& d;
    int x, y;
    ~Restore() {
      d.IX = x;
      d.IY = y;
    }
  } restore{d, IXS, IYS};

  if (ICNTR == 0) {
    ERACE(p);
    d.LOWR = 0;
  }
  if (d.IBS != 0) {
    // A file without a rest energy (ER 0) leaves the particle at rest
    // rather than dividing by zero.
    const Kinematics s = kinematicsOf(d.W, d.ER);
    d.WW = d.W;
    d.BG = s.BG;
    d.GAM = s.GAM;
    d.BETA = s.BETA;
    TWISS(d.SIGI, d.BEAMI, d.EMITI);
  }
  // A refresh-only call draws nothing.
  if (ICNTR != 0) return;

  phaseSpacePanels(p);
  setPanel(d, d.MRG(1), d.MRG(2), d.MRG(3), d.MRG(3) + d.IYP);
  profileTexts(p);
  d.IXL = d.IXY(1);
  // IYM, the profile panel's centre line, places the element ticks and labels.
  d.IYM = (d.IXY(4) + d.IXY(3)) / 2;
  DGRID(p, 1, 2);

  CDIST(d, p.c);
  if (d.NE == 0) return;
  // Clamping NE to NP2 makes DIST(NE + 1) the end of the last plotted element.
  d.NE = std::min(d.NE, d.NP2);
  if (d.NP1 < 1 || d.NP1 > d.NE) return;  // no plotted element: the frame without scales
  d.DIS = d.DIST(d.NE + 1) - d.DIST(d.NP1);
  // A plotted length of zero puts every element at the left end.
  d.XCON = d.DIS != 0.0 ? (d.MRG(2) - d.MRG(1)) / d.DIS : 0.0;
  // YCON maps ±YM onto the panel height IYP: IYP 400 and YM 10 give 20. PCON makes 360 units fill
  // half the panel, and BXCON and BYCON make a beta equal to BETAX or BETAY do the same.
  d.YCON = d.IYP / (2.0 * d.YM);
  d.PCON = d.YCON * d.YM / 360.0;
  d.BXCON = d.BETAX != 0.0 ? d.YCON * d.YM / d.BETAX : 0.0;
  d.BYCON = d.BETAY != 0.0 ? d.YCON * d.YM / d.BETAY : 0.0;
  WRTSS(p, d.IXY(2) - 19 * d.ICSH, d.IXY(3) + d.ICSV, write(Format{"Length=", F(9, 2), "mm"}, {d.DIS}), 1);
  elementRow(p);
}

}  // namespace zv
