// A silent trace with current, per integration step, beside the machine's
// floor measured in the same run: a dense 5x5 congruence S = R S R^T.
//
// Every benchmark that traces runs, in each iteration, one trace and then as
// many floor congruences as the trace has steps, and counts both:
//   ns_per_step     the trace's time per step (its elements' setup included)
//   floor_ns        one congruence
//   step_per_floor  their ratio, the figure to watch (at most 2 for the FODO)
// Run with --benchmark_repetitions=9 --benchmark_report_aggregates_only=true
// and read the medians; a loaded machine slows both alike.
//
// Lines: a FODO channel (drift, focusing quadrupole, drift, defocusing
// quadrupole) and a coupled one (drift, solenoid, rotation, solenoid of the
// opposite field), whose tilted beam takes the space-charge kick in its
// principal frame at every step.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <numbers>
#include <vector>

#include "bench/fodo_line.h"
#include "engine/trace/follow.h"

namespace {

using Clock = std::chrono::steady_clock;

// The floor: S = R S R^T in place, as plainly as it can be written, compiled
// with the same flags as the trace.
[[gnu::noinline]] void congruence(double (&S)[5][5], const double (&R)[5][5]) {
  double T[5][5];
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 5; ++j) {
      double s = 0.0;
      for (int k = 0; k < 5; ++k) s += R[i][k] * S[k][j];
      T[i][j] = s;
    }
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 5; ++j) {
      double s = 0.0;
      for (int k = 0; k < 5; ++k) s += T[i][k] * R[j][k];
      S[i][j] = s;
    }
}

struct Floor {
  double S[5][5]{}, R[5][5]{};
  // R orthogonal and dense (rotations in five planes), so that S keeps its
  // size however often it is applied.
  Floor() {
    for (int i = 0; i < 5; ++i) {
      R[i][i] = 1.0;
      S[i][i] = 1.0 + i;
    }
    const int planes[5][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {0, 4}};
    for (const auto& p : planes) {
      const double c = std::cos(0.3 + p[0]), s = std::sin(0.3 + p[0]);
      for (int i = 0; i < 5; ++i) {
        const double a = R[i][p[0]], b = R[i][p[1]];
        R[i][p[0]] = c * a - s * b;
        R[i][p[1]] = s * a + c * b;
      }
    }
  }
  void run(long n) {
    for (long i = 0; i < n; ++i) {
      congruence(S, R);
      benchmark::DoNotOptimize(S);
    }
  }
};

struct Elem {
  int type;
  double a1, a2;
};
const std::vector<Elem> FODO_CELL{
    {zv::NT_DRIFT, 100.0, 0.0}, {zv::NT_QUAD, 12.0, 50.0}, {zv::NT_DRIFT, 100.0, 0.0}, {zv::NT_QUAD, -12.0, 50.0}};
const std::vector<Elem> COUPLED_CELL{{zv::NT_DRIFT, 100.0, 0.0},
                                     {zv::NT_SOLENOID, 10000.0, 50.0},
                                     {zv::NT_ROTATE, 10.0, 0.0},
                                     {zv::NT_SOLENOID, -10000.0, 50.0}};

// Counts the integration steps of a plotted trace, drawing nothing.
struct StepCounter final : zv::TracePlot {
  long steps = 0;
  void profileStep(zv::ZELVANE_DATA&) override { ++steps; }
  void DRWLIP(zv::ZELVANE_DATA&, int) override {}
  void notInGraphicRange() override {}
  void copyPicture() override {}
};

// The cell repeated until the line has at least `elements` elements, a 0
// after them, 10 mA of 0.9 MeV protons.
struct LineRun {
  zv::ZELVANE_DATA d;
  zv::ZV_CTRL c;
  StepCounter plot;
  zv::NullApertureSink sink;
  zv::TraceContext t{d, c, plot, sink};
  int elements = 0;
  long steps = 0;

  LineRun(const std::vector<Elem>& cell, int atLeast, double smax) {
    const int cells = (atLeast + static_cast<int>(cell.size()) - 1) / static_cast<int>(cell.size());
    elements = cells * static_cast<int>(cell.size());
    bench::sizeLine(d, elements);
    for (int n = 1; n <= elements; ++n) {
      const Elem& e = cell[static_cast<std::size_t>(n - 1) % cell.size()];
      d.NT(n) = e.type;
      d.A(1, n) = e.a1;
      d.A(2, n) = e.a2;
    }
    bench::traceWholeLine(d, c, elements, smax);
    zv::FOLLOW(t, 1);  // counts the steps
    steps = plot.steps;
  }
};

// Each iteration: one silent trace, then as many floor congruences as it
// has steps; the iteration's time is the trace's.
void againstFloor(benchmark::State& state, LineRun& run) {
  Floor floor;
  double traceNs = 0.0, floorNs = 0.0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    zv::FOLLOW(run.t, 0);
    benchmark::DoNotOptimize(run.d.SIG);
    const auto t1 = Clock::now();
    floor.run(run.steps);
    const auto t2 = Clock::now();
    const double trace = std::chrono::duration<double, std::nano>(t1 - t0).count();
    traceNs += trace;
    floorNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
    state.SetIterationTime(trace * 1e-9);
  }
  const double n = static_cast<double>(state.iterations());
  const double step = traceNs / (n * static_cast<double>(run.steps));
  const double congruenceNs = floorNs / (n * static_cast<double>(run.steps));
  state.counters["ns_per_step"] = step;
  state.counters["floor_ns"] = congruenceNs;
  state.counters["step_per_floor"] = step / congruenceNs;
  state.counters["ns_per_element"] = traceNs / (n * run.elements);
  state.counters["steps"] = static_cast<double>(run.steps);
}

void BM_Floor(benchmark::State& state) {
  Floor floor;
  for (auto _ : state) floor.run(1);
}
BENCHMARK(BM_Floor);

// 400 elements at SMAX 5 mm and 1 mm.
void BM_FodoTrace(benchmark::State& state) {
  LineRun run(FODO_CELL, 400, static_cast<double>(state.range(0)) / 10.0);
  againstFloor(state, run);
}
BENCHMARK(BM_FodoTrace)->Arg(50)->Arg(10)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The step must stay flat as the line grows (SMAX 5 mm).
void BM_TracePerElement(benchmark::State& state) {
  LineRun run(FODO_CELL, static_cast<int>(state.range(0)), 5.0);
  againstFloor(state, run);
}
BENCHMARK(BM_TracePerElement)->Arg(100)->Arg(1000)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_CoupledTrace(benchmark::State& state) {
  LineRun run(COUPLED_CELL, 400, static_cast<double>(state.range(0)) / 10.0);
  againstFloor(state, run);
}
BENCHMARK(BM_CoupledTrace)->Arg(50)->Arg(10)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
