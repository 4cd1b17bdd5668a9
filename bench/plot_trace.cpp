// G's plotted trace (a new graph, then the trace drawn into the picture's
// display list, copied to the window every 101 elements) beside a silent
// trace of the same line, in the same iteration:
//   plotted_ms, silent_ms   one of each
//   plotted_per_silent      their ratio: a plotted trace must cost about what
//                           a silent one does at any length (at most 1.5 at
//                           10 000 elements), so the drawing and the copies
//                           of the picture must grow no faster than the line
// on a FODO line and on a coupled one (solenoids and rotations), at 400 and
// 10 000 elements. Read the medians of --benchmark_repetitions=9
// --benchmark_min_time=2 (shorter runs are at the mercy of the load).
#include <benchmark/benchmark.h>

#include <chrono>

#include "tests/support/fodo_graph.h"

namespace {

using Clock = std::chrono::steady_clock;

// cells FODO cells with 10 mA; coupled: each cell's quadrupoles become
// solenoids of opposite fields and its second drift a rotation.
// One plotted trace is made first, so that the display lists have grown to
// their size, as they have after a user's first G.
struct Run : zv::test::FodoGraph {
  Run(int cells, bool coupled) : FodoGraph(cells, 10.0) {
    for (int e = 1; coupled && e <= 4 * cells; e += 4) {
      d.NT(e + 1) = d.NT(e + 3) = zv::NT_SOLENOID;
      d.A(1, e + 1) = 10000.0;
      d.A(1, e + 3) = -10000.0;
      d.NT(e + 2) = zv::NT_ROTATE;
      d.A(1, e + 2) = 10.0;
    }
    zv::BKGND(p, 0);
    zv::FOLLOW(t, 1);
  }
};

void BM_PlottedTrace(benchmark::State& state) {
  Run run(static_cast<int>(state.range(0)) / 4, state.range(1) != 0);
  double plotted = 0.0, silent = 0.0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    zv::BKGND(run.p, 0);  // a new graph, as G draws it
    zv::FOLLOW(run.t, 1);
    benchmark::DoNotOptimize(run.d.SIG);
    const auto t1 = Clock::now();
    zv::FOLLOW(run.t, 0);
    benchmark::DoNotOptimize(run.d.SIG);
    const auto t2 = Clock::now();
    const double p = std::chrono::duration<double, std::milli>(t1 - t0).count();
    plotted += p;
    silent += std::chrono::duration<double, std::milli>(t2 - t1).count();
    state.SetIterationTime(p * 1e-3);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["plotted_ms"] = plotted / n;
  state.counters["silent_ms"] = silent / n;
  state.counters["plotted_per_silent"] = plotted / silent;
  state.counters["ops"] = static_cast<double>(run.drawing.target().ops.size());
  state.SetLabel(state.range(1) != 0 ? "coupled" : "FODO");
}
BENCHMARK(BM_PlottedTrace)
    ->ArgsProduct({{400, 10000}, {0, 1}})
    ->ArgNames({"elements", "coupled"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
