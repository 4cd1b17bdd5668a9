// A trace's results stay the same bit for bit: the examples and a long
// random line with every element type (tests/fixtures/app/random_line.zvx)
// are read as the program reads them and traced forward and backward, and
// SIG, RM, the Twiss values, the aperture maxima and the reference particle
// are compared with the values in tests/fixtures/app/trace_bits.txt.
//
// The fixture holds exact doubles (C hex floats) and the machine that
// recorded them. On that machine every value must match bit for bit, in
// every build (optimised, native or not: contraction is off everywhere).
// Elsewhere the C library's sin, cos, atan2 and exp may round differently,
// so a value may differ by a few units in the last place of its quantity's
// scale.
//
// To record the values again (only after a change meant to change the
// physics): scripts/record-trace-bits.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#if defined(__GLIBC__)
#include <gnu/libc-version.h>
#endif

#include "app/start_arrays.h"
#include "app/zelvane.h"
#include "engine/trace/follow.h"
#include "tests/app/winchecker_fixture.h"

namespace zv {
namespace {

using testing::ProgramOnScript;

const std::string FIXTURE = std::string(ZV_FIXTURES) + "/app/trace_bits.txt";

struct TraceCase {
  const char* name;
  std::string file;
  bool backward = false;
  int ichrom = -1;  // -1: as the file says
  int ibs = -1;     // -1: as the file says
};

const std::string EX = std::string(ZV_EXAMPLES) + "/";
const std::string LINE = std::string(ZV_FIXTURES) + "/app/random_line.zvx";

const std::vector<TraceCase> CASES{
    {"fodo forward", EX + "fodo.zvx", false, -1},
    {"fodo backward", EX + "fodo.zvx", true, -1},
    {"bend_edges forward", EX + "bend_edges.zvx", false, -1},
    {"bend_edges backward", EX + "bend_edges.zvx", true, -1},
    {"doublet_waist forward", EX + "doublet_waist.zvx", false, -1},
    {"doublet_waist backward", EX + "doublet_waist.zvx", true, -1},
    {"random forward", LINE, false, 0},
    {"random backward", LINE, true, 0},
    {"random chromatic forward", LINE, false, 1},
    {"random chromatic backward", LINE, true, 1},
    {"random from slot 15 forward", LINE, false, 0, 15},
    {"random from slot 15 backward", LINE, true, 0, 15},
};

using Values = std::map<std::string, std::vector<double>>;

// The file read as the program reads it at start-up, with the case's
// changes made.
void readCase(Program& p, const TraceCase& tc) {
  p.C.MAXELEMENTS = 400;
  p.C.ROTATEWARNING = false;
  FILLCHN(p.FD);
  startArrays(p.D, p.C, p.FD, p.kit);
  p.C.FILNAM = tc.file;
  const std::filesystem::path here = std::filesystem::current_path();
  p.steps.OPENNEWFILE(p);
  READINGSTEPS(p);
  std::filesystem::current_path(here);
  EXPECT_EQ(p.NLISTSTATUS, 0) << tc.file;
  ZELVANE_DATA& d = p.D;
  if (tc.ichrom >= 0) d.ICHROM = tc.ichrom;
  if (tc.ibs >= 0) d.IBS = tc.ibs;
  if (tc.backward) std::swap(d.N1, d.N2);
}

// The case traced silently with the aperture maxima kept (as while the
// aperture file is open), and what it left.
Values traceCase(const TraceCase& tc) {
  ProgramOnScript s;
  Program& p = s.p;
  readCase(p, tc);
  ZELVANE_DATA& d = p.D;
  p.C.IAPER = 1;
  NullTracePlot plot;
  NullApertureSink sink;
  TraceContext t{d, p.C, plot, sink};
  EXPECT_TRUE(FOLLOW(t, 0).traced);

  Values v;
  for (int i = 1; i <= 5; ++i)
    for (int j = 1; j <= 5; ++j) {
      v["SIG"].push_back(d.SIG(i, j));
      v["RM"].push_back(d.RM(i, j));
    }
  v["BEAMO"] = {d.BEAMO(1), d.BEAMO(2), d.BEAMO(3), d.BEAMO(4)};
  v["EMITO"] = {d.EMITO(1), d.EMITO(2)};
  v["maxima"] = {d.APRMAX, d.PCXMAX, d.PCYMAX};
  v["particle"] = {d.WW, d.BG, d.PHI, d.DIS};
  return v;
}

// The processor and C library, which decide how sin, cos and atan2 round.
std::string machine() {
  std::ifstream in("/proc/cpuinfo");
  std::map<std::string, std::string> f;
  for (std::string line; std::getline(in, line) && !line.empty();) {
    const auto colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::string key = line.substr(0, colon);
    while (!key.empty() && (key.back() == ' ' || key.back() == '\t')) key.pop_back();
    f[key] = colon + 2 <= line.size() ? line.substr(colon + 2) : "";
  }
  std::string m = f["model name"] + ", family " + f["cpu family"] + " model " + f["model"] + " stepping " +
                  f["stepping"];
#if defined(__GLIBC__)
  m += ", glibc " + std::string(gnu_get_libc_version());
#endif
  return m;
}

std::string hex(double x) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%a", x);
  return buf;
}

struct Recorded {
  std::string machine;
  std::map<std::string, Values> cases;
};

Recorded readFixture() {
  Recorded r;
  std::ifstream in(FIXTURE);
  std::string current;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream ls(line);
    std::string key;
    ls >> key;
    if (key == "machine") {
      std::getline(ls >> std::ws, r.machine);
    } else if (key == "case") {
      std::getline(ls >> std::ws, current);
    } else {
      std::vector<double>& out = r.cases[current][key];
      for (std::string w; ls >> w;) out.push_back(std::strtod(w.c_str(), nullptr));
    }
  }
  return r;
}

void writeFixture() {
  std::ofstream out(FIXTURE);
  out << "# Results of silent traces (aperture maxima kept) of the cases of tests/app/trace_bits_test.cpp,\n"
         "# as C hex floats: SIG and RM row by row, BEAMO, EMITO, the maxima APRMAX PCXMAX PCYMAX and\n"
         "# the particle WW BG PHI DIS after the trace. Recorded by scripts/record-trace-bits.\n";
  out << "machine " << machine() << "\n";
  for (const TraceCase& tc : CASES) {
    out << "case " << tc.name << "\n";
    for (const auto& [key, vals] : traceCase(tc)) {
      out << key;
      for (double x : vals) out << ' ' << hex(x);
      out << "\n";
    }
  }
}

// A few units in the last place of the largest value of the quantity.
bool nearInUlps(double got, double want, double scale) {
  constexpr double ULPS = 16.0;
  return std::abs(got - want) <= ULPS * (std::nextafter(scale, INFINITY) - scale);
}

TEST(TraceBits, TracesGiveTheRecordedResultsBitForBit) {
  if (std::getenv("ZV_RECORD_TRACE_BITS") != nullptr) {
    writeFixture();
    GTEST_SKIP() << "recorded " << FIXTURE;
  }
  const Recorded r = readFixture();
  ASSERT_EQ(r.cases.size(), CASES.size()) << FIXTURE;
  const bool sameMachine = r.machine == machine();
  if (!sameMachine) std::cout << "recorded on " << r.machine << ": comparing to a few units in the last place\n";
  for (const TraceCase& tc : CASES) {
    SCOPED_TRACE(tc.name);
    const auto it = r.cases.find(tc.name);
    ASSERT_NE(it, r.cases.end());
    const Values got = traceCase(tc);
    ASSERT_EQ(got.size(), it->second.size());
    for (const auto& [key, want] : it->second) {
      SCOPED_TRACE(key);
      const std::vector<double>& g = got.at(key);
      ASSERT_EQ(g.size(), want.size());
      double scale = 0.0;
      for (double w : want) scale = std::max(scale, std::abs(w));
      for (std::size_t i = 0; i < want.size(); ++i) {
        if (sameMachine)
          EXPECT_EQ(std::bit_cast<std::uint64_t>(g[i]), std::bit_cast<std::uint64_t>(want[i]))
              << "value " << i << ": " << hex(g[i]) << " recorded " << hex(want[i]);
        else
          EXPECT_TRUE(nearInUlps(g[i], want[i], scale)) << "value " << i << ": " << g[i] << " recorded " << want[i];
      }
    }
  }
}

// The fixture is worth comparing with: the random line holds every element
// type, and every case carries a finite beam of both planes to its end,
// coupled where the line rotates it.
TEST(TraceBits, TheCasesTraceFiniteBeamsThroughEveryElementType) {
  ProgramOnScript s;
  readCase(s.p, CASES[6]);
  std::set<int> types;
  for (int n = s.p.D.N1; n <= s.p.D.N2; ++n) types.insert(s.p.D.NT(n));
  for (int type = NT_DRIFT; type <= NT_RFQB; ++type) EXPECT_TRUE(types.count(type)) << "type " << type;
  for (const TraceCase& tc : CASES) {
    SCOPED_TRACE(tc.name);
    const Values v = traceCase(tc);
    for (const auto& [key, vals] : v)
      for (double x : vals) EXPECT_TRUE(std::isfinite(x)) << key;
    EXPECT_GT(v.at("EMITO")[0], 0.0);
    EXPECT_GT(v.at("EMITO")[1], 0.0);
    if (tc.file == LINE) {
      EXPECT_NE(v.at("SIG")[2], 0.0);  // SIG(1,3): x-y coupled
    }
  }
}

}  // namespace
}  // namespace zv
