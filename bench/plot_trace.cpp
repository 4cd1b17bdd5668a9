// A plotted trace against a silent one on the same FODO line: the drawing of
// the profiles and ellipses into the picture's display list must not make a
// trace more than a few times slower.
#include <benchmark/benchmark.h>

#include <numbers>

#include "engine/follow.h"
#include "kit/picture_drawing.h"
#include "plot/bkgnd.h"
#include "plot/trace_drawing.h"

namespace {

class NoWindows : public kit::Windows {
 public:
  int screenWidth() override { return 1200; }
  int screenHeight() override { return 930; }
  void openMain(const kit::WIN_STYLE&, const kit::MenuBar&) override {}
  void setTitle(const std::string&) override {}
  void clear() override {}
  kit::WindowGeometry mainGeometry() override { return {1200, 930, 0, 0}; }
  void menuEnable(int, bool) override {}
  void menuCheck(int, bool) override {}
  int openEditor(int, int, int, int, const std::string&, const std::string&) override { return 0; }
  void closeEditor(int) override {}
  kit::WindowGeometry editorGeometry(int) override { return {}; }
};

// 100 FODO cells (drift, focusing quad, drift, defocusing quad) with 10 mA.
struct FodoRun {
  zv::ZELVANE_DATA d;
  zv::ZV_CTRL c;
  zv::FORMATDATA fd;
  kit::PictureDrawing drawing;
  NoWindows windows;
  kit::Kit kit;
  zv::PlotContext p{d, c, fd, kit};
  zv::TraceDrawing plot{p};
  zv::NullApertureSink sink;
  zv::TraceContext t{d, c, plot, sink};

  FodoRun() {
    kit.drawing = &drawing;
    kit.windows = &windows;
    zv::FILLCHN(fd);
    const int n = 400, cap = n + 1;
    d.NELMAX = cap;
    d.NT.v.assign(cap, 0);
    d.A.v.assign(5 * cap, 0.0);
    d.CMT.v.assign(cap, "");
    d.DIST.v.assign(cap + 1, 0.0);
    for (int e = 1; e <= n; e += 4) {
      d.NT(e) = d.NT(e + 2) = zv::NT_DRIFT;
      d.A(1, e) = d.A(1, e + 2) = 100.0;
      d.NT(e + 1) = d.NT(e + 3) = zv::NT_QUAD;
      d.A(1, e + 1) = 8.0;
      d.A(1, e + 3) = -8.0;
      d.A(2, e + 1) = d.A(2, e + 3) = 50.0;
    }
    d.N1 = d.NP1 = d.NEL1 = 1;
    d.N2 = d.NP2 = d.NEL2 = n;
    d.XI = 10.0;
    d.XMI = d.XMF = 4.0;
    d.XPMI = d.XPMF = 8.0;
    d.YM = 4.0;
    c.PI = std::numbers::pi;
    c.PIOVER180 = c.PI / 180.0;
    d.WAVEL = 1000.0 * c.CLIGHT / d.FREQ;
    zv::BKGND(p, 0);
  }
};

void BM_Trace(benchmark::State& state) {
  const int plotted = static_cast<int>(state.range(0));
  FodoRun run;
  for (auto _ : state) {
    if (plotted) zv::BKGND(run.p, 0);  // a new graph each time, as G does
    zv::FOLLOW(run.t, plotted);
    benchmark::DoNotOptimize(run.d.SIG);
  }
  state.counters["traces_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                      benchmark::Counter::kIsRate);
  state.counters["ops"] = static_cast<double>(run.drawing.target().ops.size());
  state.counters["path_mm"] = run.d.DIS;
  state.SetLabel(plotted ? "plotted" : "silent");
}
BENCHMARK(BM_Trace)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
