#include "engine/fit/emittance_fit.h"

#include <array>
#include <cmath>

#include "engine/fit/linear_solve.h"
#include "engine/trace/cdist.h"
#include "engine/trace/follow.h"

namespace zv {
namespace {

constexpr const char* INPUT_TITLE = "Enter locations and half-width data:";
constexpr const char* INPUT_TEXT =
    "Calculate the X and Y emittances from the beam half widths at three locations.  For each location enter the "
    "element number and the beam half widths (in mm) at the exit plane of the element.  Press Calculate to compute "
    "the emittance.";
constexpr const char* RETRY_TEXT =
    "Calculate the X and Y emittances from the beam half widths at three locations.  You may edit the input fields "
    "and try again, or press Cancel to quit.  For each location enter the element number and the beam half widths "
    "(in mm) at the exit plane of the element.  Press Calculate to compute the emittance.";
constexpr const char* UNREALISTIC_TITLE = "Unrealistic solution!  Check data entries:";
constexpr const char* SINGULAR_TITLE = "Singular system!  Check data entries:";
constexpr const char* RESULT_TITLE = "Calculated emittance from three width measurements:";
constexpr const char* RESULT_TEXT = "The X and Y emittances are in mm-mradians";
constexpr const char* EQUAL_PLACES = "You must enter three different locations for the half widths.";

// The system AXY: four equations (rows) in d12, d22, d34, d44 and the
// right-hand side in column 5, stored by columns as MATIN1 takes it.
using System = std::array<double, 20>;
double& at(System& a, int row, int col) { return a[static_cast<std::size_t>(4 * (col - 1) + row - 1)]; }

// The rows of place i (1 the second place, 2 the third): the changes of the
// squared x and y sizes there made by changes of the four terms, and what
// the measured widths ask of them.
void placeRows(System& a, int i, const Mat5& R, const Mat5& S, double xhw, double yhw) {
  for (int plane = 0; plane < 2; ++plane) {
    const int row = 2 * i - 1 + plane, r = 1 + 2 * plane;
    at(a, row, 1) = 2.0 * R(r, 1) * R(r, 2);
    at(a, row, 2) = R(r, 2) * R(r, 2);
    at(a, row, 3) = 2.0 * R(r, 3) * R(r, 4);
    at(a, row, 4) = R(r, 4) * R(r, 4);
    const double w = plane == 0 ? xhw : yhw;
    at(a, row, 5) = w * w - S(r, r);
  }
}

// Hadamard's bound on |det| of the matrix with its columns scaled to a
// largest entry of 1, times those scales: |det| / bound lies in [0, 1] and
// is of the order of the rounding when the rows are dependent. 0 for a
// column or row of zeros.
double determinantBound(const System& a) {
  std::array<double, 4> scale{};
  double bound = 1.0;
  for (int c = 1; c <= 4; ++c) {
    double m = 0.0;
    for (int r = 1; r <= 4; ++r) m = std::max(m, std::abs(a[static_cast<std::size_t>(4 * (c - 1) + r - 1)]));
    scale[static_cast<std::size_t>(c - 1)] = m;
    bound *= m;
  }
  for (int r = 1; r <= 4; ++r) {
    double n2 = 0.0;
    for (int c = 1; c <= 4; ++c) {
      const double m = scale[static_cast<std::size_t>(c - 1)];
      const double v = m > 0.0 ? a[static_cast<std::size_t>(4 * (c - 1) + r - 1)] / m : 0.0;
      n2 += v * v;
    }
    bound *= std::sqrt(n2);
  }
  return bound;
}

// A determinant this small against its bound is rounding: the equations
// do not fix the four terms.
constexpr double REGULAR = 1e-12;

// Plane k (1 x, 2 y) from its two solved terms; false when its squared
// emittance is not positive.
bool newPlane(ZELVANE_DATA& d, int k, double dCross, double dDivergence) {
  const int i = 2 * k - 1;
  d.SIGI(i, i + 1) += dCross;
  d.SIGI(i + 1, i) = d.SIGI(i, i + 1);
  d.SIGI(i + 1, i + 1) += dDivergence;
  const double EMSQ = d.SIGI(i, i) * d.SIGI(i + 1, i + 1) - d.SIGI(i, i + 1) * d.SIGI(i, i + 1);
  if (!(EMSQ > 0.0)) return false;
  d.EMITI(k) = std::sqrt(EMSQ);
  d.BEAMI(i) = -d.SIGI(i, i + 1) / d.EMITI(k);
  d.BEAMI(i + 1) = d.SIGI(i, i) / d.EMITI(k);
  return true;
}

// Pass m: the traces to the second and third places (the third drawn after
// the first pass), the system from their matrices, its solution into SIGI.
EmittanceOutcome pass(TraceContext& t, int m, TraceResult& last) {
  ZELVANE_DATA& d = t.d;
  System AXY{};
  for (int i = 1; i <= 2; ++i) {
    d.N2 = d.LOC(i + 1);
    d.NEL2 = d.N2;
    last = FOLLOW(t, i == 2 && m > 1 ? 1 : 0);
    if (!last.traced) return EmittanceOutcome::Refused;
    if (!last.whole()) return EmittanceOutcome::Stopped;
    placeRows(AXY, i, d.RM, d.SIG, d.XHW(i + 1), d.YHW(i + 1));
  }
  const double bound = determinantBound(AXY);
  std::array<int, 5> INDEXX{};
  int NERR = 0;
  double DET = 0.0;
  MATIN1(AXY, 4, 4, 1, INDEXX, NERR, DET);
  if (NERR != 0 || !(std::abs(DET) >= REGULAR * bound) || !(bound > 0.0)) return EmittanceOutcome::Singular;
  if (!newPlane(d, 1, at(AXY, 1, 5), at(AXY, 2, 5))) return EmittanceOutcome::Unrealistic;
  if (!newPlane(d, 2, at(AXY, 3, 5), at(AXY, 4, 5))) return EmittanceOutcome::Unrealistic;
  return EmittanceOutcome::Solved;
}

// Field 1044: the two emittances with 5 significant digits.
std::string emittanceText(FORMATDATA& fd, const Vec1<double, 2>& E) {
  FINDFMATS(fd, {E(1), E(2)}, 5);
  const auto trimmed = [](std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  };
  return ("  " + trimmed(fd.valtext(1)) + ",     " + trimmed(fd.valtext(2))).substr(0, 30);
}

// The box text of places that do not increase along the line, or lie beyond it.
std::string orderText(const FORMATDATA& fd, int L) {
  return "The three locations must increase along the line, from 0 up to " + ICHN(fd, L) + ", its last element.";
}

double distAt(const ZELVANE_DATA& d, int n) { return d.DIST.inRange(n) ? d.DIST(n) : 0.0; }

// The line of a trace that was refused or stopped: a plotted trace that
// stopped (FOLLOW sets JPLT of every trace it runs) left the text cursor on
// its panels' labels, so its line goes under the final-values column.
void traceEnd(FitScreen& s, ZELVANE_DATA& d, const TraceResult& r) {
  if (r.traced && d.JPLT == 1) s.underColumn(traceEndLine(d, r));
  else writeLine(s, d, traceEndLine(d, r));
}

}  // namespace

WidthMark widthMark(const ZELVANE_DATA& d, int r) {
  WidthMark m;
  m.x = d.IXL + (distAt(d, d.LOC(r) + 1) - distAt(d, d.NP1)) * d.XCON;
  m.above = d.IYM + d.XHW(r) * d.YCON;
  m.below = d.IYM - d.YHW(r) * d.YCON;
  return m;
}

EmittanceOutcome EMITTANCEFIT(TraceContext& t, TraceResult& last) {
  ZELVANE_DATA& d = t.d;
  const double XIS = d.XI;
  const int MIT = XIS != 0.0 ? 5 : 1;
  d.SIGI(1, 1) = d.XHW(1) * d.XHW(1);
  d.SIGI(3, 3) = d.YHW(1) * d.YHW(1);
  // A beam of no size at the first place has no emittance to fit.
  if (!(d.SIGI(1, 1) > 0.0) || !(d.SIGI(3, 3) > 0.0)) return EmittanceOutcome::Unrealistic;
  d.XI = 0.0;
  // The first pass does not depend on the emittances and divergence terms
  // it starts from; an emittance that is not positive starts as 1 mm mrad,
  // and divergence terms that make no beam with the measured size (as an
  // unrealistic pass leaves them) start as 0, so that the trace can start.
  for (int k = 1; k <= 2; ++k) {
    if (!(d.EMITI(k) > 0.0 && std::isfinite(d.EMITI(k)))) d.EMITI(k) = 1.0;
    const int i = 2 * k - 1;
    if (!(d.SIGI(i + 1, i + 1) >= 0.0 && d.SIGI(i, i) * d.SIGI(i + 1, i + 1) >= d.SIGI(i, i + 1) * d.SIGI(i, i + 1)))
      d.SIGI(i, i + 1) = d.SIGI(i + 1, i) = d.SIGI(i + 1, i + 1) = 0.0;
  }
  d.BEAMI(2) = d.SIGI(1, 1) / d.EMITI(1);
  d.BEAMI(4) = d.SIGI(3, 3) / d.EMITI(2);
  d.N1 = d.LOC(1) + 1;
  for (int m = 1; m <= MIT; ++m) {
    const EmittanceOutcome o = pass(t, m, last);
    d.XI = XIS;
    if (o != EmittanceOutcome::Solved) return o;
  }
  return EmittanceOutcome::Solved;
}

void EMEAS(EmittanceContext& e, FORMATDATA& fd, int& ICNTR) {
  FitContext& f = e.f;
  ZELVANE_DATA& d = f.d;
  const Vec1<double, 4> SBEAMI = d.BEAMI;
  const Vec1<double, 2> SEMITI = d.EMITI;
  const int N1S = d.N1, N2S = d.N2, NEL1S = d.NEL1, NEL2S = d.NEL2;
  f.screen.POSITN();
  if (d.IBS >= 14 && d.IBS <= 40) {
    writeLine(f.screen, d,
              " ERROR: L cannot fit with IBS=" + ICHN(fd, d.IBS) + ": the stored beam replaces SIGI at every trace");
    return;
  }

  TraceContext t{d, f.c, e.plot, f.aperture};
  std::string title = INPUT_TITLE, text = INPUT_TEXT;
  for (;;) {
    WidthEntries rows{d.LOC, d.XHW, d.YHW};
    if (!e.dialog.ask(title, text, rows, emittanceText(fd, d.EMITI))) break;
    d.LOC = rows.LOC;
    d.XHW = rows.XHW;
    d.YHW = rows.YHW;
    const Vec1<int, 3>& LOC = d.LOC;
    if (LOC(1) == LOC(2) || LOC(1) == LOC(3) || LOC(2) == LOC(3)) {
      e.dialog.errorBox(EQUAL_PLACES);
      continue;
    }
    const int L = tracedLineLength(d);  // a trace ends before a code that names no element
    if (LOC(1) < 0 || LOC(1) >= LOC(2) || LOC(2) >= LOC(3) || LOC(3) > L) {
      e.dialog.errorBox(orderText(fd, L));
      continue;
    }

    // The range the fit traces, checked before anything is marked or traced
    // (put back at the end); the fit starts from a beam of its own.
    d.N1 = LOC(1) + 1;
    d.N2 = d.NEL2 = LOC(3);
    if (traceRefused(f, true)) break;
    CDIST(d, f.c);
    for (int r = 1; r <= 3; ++r) {
      const WidthMark m = widthMark(d, r);
      e.dialog.mark(m.x, m.above);
      e.dialog.mark(m.x, m.below);
    }
    e.dialog.showPicture();

    TraceResult last;
    const EmittanceOutcome o = EMITTANCEFIT(t, last);
    // The widths are not at fault: the line or the beam is, and the trace's
    // own line says how.
    if (o == EmittanceOutcome::Refused || o == EmittanceOutcome::Stopped) {
      traceEnd(f.screen, d, last);
      break;
    }
    if (o != EmittanceOutcome::Solved) {
      title = o == EmittanceOutcome::Singular ? SINGULAR_TITLE : UNREALISTIC_TITLE;
      text = RETRY_TEXT;
      continue;
    }

    ICNTR += 2;
    d.N2 = d.LOC(3);
    d.NEL2 = d.N2;
    if (const TraceResult r = FOLLOW(t, 1); !r.whole()) {
      traceEnd(f.screen, d, r);
      break;
    }
    e.dialog.showPicture();
    WidthEntries shown{d.LOC, d.XHW, d.YHW};
    e.dialog.ask(RESULT_TITLE, RESULT_TEXT, shown, emittanceText(fd, d.EMITI));
    break;
  }
  d.BEAMI = SBEAMI;
  d.EMITI = SEMITI;
  d.N1 = N1S;
  d.N2 = N2S;
  d.NEL1 = NEL1S;
  d.NEL2 = NEL2S;
}

}  // namespace zv
