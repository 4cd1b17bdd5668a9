#pragma once
// A line with a beam, traced by the trace driver, and a profile that
// records where every integration step ends.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/model/beam_matrices.h"
#include "engine/step/trace_hooks.h"
#include "engine/trace/follow.h"
#include "tests/engine/fields_line.h"
#include "tests/engine/fields_ode.h"

namespace zv::testing_fields {

// Records the path position at the end of every step of a plotted trace.
class StepRecorder final : public TracePlot {
 public:
  std::vector<double> ends;
  void profileStep(ZELVANE_DATA& d) override { ends.push_back(d.DIS); }
  void DRWLIP(ZELVANE_DATA&, int) override {}
  void notInGraphicRange() override {}
  void copyPicture() override {}
  // Steps that end within (a, b].
  int stepsIn(double a, double b) const {
    int n = 0;
    for (double z : ends) n += (z > a + 1e-9 && z <= b + 1e-9) ? 1 : 0;
    return n;
  }
};

struct FieldTrace {
  ZELVANE_DATA d;
  ZV_CTRL c;
  StepRecorder steps;
  NullApertureSink sink;
  TraceContext t{d, c, steps, sink};

  explicit FieldTrace(const std::vector<Elem>& elems, double w = 2.0) : d(lineOf(elems)) {
    c.PI = std::numbers::pi;
    c.TWOPI = 2 * c.PI;
    c.PIOVER2 = c.PI / 2;
    c.PIOVER4 = c.PI / 4;
    c.PIOVER180 = c.PI / 180;
    d.W = w;
    d.WAVEL = 1000.0 * c.CLIGHT / d.FREQ;
    d.BEAMI = Vec1<double, 4>{{0.5, 1.2, -0.3, 0.8}};
    d.EMITI = Vec1<double, 2>{{2.0, 3.0}};
    d.RRRI = Mat5::identity();
  }
  FieldTrace(const FieldTrace&) = delete;
  FieldTrace& operator=(const FieldTrace&) = delete;

  // Rigidity [T m] and beta, gamma of kinetic energy w.
  double brho(double w) const { return d.ER / (d.Q * c.CLIGHT) * std::sqrt(w / d.ER * (w / d.ER + 2)); }

  // Traces from element `from` to `to` (backward when to < from), plotted so
  // that the step ends are recorded. IBS = 0 starts from BEAMI, EMITI.
  void trace(int from, int to, int ibs = 0, int nel1 = 1) {
    d.N1 = from;
    d.N2 = to;
    d.NP1 = 1;
    d.NEL1 = nel1;
    d.NP2 = d.NEL2 = d.NE;
    d.IBS = ibs;
    steps.ends.clear();
    FOLLOW(t, 1);
  }

  // The element's x and y blocks of RM.
  Mat2 xBlock() const { return {d.RM(1, 1), d.RM(1, 2), d.RM(2, 1), d.RM(2, 2)}; }
  Mat2 yBlock() const { return {d.RM(3, 3), d.RM(3, 4), d.RM(4, 3), d.RM(4, 4)}; }
};

// The transverse beam (and its coupling to the momentum spread) back where
// it started, to a relative 1e-9.
inline void expectBeamReturned(const Mat5& sig, const Mat5& start, int planes = 5) {
  for (int i = 1; i <= planes; ++i)
    for (int j = 1; j <= planes; ++j)
      EXPECT_NEAR(sig(i, j), start(i, j), 1e-9 * (1 + std::abs(start(i, j)))) << i << "," << j;
}

}  // namespace zv::testing_fields
