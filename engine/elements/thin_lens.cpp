#include "engine/elements/thin_lens.h"

#include "engine/model/beam_matrices.h"

namespace zv {

void LENS(TraceContext& t, const Vec1<double, 5>& P) {
  ZELVANE_DATA& d = t.d;
  Vec1<double, 2> RR;
  RR(1) = P(1) != 0.0 ? -d.DIR * 1000.0 / P(1) : 0.0;
  RR(2) = P(2) != 0.0 ? -d.DIR * 1000.0 / P(2) : 0.0;
  if (d.ICHROM != 0)
    CHRAB(d, RR);
  else
    RSRTI(d, RR);
}

void CHRAB(ZELVANE_DATA& d, const Vec1<double, 2>& RR) {
  // For delta uniform within +-sqrt(s55) (units of 1e-3) the strength goes as
  // 1/(1 + delta): its mean is FAC = 1 + s55/3e6, the mean of its square
  // 1 + s55/1e6, so the relative variance of the strength is FAC2 below.
  const double s55 = d.SIG(5, 5);
  const double FAC = 1.0 + s55 / 3.0e6;
  Vec1<double, 2> RA;
  RA(1) = FAC * RR(1);
  RA(2) = FAC * RR(2);
  RSRTI(d, RA);
  const double FAC2 = (1.0 + s55 / 1.0e6) / (FAC * FAC) - 1.0;
  if (d.SIG(1, 1) > 0.0) d.SIG(2, 2) += RA(1) * RA(1) * d.DIR * FAC2 * d.SIG(1, 1);
  if (d.SIG(3, 3) > 0.0) d.SIG(4, 4) += RA(2) * RA(2) * d.DIR * FAC2 * d.SIG(3, 3);
}

}  // namespace zv
