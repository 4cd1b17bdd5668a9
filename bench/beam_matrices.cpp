// The floor of every step: one full 5x5 transfer and one drift of a
// sigma-matrix and transfer-matrix pair; and what leaving out the products
// with known zeros buys: a quadrupole's half step through the dense kernel,
// through the kernel of its shape, and through that on a decoupled beam.
#include <benchmark/benchmark.h>

#include "engine/model/beam_matrices.h"
#include "engine/model/transfer_map.h"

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

void BM_QuadHalfStep(benchmark::State& state) {
  zv::ZELVANE_DATA d = pair();
  const int kernel = static_cast<int>(state.range(0));
  if (kernel == 2) {  // an upright beam and a transfer matrix without coupling
    zv::clearCoupling(d.SIG);
    zv::clearCoupling(d.RM);
  }
  zv::Mat5 R = zv::Mat5::identity();
  R(1, 1) = R(2, 2) = 0.999;
  R(1, 2) = 0.0025;
  R(2, 1) = -0.8;
  R(3, 3) = R(4, 4) = 1.001;
  R(3, 4) = 0.0025;
  R(4, 3) = 0.8;
  const zv::TransferMap map(R);
  for (auto _ : state) {
    if (kernel == 0)
      zv::transfer<zv::MapShape::Dense>(map, d.SIG, d.RM);
    else if (kernel == 1)
      zv::transfer<zv::MapShape::Uncoupled>(map, d.SIG, d.RM);
    else
      zv::transfer<zv::MapShape::Uncoupled, true>(map, d.SIG, d.RM);
    benchmark::DoNotOptimize(d.SIG);
    benchmark::DoNotOptimize(d.RM);
  }
  state.SetLabel(kernel == 0 ? "dense" : kernel == 1 ? "uncoupled" : "uncoupled, decoupled beam");
}
BENCHMARK(BM_QuadHalfStep)->Arg(0)->Arg(1)->Arg(2);

}  // namespace
