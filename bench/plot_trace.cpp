// A plotted trace against a silent one on the same FODO line: the drawing of
// the profiles and ellipses into the picture's display list must not make a
// trace more than a few times slower.
#include <benchmark/benchmark.h>

#include "tests/support/fodo_graph.h"

namespace {

// 100 FODO cells with 10 mA.
struct FodoRun : zv::test::FodoGraph {
  FodoRun() : FodoGraph(100, 10.0) { zv::BKGND(p, 0); }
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
