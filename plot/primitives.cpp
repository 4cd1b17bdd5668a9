#include "plot/primitives.h"

#include <algorithm>

#include "plot/plot_int.h"

namespace zv {

void SETCOLOUR(PlotContext& p, int ICOL) {
  const int i = std::clamp(ICOL, 1, 16);
  p.kit.drawing->colour(p.d.COLOR[static_cast<std::size_t>(i - 1)]);
}

void DVECT(PlotContext& p, int N, const int* IX_DV, const int* IY_DV, int ICOL) {
  if (N < 1) return;
  kit::Drawing& g = *p.kit.drawing;
  SETCOLOUR(p, ICOL);
  g.moveTo(IX_DV[0], IY_DV[0]);
  for (int i = 1; i <= N; ++i) g.lineTo(IX_DV[i], IY_DV[i]);
}

namespace {
// A count above 200 means a single division.
int divisions(int n) { return n > 200 ? 1 : n; }
}  // namespace

void DGRID(PlotContext& p, int NX, int NY) {
  kit::Drawing& g = *p.kit.drawing;
  const auto& IXY = p.d.IXY;
  if (NX > 0) {
    const int m = divisions(NX);
    const double dx = static_cast<double>(IXY(2) - IXY(1)) / m;
    for (int i = 1; i <= m + 1; ++i) {
      const double x = IXY(1) + (i - 1) * dx + 0.5;
      g.moveTo(x, IXY(3));
      g.lineTo(x, IXY(4));
    }
  }
  if (NY > 0) {
    const int m = divisions(NY);
    const double dy = static_cast<double>(IXY(4) - IXY(3)) / m;
    for (int i = 1; i <= m + 1; ++i) {
      const double y = IXY(3) + (i - 1) * dy + 0.5;
      g.moveTo(IXY(1), y);
      g.lineTo(IXY(2), y);
    }
  }
}

void BOX(PlotContext& p, int IXC, int IYC, int L, int IH) {
  // Corners formed in floating point: a clamped width cannot overflow them.
  const double lo2 = L / 2, iho2 = IH / 2;
  const int x0 = INTC(IXC - lo2), x1 = INTC(IXC + lo2), y0 = INTC(IYC - iho2), y1 = INTC(IYC + iho2);
  const int xs[5] = {x0, x1, x1, x0, x0};
  const int ys[5] = {y0, y0, y1, y1, y0};
  DVECT(p, 4, xs, ys, 1);
}

void CBOX(PlotContext& p, double X1, double X2) {
  const int IXC = INTC((X1 + X2) * p.d.XCON / 2.0, p.d.IXL);
  const int L = INTC((X2 - X1) * p.d.XCON);
  BOX(p, IXC, p.d.IYM, L, 200);
}

void POINT(PlotContext& p, int KX, int KY) {
  kit::Drawing& g = *p.kit.drawing;
  if (p.c.HARDCOPY) {
    if (p.d.SIZELAST != 0.1) g.charSize(0.1, 0.1);
    p.d.SIZELAST = 0.1;
    g.marker(KX, KY, 14);
  } else {
    g.point(KX, KY);
  }
}

void ERACE(PlotContext& p) {
  kit::Drawing& g = *p.kit.drawing;
  g.endPage();
  p.graph = GRAPH_TEXTS{};
  const kit::WindowGeometry w = p.kit.windows != nullptr ? p.kit.windows->mainGeometry() : kit::WindowGeometry{};
  if (w.width <= 0 || w.height <= 0) {
    // A minimised window: keep the picture there is, or make a small one so
    // that drawing has a picture to go to; IW, IH stay, so the first ERACE at
    // a real size makes the picture anew.
    if (p.c.IHANDLE == 0) {
      p.c.IHANDLE = g.createPicture(1, 1);
      g.selectPicture(p.c.IHANDLE);
    }
    return;
  }
  if (w.width == p.c.IW && w.height == p.c.IH) return;
  p.c.IW = w.width;
  p.c.IH = w.height;
  if (p.c.IHANDLE != 0) g.destroyPicture(p.c.IHANDLE);
  p.c.IHANDLE = g.createPicture(p.c.IW, p.c.IH);
  g.selectPicture(p.c.IHANDLE);
}

}  // namespace zv
