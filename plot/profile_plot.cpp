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

void segment(PlotContext& p, int x0, int y0, int x1, int y1, int colour) {
  const int xs[2] = {x0, x1}, ys[2] = {y0, y1};
  DVECT(p, 1, xs, ys, colour);
}

// Whether the step from pen point 1 to 2 stays in the plot unit of the run
// held back.
bool joinsRun(const PROFILE_RUN& r, const ZELVANE_DATA& d) {
  return r.open && d.IX_PCOM(1) == r.x && d.IX_PCOM(2) == r.x;
}

// Takes the step into the run when it joins it.
bool extendRun(PROFILE_RUN& r, const ZELVANE_DATA& d) {
  if (!joinsRun(r, d)) return false;
  r.xLow = std::min(r.xLow, d.IYX_PCOM(2));
  r.xHigh = std::max(r.xHigh, d.IYX_PCOM(2));
  r.yLow = std::min(r.yLow, d.IYY_PCOM(2));
  r.yHigh = std::max(r.yHigh, d.IYY_PCOM(2));
  return true;
}

// The segments of one step, or the start of a run when it stays in its unit.
void drawStep(PlotContext& p) {
  ZELVANE_DATA& d = p.d;
  PROFILE_RUN& r = p.profileRun;
  if (extendRun(r, d)) return;
  flushProfile(p);
  if (d.IX_PCOM(1) == d.IX_PCOM(2)) {
    r = {true,
         d.IX_PCOM(1),
         std::min(d.IYX_PCOM(1), d.IYX_PCOM(2)),
         std::max(d.IYX_PCOM(1), d.IYX_PCOM(2)),
         d.IDASH == 1,
         std::min(d.IYY_PCOM(1), d.IYY_PCOM(2)),
         std::max(d.IYY_PCOM(1), d.IYY_PCOM(2))};
  } else {
    DVECT(p, 1, d.IX_PCOM.data(), d.IYX_PCOM.data(), 2);
    if (d.IDASH == 1) DVECT(p, 1, d.IX_PCOM.data(), d.IYY_PCOM.data(), 3);
  }
  d.IDASH = -d.IDASH;
}

}  // namespace

void flushProfile(PlotContext& p) {
  PROFILE_RUN& r = p.profileRun;
  if (!r.open) return;
  r.open = false;
  segment(p, r.x, r.xLow, r.x, r.xHigh, 2);
  if (r.yDrawn) segment(p, r.x, r.yLow, r.x, r.yHigh, 3);
}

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
  // A merged step would only repeat the run's centroid marks.
  const bool merged = inRange && joinsRun(p.profileRun, d);
  if (inRange) drawStep(p);
  else flushProfile(p);

  if (d.IDISC == 1 && d.XC >= 0.0) {
    if (d.XC == 0.0) {
      d.XC = d.YM / 10.0;
      using namespace fmt;
      const Format scale{F(7, 2), " mm (def Centroid Scale)"};
      WRTSS(p, d.MRG(1), d.IYP + d.MRG(3) - 2 * d.ICSV, write(scale, {d.XC}), 1);
      WRTSS(p, d.MRG(1), d.ICSV + d.MRG(3) + d.ICSV / 2, write(scale, {-d.XC}), 1);
    }
    if (inRange && !merged) {
      centroidMarks(p, d.BEAMC(1), "+", d.ICSV / 3);
      centroidMarks(p, d.BEAMC(3), "*", d.ICSV / 2);
    }
  }

  d.IX_PCOM(1) = d.IX_PCOM(2);
  d.IYX_PCOM(1) = d.IYX_PCOM(2);
  d.IYY_PCOM(1) = d.IYY_PCOM(2);
}

}  // namespace zv
