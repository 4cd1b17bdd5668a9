#include "engine/fit/rfq_match.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/trace/follow.h"
#include "text/fortran_format.h"

namespace zv {
namespace {

// The plane's factor as F6.3, or "  n.a." when it has none.
std::string factorText(const std::optional<double>& m) { return m ? fmt::fixed(*m, 6, 3) : std::string("  n.a."); }

}  // namespace

std::optional<double> RFQMISMATCH(double alpha, double beta, const double (&a)[2], const double (&b)[2]) {
  const auto positive = [](double v) { return v > 0.0 && std::isfinite(v); };
  if (!positive(beta) || !positive(b[0]) || !positive(b[1]) || !std::isfinite(alpha)) return std::nullopt;
  const double gamma = (alpha * alpha + 1.0) / beta;
  double F = 0.0;
  for (int i = 0; i < 2; ++i) {
    const double g = (a[i] * a[i] + 1.0) / b[i];
    double D = (alpha - a[i]) * (alpha - a[i]) - (gamma - g) * (beta - b[i]);
    D = (D + std::sqrt(std::abs(D * D + 4.0 * D))) / 2.0;
    F = std::max(F, D);
  }
  const double m = std::sqrt(F + 1.0) - 1.0;
  return std::isfinite(m) ? std::optional<double>(m) : std::nullopt;
}

void RFQIN(RfqContext& q) {
  FitContext& f = q.f;
  ZELVANE_DATA& d = f.d;
  if (d.N1 < 2) {
    f.screen.POSITN();
    writeLine(f.screen, d, " ERROR: Q needs N1 >= 2");
    return;
  }
  // The traces clamp the ellipse elements into their ranges; the command
  // gives them back with the range, so that the next G shows its panels.
  const int NF = d.N1, N2F = d.N2, NEL1S = d.NEL1, NEL2S = d.NEL2;
  const auto putBack = [&] {
    d.N1 = NF;
    d.N2 = N2F;
    d.NEL1 = NEL1S;
    d.NEL2 = NEL2S;
  };
  // The lowest exit fringe-field cell without acceleration before N1 ends
  // both traces.
  d.N2 = NF - 1;
  for (int e = 1; e <= NF - 1 && d.NT.inRange(e); ++e)
    if (d.NT(e) == NT_RFQ && d.A(5, e) == 2.0) {
      d.N2 = e;
      break;
    }

  TraceContext t{d, f.c, q.plot, f.aperture};
  const auto refused = [&](const TraceResult& r) {
    const std::string line = traceEndLine(d, r);  // of the range that was refused
    putBack();
    f.screen.POSITN();
    writeLine(f.screen, d, line);
  };
  // A plotted trace that stopped left the text cursor on its panels' labels.
  const auto stopped = [&](const TraceResult& r) {
    const std::string line = traceEndLine(d, r);
    putBack();
    f.screen.underColumn(line);
  };
  const int N2E = d.N2;
  const auto secondRange = [&] {
    d.N1 = NF - 1;
    // The one element N1, backwards.
    if (d.N2 == d.N1) d.N2 = -d.N2;
  };
  // Nothing is drawn unless both ranges can be traced.
  if (const TraceResult r = TRACECHECK(d, f.c); !r.traced) return refused(r);
  secondRange();
  if (const TraceResult r = TRACECHECK(d, f.c); !r.traced) return refused(r);
  d.N1 = NF;
  d.N2 = N2E;
  q.graph.BKGND(0);
  double AX[2], BX[2], AY[2], BY[2];
  bool emittance[2] = {true, true};  // x, y: in both traces
  for (int i = 0; i < 2; ++i) {
    if (i == 1) secondRange();
    if (const TraceResult r = FOLLOW(t, 1); !r.whole()) return r.traced ? stopped(r) : refused(r);
    if (i == 0) q.graph.FINGRAF(0);
    AX[i] = d.BEAMO(1);
    BX[i] = d.BEAMO(2);
    AY[i] = d.BEAMO(3);
    BY[i] = d.BEAMO(4);
    for (int k = 0; k < 2; ++k) emittance[k] = emittance[k] && d.EMITO(k + 1) != 0.0;
  }
  const double ALPHX = (AX[0] + AX[1]) / 2.0, BETX = (BX[0] + BX[1]) / 2.0;
  const double ALPHY = (AY[0] + AY[1]) / 2.0, BETY = (BY[0] + BY[1]) / 2.0;
  d.BEAMO = Vec1<double, 4>{{ALPHX, BETX, ALPHY, BETY}};

  // A plane without emittance has no ellipse of its own: no factor.
  const auto factor = [](bool has, double alpha, double beta, const double (&a)[2], const double (&b)[2]) {
    return has ? RFQMISMATCH(alpha, beta, a, b) : std::nullopt;
  };
  d.IX = d.IXW + d.MRG(1) + 3 * d.ICSH;
  d.IY = d.MRG(4) - 2 * d.IYW;
  f.screen.WRTSS(d.IX, d.IY,
                 "xmm=" + factorText(factor(emittance[0], ALPHX, BETX, AX, BX)) +
                     ", ymm=" + factorText(factor(emittance[1], ALPHY, BETY, AY, BY)));
  putBack();
}

}  // namespace zv
