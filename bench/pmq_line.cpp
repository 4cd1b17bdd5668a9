// Time per element of a silent trace through a long line of drifts, with and
// without one permanent-magnet quadrupole at its start: the PMQ must not make
// every later drift pay for looking back along the line.
#include <benchmark/benchmark.h>

#include <numbers>

#include "engine/model/array_setup.h"
#include "engine/trace/follow.h"
#include "engine/step/trace_hooks.h"

namespace {

using namespace zv;

void setUp(ZELVANE_DATA& d, ZV_CTRL& c, int n, bool pmq) {
  c.PI = std::numbers::pi;
  c.TWOPI = 2 * c.PI;
  c.PIOVER2 = c.PI / 2;
  c.PIOVER4 = c.PI / 4;
  c.PIOVER180 = c.PI / 180;
  c.MAXELEMENTS = n + 1;  // room for the closing 0
  ARRAYSETUP(d, c, std::size_t{1} << 30);
  for (int i = 1; i <= n; ++i) {
    d.NT(i) = NT_DRIFT;
    d.A(1, i) = 20.0;
  }
  if (pmq) {
    d.NT(1) = NT_PMQ;
    d.A(1, 1) = 20.0;  // T/m
    d.A(2, 1) = 20.0;  // mm
    d.A(3, 1) = 5.0;
    d.A(4, 1) = 12.0;
  }
  d.N1 = d.NP1 = d.NEL1 = 1;
  d.N2 = d.NP2 = d.NEL2 = n;
  d.W = 2.0;
  d.XI = 1.0;
  d.WAVEL = 1000.0 * c.CLIGHT / d.FREQ;
}

void traceLine(benchmark::State& state, bool pmq) {
  const int n = static_cast<int>(state.range(0));
  ZELVANE_DATA d;
  ZV_CTRL c;
  setUp(d, c, n, pmq);
  NullTracePlot plot;
  NullApertureSink sink;
  TraceContext t{d, c, plot, sink};
  for (auto _ : state) {
    FOLLOW(t, 0);
    benchmark::DoNotOptimize(d.SIG);
  }
  // Seconds per traced element.
  state.counters["per_element"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void DriftLine(benchmark::State& state) { traceLine(state, false); }
void DriftLineWithPmqAtStart(benchmark::State& state) { traceLine(state, true); }

}  // namespace

BENCHMARK(DriftLine)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(DriftLineWithPmqAtStart)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
