#include "engine/fit/mismatch.h"

#include <algorithm>
#include <cmath>

#include "engine/trace/follow.h"

namespace zv {

double mismatchFactor(const AlphaBeta& O, const AlphaBeta& T) {
  const double R =
      (O.alpha * O.alpha + 1.0) * T.beta / O.beta + (T.alpha * T.alpha + 1.0) * O.beta / T.beta - 2.0 * T.alpha * O.alpha;
  return std::sqrt((R + std::sqrt(std::abs(R * R - 4.0))) / 2.0) - 1.0;
}

double MSMTCH(const AlphaBeta& ABO, const AlphaBeta& ABF, std::span<double, 2> F) {
  // A beta that is not positive has no ellipse to compare (a negative one
  // would make the root imaginary).
  if (!(ABO.beta > 0.0) || !(ABF.beta > 0.0)) return -1.0;
  F[0] = ABO.alpha - ABF.alpha;
  if (std::abs(ABF.alpha) > 1.0) F[0] /= ABF.alpha;
  F[1] = (ABO.beta - ABF.beta) / std::min(ABO.beta, ABF.beta);
  return mismatchFactor(ABO, ABF);
}

void MMFAC(FitContext& f, FORMATDATA& fd) {
  ZELVANE_DATA& d = f.d;
  if (traceRefused(f)) return;
  if (d.MT == 1 || d.MT == 2) d.BEAMF = d.BEAMI;
  if (d.MT == 2) d.BEAMF(1) = d.BEAMF(3) = 0.0;
  NullTracePlot plot;
  TraceContext t{d, f.c, plot, f.aperture};
  const TraceResult r = FOLLOW(t, 0);
  if (!r.whole()) {
    writeLine(f.screen, d, traceEndLine(d, r));
    return;
  }
  // A target without a beta is an error of the data, whichever plane the
  // type matches.
  for (int k = 1; k <= 2; ++k)
    if (!(plane(d.BEAMF, k).beta > 0.0)) {
      writeLine(f.screen, d, " Error in mismatch calculation (Beta=0)");
      return;
    }
  // A plane the trace gave no ellipse (it has no emittance) has no factor.
  std::string text[2];
  for (int k = 1; k <= 2; ++k) {
    const AlphaBeta O = plane(d.BEAMO, k), T = plane(d.BEAMF, k);
    const bool set = k == 1 ? r.finalPlanes.x : r.finalPlanes.y;
    if (!set || !(O.beta > 0.0)) {
      text[k - 1] = "n.a.";
      continue;
    }
    FINDFMATS(fd, {mismatchFactor(O, T)}, 4);
    text[k - 1] = fd.valtext(1);
  }
  const std::string& x = text[0];
  const std::string& y = text[1];
  std::string line;
  if (d.MT == 3) line = " MMFx=" + x;
  else if (d.MT == 4) line = " MMFy=" + y;
  else if (d.MT == 1 || d.MT == 2 || d.MT == 5) line = " MMFx=" + x + ", y=" + y;
  else return;
  writeLine(f.screen, d, line);
}

}  // namespace zv
