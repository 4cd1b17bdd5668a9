// A silent trace with current: per step and per trace through a FODO line
// at two step lengths, and per element as the line grows (it must stay flat).
#include <benchmark/benchmark.h>

#include "bench/fodo_line.h"

namespace {

using bench::FodoRun;

void BM_FodoTrace(benchmark::State& state) {
  const double smax = static_cast<double>(state.range(0)) / 10.0;
  FodoRun run(100, smax);
  for (auto _ : state) {
    zv::FOLLOW(run.t, 0);
    benchmark::DoNotOptimize(run.d.SIG);
  }
  const double traces = static_cast<double>(state.iterations());
  state.counters["traces_per_s"] = benchmark::Counter(traces, benchmark::Counter::kIsRate);
  // A rate inverted is seconds per unit; counting units in 1e-9 gives ns.
  state.counters["ns_per_step"] =
      benchmark::Counter(traces * run.steps(smax) * 1e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FodoTrace)->Arg(50)->Arg(10)->Unit(benchmark::kMicrosecond);

void BM_TracePerElement(benchmark::State& state) {
  const int elements = static_cast<int>(state.range(0));
  FodoRun run(elements / 4, 5.0);
  for (auto _ : state) {
    zv::FOLLOW(run.t, 0);
    benchmark::DoNotOptimize(run.d.SIG);
  }
  state.counters["ns_per_element"] = benchmark::Counter(static_cast<double>(state.iterations()) * elements * 1e-9,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TracePerElement)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
