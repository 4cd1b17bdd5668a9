// The floor of every step: one full 5x5 transfer and one drift of a
// sigma-matrix and transfer-matrix pair.
#include <benchmark/benchmark.h>

#include "engine/model/beam_matrices.h"

namespace {

zv::ZELVANE_DATA pair() {
  zv::ZELVANE_DATA d;
  for (int i = 1; i <= 5; ++i)
    for (int j = 1; j <= 5; ++j) {
      d.SIG(i, j) = 1.0 / (i + j);
      d.RM(i, j) = (i == j) ? 1.0 : 0.01 * (i - j);
    }
  return d;
}

void BM_RSRT(benchmark::State& state) {
  zv::ZELVANE_DATA d = pair();
  zv::Mat5 R = zv::Mat5::identity();
  R(1, 2) = R(3, 4) = 0.0025;
  R(2, 1) = -0.001;
  R(4, 3) = 0.001;
  for (auto _ : state) {
    zv::RSRT(d, R);
    benchmark::DoNotOptimize(d.SIG);
    benchmark::DoNotOptimize(d.RM);
  }
}
BENCHMARK(BM_RSRT);

void BM_DTRANS(benchmark::State& state) {
  zv::ZELVANE_DATA d = pair();
  for (auto _ : state) {
    zv::DTRANS(d, 2.5);
    benchmark::DoNotOptimize(d.SIG);
    benchmark::DoNotOptimize(d.RM);
  }
}
BENCHMARK(BM_DTRANS);

}  // namespace
