// Tokenising lines and reading whole data files: lines per second of the
// tokeniser, elements per second of the reader as the beam line grows.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "datafile/read_zvx_namelist.h"
#include "engine/model/array_setup.h"

namespace {

// Every reader box answers 1 and the quit after a read error does nothing, so an error neither
// waits for a user nor ends the benchmark.
struct NoBox : zv::NamelistErrorBox {
  int showReaderBox(const zv::ReaderBox&) override { return 1; }
  void quitAfterReadError(int) override {}
};

void BM_Break0Line(benchmark::State& state) {
  zv::LINEPARSERDATA lp;
  const std::string line = " A(1,12)= 125.5, 2.25E-3 -0.5 1 0  CMT(12)='Quad 12' ! a note";
  for (auto _ : state) {
    lp.JCHR = line;
    // One line that holds indexed names, numbers with exponents, quoted text and a trailing note.
    zv::BREAK0(lp, nullptr, 1, -2);
    benchmark::DoNotOptimize(lp.NPBK);
  }
  // Items are lines, one per iteration.
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Break0Line);

std::string beamLine(int n) {
  std::string t = "&DATA\n W=2 FREQ=425 N1=1 N2=" + std::to_string(n) + "\n";
  // For example, beamLine(2) gives "&DATA", a header with N2=2, two element lines each setting NT,
  // CMT and A(1,e), and then "&END".
  for (int e = 1; e <= n; ++e)
    t += " NT(" + std::to_string(e) + ")=3 CMT(" + std::to_string(e) + ")='Q" + std::to_string(e) + "' A(1," +
         std::to_string(e) + ")=100.0 12.5\n";
  return t + "&END\n";
}

void BM_ReadBeamLine(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::string text = beamLine(n);
  zv::ZELVANE_DATA d;
  zv::ZV_CTRL c;
  // Element room is raised to 10000 so that the largest run fits.
  c.MAXELEMENTS = 10000;
  zv::ARRAYSETUP(d, c, std::size_t{1} << 30);
  zv::FORMATDATA fd;
  zv::FILLCHN(fd);
  zv::LINEPARSERDATA lp;
  NoBox box;
  for (auto _ : state) {
    // A fresh stream and source each iteration, so every read starts at the first line.
    std::istringstream in(text);
    zv::LineSource src(in, "bench.zvx");
    int status = 0;
    zv::READZVXNAMELIST(d, c, lp, fd, src, zv::DATAUNIT, status, box);
    // A nonzero status marks the run as failed instead of timing a broken read.
    if (status != 0) state.SkipWithError("the beam line did not read");
  }
  // Items are elements, so the rate compares across line lengths.
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ReadBeamLine)->Arg(10)->Arg(1000)->Arg(10000);

void BM_Findfmats(benchmark::State& state) {
  zv::FORMATDATA fd;
  zv::FILLCHN(fd);
  for (auto _ : state) {
    zv::FINDFMATS(fd, {425.0, 0.5, -2.25, 1.5e-5, 123456789.0, 2.0e7}, 8);
    benchmark::DoNotOptimize(fd.VALTEXT);
  }
  state.SetItemsProcessed(state.iterations() * 6);
}
BENCHMARK(BM_Findfmats);

}  // namespace
