// A silent trace with current: per step and per trace through a FODO line
// at two step lengths, and per element as the line grows (it must stay flat).
#include <benchmark/benchmark.h>

#include <numbers>

#include "engine/trace/follow.h"

namespace {

// cells FODO cells (drift, focusing quad, drift, defocusing quad), a 0
// after them.
struct FodoRun {
  zv::ZELVANE_DATA d;
  zv::ZV_CTRL c;
  zv::NullTracePlot plot;
  zv::NullApertureSink sink;
  zv::TraceContext t{d, c, plot, sink};
  int elements = 0;

  FodoRun(int cells, double smax) {
    elements = 4 * cells;
    const int cap = elements + 1;
    d.NELMAX = cap;
    d.NT.v.assign(static_cast<std::size_t>(cap), 0);
    d.A.v.assign(static_cast<std::size_t>(5 * cap), 0.0);
    d.DIST.v.assign(static_cast<std::size_t>(cap + 1), 0.0);
    for (int n = 1; n <= elements; n += 4) {
      d.NT(n) = d.NT(n + 2) = zv::NT_DRIFT;
      d.A(1, n) = d.A(1, n + 2) = 100.0;
      d.NT(n + 1) = d.NT(n + 3) = zv::NT_QUAD;
      d.A(1, n + 1) = 12.0;
      d.A(1, n + 3) = -12.0;
      d.A(2, n + 1) = d.A(2, n + 3) = 50.0;
    }
    d.N1 = d.NP1 = d.NEL1 = 1;
    d.N2 = d.NP2 = d.NEL2 = elements;
    d.XI = 10.0;
    d.SMAX = smax;
    c.PI = std::numbers::pi;
    c.PIOVER180 = c.PI / 180.0;
    d.WAVEL = 1000.0 * c.CLIGHT / d.FREQ;
  }
  // Integration steps of one trace: 300 mm of path per cell.
  double steps(double smax) const { return elements / 4 * (2 * (100.0 / smax) + 2 * (50.0 / smax)); }
};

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
