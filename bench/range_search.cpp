// The range search of a type-5 fit on a FODO line with current (four cells
// of the trace benchmarks, 10 mA): grid points per second on one thread and
// on every hardware thread, beside a silent trace of the same line, the
// floor one point cannot go below.
#include <benchmark/benchmark.h>

#include "bench/fodo_line.h"
#include "engine/fit/range_grid.h"

namespace {

using bench::FodoRun;

constexpr double SMAX = 5.0;
constexpr int CELLS = 4;

// The gradients of the first cell's two quads varied over an 81 x 81 grid
// around their values, against a target ellipse at the end.
struct GridFit {
  FodoRun run{CELLS, SMAX};
  zv::RangeGrid grid;
  zv::FitStart start;
  GridFit() {
    zv::ZELVANE_DATA& d = run.d;
    d.BEAMI = zv::Vec1<double, 4>{{0.5, 0.3, -0.5, 0.2}};
    d.BEAMF = zv::Vec1<double, 4>{{-0.4, 0.35, 0.6, 0.25}};
    d.MT = 5;
    d.NC = 2;
    d.MP(1, 1) = 1;
    d.MP(2, 1) = 2;
    d.MP(1, 2) = 1;
    d.MP(2, 2) = 4;
    start = zv::fitStart(d, d.NC);
    grid.axis[0] = *zv::gridAxis({10.0, 14.0, 0.05});
    grid.axis[1] = *zv::gridAxis({-14.0, -10.0, 0.05});
  }
};

void BM_RangeSearchGrid(benchmark::State& state) {
  GridFit g;
  const int workers = state.range(0) == 0 ? zv::hardwareWorkers() : static_cast<int>(state.range(0));
  const long long points = g.grid.points().value_or(0);
  double best = 0.0;
  for (auto _ : state) {
    const zv::GridBest b =
        zv::SEARCHGRID(g.run.d, g.run.c, g.start, g.grid, nullptr, [] { return false; }, {.workers = workers});
    best = b.FC;
    benchmark::DoNotOptimize(b);
  }
  state.counters["workers"] = workers;
  state.counters["points"] = static_cast<double>(points);
  state.counters["points_per_s"] = benchmark::Counter(
      static_cast<double>(points) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["FC"] = best;
}
// 1: one thread; 0: every hardware thread.
BENCHMARK(BM_RangeSearchGrid)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: one silent trace of the same line.
void BM_RangeSearchTrace(benchmark::State& state) {
  GridFit g;
  for (auto _ : state) {
    zv::FOLLOW(g.run.t, 0);
    benchmark::DoNotOptimize(g.run.d.SIG);
  }
  state.counters["traces_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RangeSearchTrace)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
