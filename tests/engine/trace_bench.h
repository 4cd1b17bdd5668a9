#pragma once
// A beam line with the records, recording hooks and a trace context around
// it, for the tests of the maps and the trace. The hooks record what the
// trace asks of the layers above.
#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/step/trace_hooks.h"
#include "engine/model/zelvane_data.h"
#include "engine/model/zv_ctrl.h"

namespace zv::testing_trace {

struct RecordingPlot final : TracePlot {
  int steps = 0;
  std::vector<int> drwlip;       // panels in call order
  std::vector<int> unreached;    // panels marked not reached, in call order
  std::vector<int> copiesAfter;  // NEL at each picture copy
  int boxes = 0;
  void profileStep(ZELVANE_DATA&) override { ++steps; }
  void DRWLIP(ZELVANE_DATA&, int J) override { drwlip.push_back(J); }
  void notReached(ZELVANE_DATA&, int J) override { unreached.push_back(J); }
  void notInGraphicRange() override { ++boxes; }
  void copyPicture() override { copiesAfter.push_back(data ? data->NEL : 0); }
  const ZELVANE_DATA* data = nullptr;
};

struct RecordingSink final : ApertureSink {
  std::vector<std::string> lines;
  void line(std::string_view s) override { lines.emplace_back(s); }
};

struct Elem {
  int type;
  std::array<double, 5> a;
};
inline Elem drift(double L) { return {NT_DRIFT, {L, 0, 0, 0, 0}}; }
inline Elem lens(double fx, double fy) { return {NT_LENS, {fx, fy, 0, 0, 0}}; }
inline Elem quad(double g, double L) { return {NT_QUAD, {g, L, 0, 0, 0}}; }
inline Elem solenoid(double B, double L, double i = 0, double j = 0) { return {NT_SOLENOID, {B, L, i, j, 0}}; }
inline Elem bend(double deg, double rho, double n) { return {NT_BEND, {deg, rho, n, 0, 0}}; }
inline Elem edge(double deg, double rho, double gap) { return {NT_EDGE, {deg, rho, gap, 0, 0}}; }
inline Elem current(double dI) { return {NT_CURRENT, {dI, 0, 0, 0, 0}}; }
inline Elem ramp(double B1, double B2, double L) { return {NT_MAGRAMP, {B1, B2, L, 0, 0}}; }
inline Elem rotation(double deg) { return {NT_ROTATE, {deg, 0, 0, 0, 0}}; }

// The records of one run with a line of elements 1..n, a 0 after them and
// room for `spare` more, the ranges over the whole line, a 0.9 MeV proton
// beam at 425 MHz and the constants a data-file read derives.
struct Bench {
  ZELVANE_DATA d;
  ZV_CTRL c;
  RecordingPlot plot;
  RecordingSink sink;
  TraceContext t{d, c, plot, sink};

  explicit Bench(const std::vector<Elem>& elems, int spare = 1) {
    plot.data = &d;
    const int n = static_cast<int>(elems.size());
    const int cap = n + spare;
    d.NELMAX = cap;
    d.NT.v.assign(static_cast<std::size_t>(cap), 0);
    d.A.v.assign(static_cast<std::size_t>(5 * cap), 0.0);
    d.CMT.v.assign(static_cast<std::size_t>(cap), "");
    d.DIST.v.assign(static_cast<std::size_t>(cap + 1), 0.0);
    for (int i = 1; i <= n; ++i) {
      d.NT(i) = elems[static_cast<std::size_t>(i - 1)].type;
      for (int k = 1; k <= 5; ++k) d.A(k, i) = elems[static_cast<std::size_t>(i - 1)].a[static_cast<std::size_t>(k - 1)];
    }
    d.N1 = d.NP1 = d.NEL1 = 1;
    d.N2 = d.NP2 = d.NEL2 = n;
    c.PI = std::numbers::pi;
    c.PIOVER180 = c.PI / 180.0;
    d.WAVEL = 1000.0 * c.CLIGHT / d.FREQ;
  }
  Bench(const Bench&) = delete;
  Bench& operator=(const Bench&) = delete;

  // The reference particle of the beam, as a trace sets it up, for calling
  // maps on their own: forward, RM = identity, SIG as given.
  void atRest(const Mat5& sig = Mat5{}) {
    const double T = d.W / d.ER;
    d.BG = std::sqrt(T * (T + 2.0));
    d.GAM = T + 1.0;
    d.BETA = d.BG / d.GAM;
    d.BRHOF = d.ER / (d.Q * c.CLIGHT);
    d.SCON = std::abs(d.Q) * d.WAVEL * 9.0e-8 / d.ER;
    d.DIR = 1.0;
    d.SIG = sig;
    d.RM = Mat5::identity();
    d.XIRUN = d.XI;
  }
  // Magnetic rigidity of the beam [T m], from its momentum.
  double brho() const {
    const double pc = std::sqrt(d.W * (d.W + 2.0 * d.ER));  // MeV
    return pc / (c.CLIGHT * d.Q);
  }
};

inline Mat5 uprightBeam(double bx, double ax, double ex, double by, double ay, double ey, double dp = 0.0) {
  Mat5 s;
  s(1, 1) = bx * ex;
  s(1, 2) = s(2, 1) = -ax * ex;
  s(2, 2) = ex * (1 + ax * ax) / bx;
  s(3, 3) = by * ey;
  s(3, 4) = s(4, 3) = -ay * ey;
  s(4, 4) = ey * (1 + ay * ay) / by;
  s(5, 5) = dp * dp;
  return s;
}

// The end of a trace of a parallel y beam, as 8 digits give it: an upright
// x beam and a y beam of no size through a drift of 300 mm, a thin lens of
// 300 mm in y only and a drift of 100 mm; y is then exactly 0.09 mm^2 of
// size and nothing else, its other terms (and a determinant of -7.7E-17)
// the trace's rounding.
inline Mat5 parallelYBeamEnd() {
  Mat5 s;
  s(1, 1) = 7.8478647;
  s(1, 2) = s(2, 1) = 0.51572444;
  s(2, 2) = 1.3081224;
  s(3, 3) = 0.09;
  s(3, 4) = s(4, 3) = -2.9605947e-17;
  s(4, 4) = -8.5117099e-16;
  return s;
}

inline double maxAbsDiff(const Mat5& a, const Mat5& b, int n = 5) {
  double m = 0.0;
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) m = std::max(m, std::abs(a(i, j) - b(i, j)));
  return m;
}

// M^T J M - J over the transverse 4x4 block, J = diag of [[0,1],[-1,0]].
inline double symplecticError(const Mat5& M) {
  auto J = [](int i, int j) {
    if (i == j - 1 && i % 2 == 1) return 1.0;
    if (i == j + 1 && j % 2 == 1) return -1.0;
    return 0.0;
  };
  double m = 0.0;
  for (int i = 1; i <= 4; ++i)
    for (int j = 1; j <= 4; ++j) {
      double s = 0.0;
      for (int k = 1; k <= 4; ++k)
        for (int l = 1; l <= 4; ++l) s += M(k, i) * J(k, l) * M(l, j);
      m = std::max(m, std::abs(s - J(i, j)));
    }
  return m;
}

inline double emittance(const Mat5& s, int plane) {
  const int k = 2 * plane - 1;
  return std::sqrt(s(k, k) * s(k + 1, k + 1) - s(k, k + 1) * s(k, k + 1));
}

}  // namespace zv::testing_trace
