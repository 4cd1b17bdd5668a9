// A type-1 match of one FODO cell with current (the cell of the trace
// benchmarks): wall time per match, evaluations per match and time per
// evaluation, beside a silent trace of the same cell as the floor.
#include <benchmark/benchmark.h>

#include "bench/fodo_line.h"
#include "engine/fit/match_driver.h"
#include "text/format_data.h"

namespace {

using bench::FodoRun;

constexpr double SMAX = 5.0;

struct CellMatch {
  FodoRun run{1, SMAX};
  zv::NullFitScreen screen;
  zv::FORMATDATA fd;
  zv::MATCHDATA m;
  zv::FitContext f{run.d, run.c, run.sink, screen};
  CellMatch() {
    zv::FILLCHN(fd);
    run.d.MT = 1;
    run.d.NTP = 13;  // M
    run.d.NIT = 30;
  }
  // The same match every time: the generator as at load, so the draws
  // (and the evaluations) repeat.
  void match() {
    run.d.BEAMI = zv::Vec1<double, 4>{{0.5, 0.3, -0.5, 0.2}};
    m.generator = {};
    zv::MATCHFIND(f, fd, m);
  }
};

void BM_FodoCellMatch(benchmark::State& state) {
  CellMatch cm;
  long long evaluations = 0;
  double worst = 0.0;
  for (auto _ : state) {
    cm.match();
    evaluations += cm.m.NEVAL;
    worst = std::max(worst, cm.run.d.FC);
  }
  const double matches = static_cast<double>(state.iterations());
  state.counters["evaluations"] = static_cast<double>(evaluations) / matches;
  state.counters["us_per_evaluation"] = benchmark::Counter(static_cast<double>(evaluations) * 1e-6,
                                                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["FC"] = worst;
}
BENCHMARK(BM_FodoCellMatch)->Unit(benchmark::kMicrosecond);

// The floor: one silent trace of the same cell.
void BM_FodoCellTrace(benchmark::State& state) {
  FodoRun run(1, SMAX);
  run.d.BEAMI = zv::Vec1<double, 4>{{0.5, 0.3, -0.5, 0.2}};
  for (auto _ : state) {
    zv::FOLLOW(run.t, 0);
    benchmark::DoNotOptimize(run.d.SIG);
  }
  state.counters["us_per_trace"] = benchmark::Counter(static_cast<double>(state.iterations()) * 1e-6,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FodoCellTrace)->Unit(benchmark::kMicrosecond);

}  // namespace
