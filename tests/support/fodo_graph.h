#pragma once
// A FODO line drawn as G draws it, into a display list: cells of a 100 mm
// drift, a 50 mm quadrupole of +8 T/m, a 100 mm drift and one of -8 T/m.
#include <numbers>

#include "engine/trace/follow.h"
#include "kit/kit.h"
#include "kit/picture_drawing.h"
#include "plot/bkgnd.h"
#include "plot/trace_drawing.h"
#include "tests/support/sized_windows.h"

namespace zv::test {

struct FodoGraph {
  ZELVANE_DATA d;
  ZV_CTRL c;
  FORMATDATA fd;
  kit::PictureDrawing drawing;
  SizedWindows windows{1200, 930, 1200, 930};
  kit::Kit kit;
  PlotContext p{d, c, fd, kit};
  TraceDrawing plot{p};
  NullApertureSink sink;
  TraceContext t{d, c, plot, sink};

  FodoGraph(int cells, double current) {
    kit.drawing = &drawing;
    kit.windows = &windows;
    FILLCHN(fd);
    const int n = 4 * cells, cap = n + 1;
    d.NELMAX = cap;
    d.NT.v.assign(cap, 0);
    d.A.v.assign(5 * cap, 0.0);
    d.CMT.v.assign(cap, "");
    d.DIST.v.assign(cap + 1, 0.0);
    for (int e = 1; e <= n; e += 4) {
      d.NT(e) = d.NT(e + 2) = NT_DRIFT;
      d.A(1, e) = d.A(1, e + 2) = 100.0;
      d.NT(e + 1) = d.NT(e + 3) = NT_QUAD;
      d.A(1, e + 1) = 8.0;
      d.A(1, e + 3) = -8.0;
      d.A(2, e + 1) = d.A(2, e + 3) = 50.0;
    }
    d.N1 = d.NP1 = d.NEL1 = 1;
    d.N2 = d.NP2 = d.NEL2 = n;
    d.XI = current;
    d.XMI = d.XMF = 4.0;
    d.XPMI = d.XPMF = 8.0;
    d.YM = 4.0;
    c.PI = std::numbers::pi;
    c.PIOVER180 = c.PI / 180.0;
    d.WAVEL = 1000.0 * c.CLIGHT / d.FREQ;
  }
};

}  // namespace zv::test
