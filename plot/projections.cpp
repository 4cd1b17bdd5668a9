/*
 * Draws the projections picture. PROJEC erases the picture, then for each of the three rows sets
 * the axis ranges XY and a shared scale text, and draws one panel per column: the initial matrix
 * SIGI and the traced matrix SIG. Each panel places itself in IXY through setPanel. It draws its
 * grid, title and scale text, an element number on the bottom row, and the ellipse of its 2 x 2
 * projection as chosen by ROWS.
 */
#include "plot/projections.h"

#include <array>
#include <cmath>
#include <string>

#include "text/fortran_format.h"
#include "plot/ellipse.h"
#include "plot/primitives.h"
#include "plot/screen_text.h"

namespace zv {

namespace {

// One row of panels: the sigma matrix indices that form its 2 x 2 projection, with its texts and
// colours.
struct Row {
  const char* title;
  int p, q;           // the coordinates projected onto
  bool angleRange;    // vertical range RP (else R)
  const char* units;  // of the scale text's second number
  int scaleColour, ellipseColour;
};

// Indexed by J - 1, with the top row first.
constexpr std::array<Row, 3> ROWS{{{"x-y   ", 1, 3, false, " mm  ", 1, 3},
                                   {"x-dp/p", 1, 5, false, " mrad", 2, 5},
                                   {"y-dp/p", 3, 5, true, " mrad", 3, 3}}};

int columnCentre(const ZELVANE_DATA& d, int K) { return K == 1 ? d.MRG(1) + d.IXW / 2 : d.MRG(2) - d.IXW / 2; }

void setPanel(ZELVANE_DATA& d, int K, int J) {
  // Row J sits J - 1 panel heights below the top margin MRG(4), so J = 1 is the top row.
  const int xc = columnCentre(d, K), yc = d.MRG(4) - d.IYW / 2 - (J - 1) * d.IYW;
  d.IXY(1) = xc - d.IXW / 2;
  d.IXY(2) = xc + d.IXW / 2;
  d.IXY(3) = yc - d.IYW / 2;
  d.IXY(4) = yc + d.IYW / 2;
}

// The ellipse of the 2 x 2 projection of S onto (p, q), when it has one.
void projectedEllipse(PlotContext& p, const Mat5& S, const Row& r) {
  // ESQ is the determinant of the projection; the negated test also skips a NaN.
  const double ESQ = S(r.p, r.p) * S(r.q, r.q) - S(r.p, r.q) * S(r.p, r.q);
  if (!(ESQ > 0.0)) return;
  const double E = std::sqrt(ESQ);
  ELLIPSE(p, -S(r.p, r.q) / E, S(r.p, r.p) / E, E, 0, 0, r.ellipseColour);
}

// One panel: grid, title, scale text, the range number under the bottom
// row, the ellipse.
void panel(PlotContext& p, const Mat5& S, int K, int J, const std::string& scale, const char* rangeName, int N) {
  ZELVANE_DATA& d = p.d;
  const Row& r = ROWS[static_cast<std::size_t>(J - 1)];
  setPanel(d, K, J);
  DGRID(p, 2, 2);
  // The title stands two lines above the panel's bottom, and the scale text one line below the
  // title.
  d.IY = d.IXY(3) + 2 * d.ICSV;
  d.IX = d.IXY(1) + d.ICSH;
  WRTSS(p, d.IX, d.IY, r.title, 1);
  WRTSS(p, d.IX, d.IY - d.ICSV, scale, r.scaleColour);
  if (J == 3) {
    p.c.PBUF[0] = fmt::write({rangeName, fmt::I(5)}, {N});
    WRTSS(p, columnCentre(d, K) - 4 * d.ICSH, d.IXY(3) - d.ICSV, p.c.PBUF[0], 1);
  }
  projectedEllipse(p, S, r);
}

}  // namespace

void PROJEC(PlotContext& p) {
  ZELVANE_DATA& d = p.d;
  ERACE(p);
  d.LOWR = 0;
  // A backward trace (N1 > N2) swaps the columns so that the upstream beam stays on the left.
  const bool forward = d.N1 <= d.N2;
  const int K1 = forward ? 1 : 2, K2 = forward ? 2 : 1;
  const double R = forward ? d.XMI : d.XMF, RP = forward ? d.XPMI : d.XPMF;
  for (int J = 1; J <= 3; ++J) {
    const Row& r = ROWS[static_cast<std::size_t>(J - 1)];
    // Only the y-dp/p row takes RP as its vertical range; every row keeps R horizontally.
    const double V = r.angleRange ? RP : R;
    d.XY(1) = -R;
    d.XY(2) = R;
    d.XY(3) = -V;
    d.XY(4) = V;
    // The scale text is written once per row into CBUF and shared by both panels of that row.
    p.c.CBUF = fmt::write({fmt::F(7, 3), " mm X ", fmt::F(7, 3), r.units}, {R, V});
    panel(p, d.SIGI, K1, J, p.c.CBUF, "N1 = ", d.N1);
    panel(p, d.SIG, K2, J, p.c.CBUF, "N2 = ", d.N2);
  }
}

}  // namespace zv
