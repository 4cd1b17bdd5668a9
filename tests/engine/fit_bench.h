#pragma once
// A beam line with what matching works on around it: a screen that records
// every line, POSITN and bell, the number texts, the run's match record.
#include <string>
#include <vector>

#include "engine/fit/fit_hooks.h"
#include "engine/fit/match_driver.h"
#include "tests/engine/trace_bench.h"
#include "text/format_data.h"

namespace zv::testing_trace {

struct RecordingScreen final : FitScreen {
  std::vector<std::string> lines;  // "POSITN", "bell", the text written, or "under: " and the text
  void POSITN() override { lines.push_back("POSITN"); }
  void WRTSS(int, int, const std::string& t) override { lines.push_back(t); }
  void bell() override { lines.push_back("bell"); }
  void underColumn(const std::string& t) override { lines.push_back("under: " + t); }
  int count(const std::string& s) const {
    int n = 0;
    for (const std::string& l : lines) n += l == s;
    return n;
  }
};

struct FitBench : Bench {
  RecordingScreen screen;
  FORMATDATA fd;
  MATCHDATA m;
  FitContext f{d, c, sink, screen};

  explicit FitBench(const std::vector<Elem>& elems, int spare = 1) : Bench(elems, spare) { FILLCHN(fd); }

  // The command of key code NTP + 64 (M 13, N 14, ! -31); the lines it wrote.
  const std::vector<std::string>& command(int NTP) {
    screen.lines.clear();
    d.NTP = NTP;
    MATCHFIND(f, fd, m);
    return screen.lines;
  }
  // A fitting variable in slot k, coupled to A(c, ce) with sign ck when c > 0.
  void slot(int k, int p, int e, int c = 0, int ce = 0, int ck = 1) {
    d.MP(1, k) = p;
    d.MP(2, k) = e;
    d.MVC(1, k) = c;
    d.MVC(2, k) = ce;
    d.MVC(3, k) = c > 0 ? ck : 0;
  }
};

// 2x2 matrices of one plane, multiplied as the beam meets them; a thin lens
// of focal length 0 is no lens, as in the lens map.
struct M2 {
  double m[2][2];
  static M2 lens(double f) { return f == 0.0 ? M2{{{1.0, 0.0}, {0.0, 1.0}}} : M2{{{1.0, 0.0}, {-1000.0 / f, 1.0}}}; }
  static M2 drift(double L) { return {{{1.0, L / 1000.0}, {0.0, 1.0}}}; }
  M2 then(const M2& b) const {  // b after this
    M2 r{};
    for (int i = 0; i < 2; ++i)
      for (int j = 0; j < 2; ++j) r.m[i][j] = b.m[i][0] * m[0][j] + b.m[i][1] * m[1][j];
    return r;
  }
};

// The twiss parameters (alpha, beta) after the 2x2 transfer matrix m of one
// plane: beta2 = m11^2 beta - 2 m11 m12 alpha + m12^2 gamma,
// alpha2 = -m11 m21 beta + (m11 m22 + m12 m21) alpha - m12 m22 gamma.
struct Twiss2 {
  double alpha, beta;
};
inline Twiss2 transported(const double m[2][2], Twiss2 t) {
  const double g = (1.0 + t.alpha * t.alpha) / t.beta;
  return {-m[0][0] * m[1][0] * t.beta + (m[0][0] * m[1][1] + m[0][1] * m[1][0]) * t.alpha - m[0][1] * m[1][1] * g,
          m[0][0] * m[0][0] * t.beta - 2.0 * m[0][0] * m[0][1] * t.alpha + m[0][1] * m[0][1] * g};
}

// The mismatch factor of two ellipses from their sigma-matrix overlap:
// R = beta1 gamma2 + beta2 gamma1 - 2 alpha1 alpha2, M = sqrt((R + sqrt(R^2 - 4)) / 2) - 1.
inline double mismatch(Twiss2 a, Twiss2 b) {
  const double ga = (1.0 + a.alpha * a.alpha) / a.beta, gb = (1.0 + b.alpha * b.alpha) / b.beta;
  const double R = a.beta * gb + b.beta * ga - 2.0 * a.alpha * b.alpha;
  return std::sqrt((R + std::sqrt(std::max(0.0, R * R - 4.0))) / 2.0) - 1.0;
}

}  // namespace zv::testing_trace
