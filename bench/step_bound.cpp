// The time of the slowest traces the step bound allows: lines of each kind
// of step cut so that one trace takes close to MAX_TRACE_STEPS steps. The
// bound is chosen so that the slowest of them takes a few seconds. The floor
// is the cheapest step there is, a drift without current.
#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "engine/model/array_setup.h"
#include "engine/trace/follow.h"
#include "engine/trace/trace_steps.h"
#include "tests/support/fodo_graph.h"

namespace {

using namespace zv;

// SMAX (and PQSMAX) as small as the bound allows.
void atTheBound(ZELVANE_DATA& d, const ZV_CTRL& c) {
  double lo = 1e-9, hi = 100.0;
  for (int i = 0; i < 200; ++i) {
    const double s = std::sqrt(lo * hi);
    d.SMAX = d.PQSMAX = s;
    if (traceFits(TRACESTEPS(d, c))) hi = s;
    else lo = s;
  }
  d.SMAX = d.PQSMAX = hi;
}

struct Line {
  ZELVANE_DATA d;
  ZV_CTRL c;
  NullTracePlot plot;
  NullApertureSink sink;
  TraceContext t{d, c, plot, sink};

  // n elements set by `element`, traced at the step length that gives the
  // bound's number of steps (found by halving on the count).
  Line(int n, double current, const std::function<void(ZELVANE_DATA&, int)>& element) {
    c.PI = std::numbers::pi;
    c.TWOPI = 2 * c.PI;
    c.PIOVER2 = c.PI / 2;
    c.PIOVER4 = c.PI / 4;
    c.PIOVER180 = c.PI / 180;
    c.MAXELEMENTS = n + 1;
    ARRAYSETUP(d, c, std::size_t{1} << 30);
    for (int i = 1; i <= n; ++i) element(d, i);
    d.NT(n + 1) = NT_END;
    d.N1 = d.NP1 = d.NEL1 = 1;
    d.N2 = d.NP2 = d.NEL2 = n;
    d.W = 2.0;
    d.XI = current;
    d.WAVEL = 1000.0 * c.CLIGHT / d.FREQ;
    atTheBound(d, c);
  }
};

void report(benchmark::State& state, ZELVANE_DATA& d, const ZV_CTRL& c) {
  state.counters["steps"] = TRACESTEPS(d, c);
  state.counters["ns_per_step"] = benchmark::Counter(TRACESTEPS(d, c) * 1e-9 * static_cast<double>(state.iterations()),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void runSilent(benchmark::State& state, Line& line) {
  for (auto _ : state) {
    const TraceResult r = FOLLOW(line.t, 0);
    benchmark::DoNotOptimize(r);
    if (!r.traced) state.SkipWithError("refused");
  }
  report(state, line.d, line.c);
}

void drift(ZELVANE_DATA& d, int i, double L) {
  d.NT(i) = NT_DRIFT;
  d.A(1, i) = L;
}

// The floor: drifts, no current.
void BM_BoundDriftsNoCurrent(benchmark::State& state) {
  Line line(100, 0.0, [](ZELVANE_DATA& d, int i) { drift(d, i, 100.0); });
  runSilent(state, line);
}

// FODO cells with 10 mA: the common step, with space charge.
void fodo(ZELVANE_DATA& d, int i) {
  switch ((i - 1) % 4) {
    case 0:
    case 2: drift(d, i, 100.0); break;
    default:
      d.NT(i) = NT_QUAD;
      d.A(1, i) = (i - 1) % 4 == 1 ? 12.0 : -12.0;
      d.A(2, i) = 50.0;
  }
}
void BM_BoundFodoSpaceCharge(benchmark::State& state) {
  Line line(400, 10.0, fodo);
  runSilent(state, line);
}

// A PMQ channel with 10 mA: every step in a PMQ's field, summed over the
// neighbours within reach.
void BM_BoundPmqChannel(benchmark::State& state) {
  Line line(200, 10.0, [](ZELVANE_DATA& d, int i) {
    if (i % 2 == 1) {
      drift(d, i, 15.0);
      return;
    }
    d.NT(i) = NT_PMQ;
    d.A(1, i) = (i / 2) % 2 == 0 ? 60.0 : -60.0;
    d.A(2, i) = 20.0;
    d.A(3, i) = 5.0;
    d.A(4, i) = 12.0;
  });
  runSilent(state, line);
}

// DC columns with their fringe drifts, 10 mA: the field summed at every step.
void BM_BoundColumns(benchmark::State& state) {
  Line line(200, 10.0, [](ZELVANE_DATA& d, int i) {
    if (i % 2 == 1) {
      drift(d, i, 30.0);
      return;
    }
    d.NT(i) = NT_COLUMN;
    d.A(1, i) = 50.0;
    d.A(2, i) = 20.0;
    d.A(3, i) = 20.0;
    d.A(4, i) = 20.0;
  });
  runSilent(state, line);
}

// The plotted FODO trace of G at the bound: the profile drawn into the
// picture, merged per plot unit.
void BM_BoundFodoPlotted(benchmark::State& state) {
  test::FodoGraph g(100, 10.0);
  atTheBound(g.d, g.c);
  for (auto _ : state) {
    BKGND(g.p, 0);
    const TraceResult r = FOLLOW(g.t, 1);
    benchmark::DoNotOptimize(r);
    if (!r.traced) state.SkipWithError("refused");
  }
  report(state, g.d, g.c);
  state.counters["ops"] = static_cast<double>(g.drawing.target().ops.size());
}

}  // namespace

BENCHMARK(BM_BoundDriftsNoCurrent)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_BoundFodoSpaceCharge)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_BoundFodoPlotted)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_BoundPmqChannel)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_BoundColumns)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);
