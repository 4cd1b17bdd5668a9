#pragma once
// The FODO line of the trace benchmarks: cells of a drift, a focusing quad,
// a drift and a defocusing quad (100 mm drifts, 50 mm quads of 12 T/m),
// 10 mA of the default 0.9 MeV protons, traced silently.
#include <numbers>

#include "engine/trace/follow.h"

namespace bench {

// Room for `elements` elements and the 0 after them.
inline void sizeLine(zv::ZELVANE_DATA& d, int elements) {
  const int cap = elements + 1;
  d.NELMAX = cap;
  d.NT.v.assign(static_cast<std::size_t>(cap), 0);
  d.A.v.assign(static_cast<std::size_t>(5 * cap), 0.0);
  d.DIST.v.assign(static_cast<std::size_t>(cap + 1), 0.0);
}

// Trace, plot and draw ellipses over the whole line, 10 mA, steps of smax.
inline void traceWholeLine(zv::ZELVANE_DATA& d, zv::ZV_CTRL& c, int elements, double smax) {
  d.N1 = d.NP1 = d.NEL1 = 1;
  d.N2 = d.NP2 = d.NEL2 = elements;
  d.XI = 10.0;
  d.SMAX = smax;
  c.PI = std::numbers::pi;
  c.PIOVER180 = c.PI / 180.0;
  d.WAVEL = 1000.0 * c.CLIGHT / d.FREQ;
}

struct FodoRun {
  zv::ZELVANE_DATA d;
  zv::ZV_CTRL c;
  zv::NullTracePlot plot;
  zv::NullApertureSink sink;
  zv::TraceContext t{d, c, plot, sink};
  int elements = 0;

  FodoRun(int cells, double smax) {
    elements = 4 * cells;
    sizeLine(d, elements);
    for (int n = 1; n <= elements; n += 4) {
      d.NT(n) = d.NT(n + 2) = zv::NT_DRIFT;
      d.A(1, n) = d.A(1, n + 2) = 100.0;
      d.NT(n + 1) = d.NT(n + 3) = zv::NT_QUAD;
      d.A(1, n + 1) = 12.0;
      d.A(1, n + 3) = -12.0;
      d.A(2, n + 1) = d.A(2, n + 3) = 50.0;
    }
    traceWholeLine(d, c, elements, smax);
  }
  // Integration steps of one trace: 300 mm of path per cell.
  double steps(double smax) const { return elements / 4 * (2 * (100.0 / smax) + 2 * (50.0 / smax)); }
};

}  // namespace bench
