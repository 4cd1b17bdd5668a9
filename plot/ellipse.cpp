#include "plot/ellipse.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "text/fortran_format.h"
#include "plot/plot_int.h"
#include "plot/primitives.h"
#include "plot/screen_text.h"

namespace zv {

namespace {
// Clips an offset from the panel centre to the panel's half size, keeping its sign.
int clipTo(int v, int half) { return std::abs(static_cast<long long>(v)) > half ? (v < 0 ? -half : half) : v; }
}  // namespace

void ELLIPSE(PlotContext& p, double A_ELL, double B_ELL, double E_ELL, int K_ELL, int II_ELL, int ICOL) {
  // E_ELL = 0 would make the ellipse's height 0/0: a zero-emittance beam
  // draws nothing, as a negative one does. NaN fails every test.
  if (!(E_ELL > 0.0) || !(B_ELL > 0.0)) return;
  ZELVANE_DATA& d = p.d;
  const auto& IXY = d.IXY;
  const auto& XY = d.XY;
  const double XCON_ELL = (IXY(2) - IXY(1)) / (XY(2) - XY(1));
  const double YCON_ELL = (IXY(4) - IXY(3)) / (XY(4) - XY(3));
  const int IXC = (IXY(1) + IXY(2)) / 2, IYC = (IXY(3) + IXY(4)) / 2;
  const int JDX = (IXY(2) - IXY(1)) / 2, JDY = (IXY(4) - IXY(3)) / 2;

  const double GG = (1.0 + A_ELL * A_ELL) / B_ELL;
  const double DRF = -A_ELL / GG;
  const double XMAX = std::sqrt(E_ELL / GG);
  const double YMAX = E_ELL / XMAX;

  int IDX = std::min(INTC(XMAX * XCON_ELL), JDX), IDY = 0;
  const double PI = p.c.PI != 0.0 ? p.c.PI : 4.0 * std::atan(1.0);
  for (int N = 1; N <= 36; ++N) {
    const double t = N * PI / 36.0;
    const double YVAL = YMAX * std::sin(t);
    const int IDX1 = clipTo(INTC((XMAX * std::cos(t) + DRF * YVAL) * XCON_ELL), JDX);
    const int IDY1 = clipTo(INTC(YCON_ELL * YVAL), JDY);
    if (K_ELL == 0 || N % 2 == 1) {
      const int xs[2] = {IXC + IDX, IXC + IDX1}, ys[2] = {IYC + IDY, IYC + IDY1};
      DVECT(p, 1, xs, ys, ICOL);
      const int mx[2] = {IXC - IDX, IXC - IDX1}, my[2] = {IYC - IDY, IYC - IDY1};
      DVECT(p, 1, mx, my, ICOL);
    }
    IDX = IDX1;
    IDY = IDY1;
  }

  // The centroid mark is deliberately not clipped to the panel.
  if (d.IDISC == 0) return;
  if (II_ELL == 1)
    WRTSS(p, INTC(d.BEAMC(1) * XCON_ELL, IXC - d.ICSH / 2), INTC(d.BEAMC(2) * YCON_ELL, IYC - d.ICSV / 3), "+", 1);
  else if (II_ELL == 2)
    WRTSS(p, INTC(d.BEAMC(3) * XCON_ELL, IXC - d.ICSH / 2), INTC(d.BEAMC(4) * YCON_ELL, IYC - d.ICSV / 2), "*", 1);
}

namespace {

// The A/B label of a plane: the plane's letter, alpha and beta.
const fmt::Format& labelFormat() {
  using namespace fmt;
  static const Format label{A(2), "A=", PE(12, 5), X(3), "B=", PE(12, 5)};
  return label;
}

// The row of panel (J, I), counted from 1 at its top, where a text of this
// graph goes: the row from `from` on that holds the same text already (it is
// drawn again there), else the first free one. The rows stop above the
// panel's scale line; when all are taken, the last is used again.
int rowFor(PlotContext& p, int J, int I, const std::string& text, int from = 1) {
  std::vector<std::string>& rows = p.graph.rows[static_cast<std::size_t>(2 * (J - 1) + I - 1)];
  const auto start = rows.begin() + std::min(static_cast<std::ptrdiff_t>(from - 1), std::ssize(rows));
  const auto same = std::find(start, rows.end(), text);
  if (same != rows.end()) return static_cast<int>(same - rows.begin()) + 1;
  const std::size_t most = static_cast<std::size_t>(std::max(1, p.d.IYW / std::max(1, p.d.ICSV) - 2));
  if (rows.size() < most) rows.push_back(text);
  else rows.back() = text;
  return static_cast<int>(rows.size());
}

// Column J with its ellipses and labels, or, for a beam the trace did not
// reach, the labels saying so. Each label takes its row of the panel; the
// caption stands over the column, or, when an earlier trace of the graph
// put another caption there, in the top panel's rows ahead of the labels.
void column(PlotContext& p, int J, bool reached) {
  ZELVANE_DATA& d = p.d;
  if (d.JPLT != 1) return;
  const int xc = J == 1 ? d.MRG(1) + d.IXW / 2 : d.MRG(2) - d.IXW / 2;
  const double xr = J == 1 ? d.XMI : d.XMF, xpr = J == 1 ? d.XPMI : d.XPMF;
  d.XY(1) = -xr;
  d.XY(2) = xr;
  d.XY(3) = -xpr;
  d.XY(4) = xpr;

  // Backward traces exchange the words, not the numbers.
  const bool forward = d.N1 <= d.N2;
  const char* word = (J == 1) == forward ? "Beam at NEL1=" : "Beam at NEL2=";
  const int nel = J == 1 ? d.NEL1 : d.NEL2;
  const std::string caption = std::string(word) + ICHN(p.fd, nel);
  std::string& over = p.graph.captions[static_cast<std::size_t>(J - 1)];
  int captionY = withinTopEdge(p, d.MRG(4) + d.ICSV / 2 + 10);
  int xFrom = 1;  // the x label's rows: under its caption when that is in them
  if (over.empty() || over == caption) {
    over = caption;
  } else {
    xFrom = rowFor(p, J, 1, caption);
    captionY = d.MRG(4) - xFrom * d.ICSV;  // the top panel's top
    ++xFrom;
  }
  const auto labelY = [&](int I, const std::string& text) {
    return d.IXY(4) - rowFor(p, J, I, text, I == 1 ? xFrom : 1) * d.ICSV;
  };

  static const char* const LHV[2] = {"H ", "V "};
  using namespace fmt;
  const Format& label = labelFormat();
  for (int I = 1; I <= 2; ++I) {
    const int yc = d.MRG(4) - d.IYW / 2 - (I - 1) * d.IYW;
    d.IXY(1) = xc - d.IXW / 2;
    d.IXY(2) = xc + d.IXW / 2;
    d.IXY(3) = yc - d.IYW / 2;
    d.IXY(4) = yc + d.IYW / 2;
    if (!reached) {
      const std::string text = std::string(LHV[I - 1]) + "not reached";
      d.IY = labelY(I, text);
      WRTSS(p, d.IXY(1) + d.ICSH / 2, d.IY, text, I + 1);
      continue;
    }
    ELLIPSE(p, d.BEAMO(2 * I - 1), d.BEAMO(2 * I), d.EMITO(I), 0, I, I + 1);
    // A plane without emittance has no ellipse, and no Twiss values of its own.
    const std::string ab = d.EMITO(I) != 0.0 ? write(label, {LHV[I - 1], d.BEAMO(2 * I - 1), d.BEAMO(2 * I)})
                                             : std::string(LHV[I - 1]) + "no emittance";
    d.IY = labelY(I, ab);
    WRTSS(p, withinRightEdge(d, d.IXY(1) + d.ICSH / 2, ab), d.IY, ab, I + 1);
  }
  WRTSS(p, d.IXY(1) + 6 * d.ICSH, captionY, caption, 1);
}

}  // namespace

int rightLabelsStart(const ZELVANE_DATA& d) {
  const std::string widest = fmt::write(labelFormat(), {"H ", 0.0, 0.0});
  return withinRightEdge(d, d.MRG(2) - d.IXW / 2 - d.IXW / 2 + d.ICSH / 2, widest);
}

void DRWLIP(PlotContext& p, int J) { column(p, J, true); }

void DRWLIPNOTREACHED(PlotContext& p, int J) { column(p, J, false); }

}  // namespace zv
