#include "plot/profile_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "text/fortran_format.h"
#include "engine/model/beam_matrices.h"
#include "plot/plot_int.h"
#include "plot/primitives.h"
#include "plot/screen_text.h"

namespace zv {

namespace {

// The pair of centroid marks of one plane at the two ends of the step.
void centroidMarks(PlotContext& p, double offset, const char* mark, int dy) {
  ZELVANE_DATA& d = p.d;
  if (offset == 0.0) return;
  const int j = INTC(offset * d.YCON * d.YM / d.XC);
  if (std::abs(static_cast<long long>(j)) >= d.IYPH) return;  // reaches the panel edge: no mark
  const int y = d.IYM + j - dy;
  WRTSS(p, d.IX_PCOM(1) - d.ICSH / 2, y, mark, 1);
  WRTSS(p, d.IX_PCOM(2) - d.ICSH / 2, y, mark, 1);
}

}  // namespace

void PLTPRO_DRAW(PlotContext& p) {
  ZELVANE_DATA& d = p.d;
  // A step whose beam lost its meaning draws nothing; the pen keeps its
  // previous point, so the next segment bridges the step.
  if (!(d.SIG(1, 1) >= 0.0) || !(d.SIG(3, 3) >= 0.0) || !(d.SIG(5, 5) >= 0.0)) return;
  const int JYX = std::min(INTC(std::sqrt(d.SIG(1, 1)) * d.YCON), d.IYPH);
  const int JYY = std::min(INTC(std::sqrt(d.SIG(3, 3)) * d.YCON), d.IYPH);
  if (d.BXCON != 0.0 || d.BYCON != 0.0) TWISS(d.SIG, d.BEAMO, d.EMITO);

  d.IX_PCOM(2) = INTC(d.PDIS * d.XCON, d.IXL);
  d.IYX_PCOM(2) = d.IYM + JYX;
  d.IYY_PCOM(2) = d.IYM - JYY;

  const bool inRange = d.NP1 <= d.NEL && d.NEL <= d.NP2;
  if (inRange) {
    DVECT(p, 1, d.IX_PCOM.data(), d.IYX_PCOM.data(), 2);
    if (d.IDASH == 1) DVECT(p, 1, d.IX_PCOM.data(), d.IYY_PCOM.data(), 3);
    d.IDASH = -d.IDASH;
  }

  if (d.IDISC == 1 && d.XC >= 0.0) {
    if (d.XC == 0.0) {
      d.XC = d.YM / 10.0;
      using namespace fmt;
      const Format scale{F(7, 2), " mm (def Centroid Scale)"};
      WRTSS(p, d.MRG(1), d.IYP + d.MRG(3) - 2 * d.ICSV, write(scale, {d.XC}), 1);
      WRTSS(p, d.MRG(1), d.ICSV + d.MRG(3) + d.ICSV / 2, write(scale, {-d.XC}), 1);
    }
    if (inRange) {
      centroidMarks(p, d.BEAMC(1), "+", d.ICSV / 3);
      centroidMarks(p, d.BEAMC(3), "*", d.ICSV / 2);
    }
  }

  d.IX_PCOM(1) = d.IX_PCOM(2);
  d.IYX_PCOM(1) = d.IYX_PCOM(2);
  d.IYY_PCOM(1) = d.IYY_PCOM(2);
}

}  // namespace zv
