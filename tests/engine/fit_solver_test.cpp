// The secant solver on small systems handed to it in place of the matching
// objective: converged values against the known roots (not the paths), the
// least-squares branch against the normal equations solved here, the early
// returns and the bounds on rejected and stopped solves.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "engine/fit/solver.h"

namespace zv {
namespace {

// A system F(X) with FC = the largest |F(i)|; calls counted, points kept.
using Residuals = std::function<void(const Vec1<double, 4>&, Vec1<double, 4>&)>;
struct Small {
  Small(int nm, Residuals r) : NM(nm), residuals(std::move(r)) {}
  ZELVANE_DATA d;
  DUNI_STATE g;
  int NM;
  Residuals residuals;
  std::function<bool(const Vec1<double, 4>&)> accept = [](const Vec1<double, 4>&) { return true; };
  int calls = 0;
  std::vector<Vec1<double, 4>> points;
  std::vector<double> merits;
  int stopAt = 0;      // the call that asks the solve to stop (0: none)
  int rejectCall = 0;  // a call whose point is rejected (0: none)
  bool norm = false;   // FC the length of F instead of its largest entry

  bool operator()() {
    ++calls;
    points.push_back(d.X);
    d.JF = accept(d.X) && calls != rejectCall ? 0 : 1;
    if (d.JF == 1) {
      d.FC = 0.0;
      merits.push_back(-1.0);
      return calls != stopAt;
    }
    residuals(d.X, d.F);
    d.FC = 0.0;
    for (int i = 1; i <= NM; ++i) d.FC = norm ? std::hypot(d.FC, d.F(i)) : std::max(d.FC, std::abs(d.F(i)));
    merits.push_back(d.FC);
    return calls != stopAt;
  }
  // The entry point, evaluated as the driver does before the solve.
  void start(std::vector<double> x) {
    d.NV = static_cast<int>(x.size());
    for (int i = 1; i <= d.NV; ++i) d.X(i) = x[static_cast<std::size_t>(i - 1)];
    (*this)();
    calls = 0;
    points.clear();
    merits.clear();
  }
  void solve(double DD, int MM) {
    NLS(d, g, NM, DD, MM, [this] { return (*this)(); });
  }
};

TEST(Nls, LinearSystemIsSolved) {
  Small s(2, [](const Vec1<double, 4>& x, Vec1<double, 4>& F) {
            F(1) = 2.0 * x(1) + x(2) - 3.0;
            F(2) = x(1) - x(2) + 0.5;
          });
  s.start({0.4, 2.0});
  s.solve(1e-10, 10);
  EXPECT_NEAR(s.d.X(1), 2.5 / 3.0, 1e-9);
  EXPECT_NEAR(s.d.X(2), 4.0 / 3.0, 1e-9);
  EXPECT_LE(s.d.FC, 1e-10);
  // The last evaluation is the point returned.
  EXPECT_EQ(s.points.back(), s.d.X);
}

TEST(Nls, MildlyNonlinearSystemFromAZeroVariable) {
  Small s(2, [](const Vec1<double, 4>& x, Vec1<double, 4>& F) {
            F(1) = x(1) + 0.1 * x(2) * x(2) - 1.1;
            F(2) = x(2) - 0.2 * x(1) * x(1) - 0.8;
          });
  s.start({0.0, 0.5});
  s.solve(1e-10, 30);
  EXPECT_NEAR(s.d.X(1), 1.0, 1e-8);
  EXPECT_NEAR(s.d.X(2), 1.0, 1e-8);
  // The variable at 0 moved in the first draws (by less than a quarter of 1).
  ASSERT_GE(s.points.size(), 1u);
  EXPECT_NE(s.points[0](1), 0.0);
  EXPECT_LT(std::abs(s.points[0](1)), 0.25);
}

TEST(Nls, MoreResidualsThanVariablesGiveTheLeastSquaresPoint) {
  // Four linear residuals A x - b in two variables, inconsistent.
  const double A[4][2] = {{1.0, 2.0}, {-1.0, 0.5}, {3.0, -1.0}, {0.5, 0.25}};
  const double b[4] = {1.0, 2.0, -0.5, 3.0};
  Small s(4, [&](const Vec1<double, 4>& x, Vec1<double, 4>& F) {
            for (int i = 0; i < 4; ++i) F(i + 1) = A[i][0] * x(1) + A[i][1] * x(2) - b[i];
          });
  // The least-squares point from the normal equations, by Cramer's rule.
  double n11 = 0, n12 = 0, n22 = 0, r1 = 0, r2 = 0;
  for (int i = 0; i < 4; ++i) {
    n11 += A[i][0] * A[i][0];
    n12 += A[i][0] * A[i][1];
    n22 += A[i][1] * A[i][1];
    r1 += A[i][0] * b[i];
    r2 += A[i][1] * b[i];
  }
  const double det = n11 * n22 - n12 * n12;
  const double x1 = (r1 * n22 - n12 * r2) / det, x2 = (n11 * r2 - n12 * r1) / det;
  // Ranked by the length of the residuals, the least-squares point is the best one.
  s.norm = true;
  s.start({2.0, -1.5});
  s.solve(1e-12, 10);
  EXPECT_NEAR(s.d.X(1), x1, 1e-9);
  EXPECT_NEAR(s.d.X(2), x2, 1e-9);
  EXPECT_GT(s.d.FC, 0.1);  // no point meets the tolerance: the limit ends it
}

TEST(Nls, EarlyReturnsChangeNothing) {
  struct Case {
    int NV, NM;
  } cases[] = {{0, 2}, {2, 0}, {2, 7}, {2, 5}, {3, 2}};
  for (const Case& c : cases) {
    Small s(c.NM, [](const Vec1<double, 4>&, Vec1<double, 4>& F) { F(1) = 1.0; });
    s.d.NV = c.NV;
    s.d.X = Vec1<double, 4>{{1.0, 2.0, 3.0, 4.0}};
    s.d.FC = 0.75;
    s.solve(1e-9, 10);
    EXPECT_EQ(s.calls, 0) << c.NV << " " << c.NM;
    EXPECT_EQ(s.d.X, (Vec1<double, 4>{{1.0, 2.0, 3.0, 4.0}}));
    EXPECT_EQ(s.d.FC, 0.75);
  }
}

TEST(Nls, NoIterationsApplyTheBestStartingPoint) {
  Small s(2, [](const Vec1<double, 4>& x, Vec1<double, 4>& F) {
            F(1) = x(1) - 3.0;
            F(2) = x(2) + 1.0;
          });
  s.start({1.0, 1.0});
  s.solve(1e-12, 0);
  // Two starting points and the best point once more.
  ASSERT_EQ(s.calls, 3);
  const double entry = 2.0;  // |1 - 3| and |1 + 1|
  const double best = std::min({entry, s.merits[0], s.merits[1]});
  EXPECT_EQ(s.d.FC, best);
  EXPECT_EQ(s.merits[2], best);
}

TEST(Nls, AStartingPointWithinToleranceEndsTheSolve) {
  Small s(2, [](const Vec1<double, 4>& x, Vec1<double, 4>& F) {
            F(1) = 0.01 * x(1);
            F(2) = 0.01 * x(2);
          });
  s.start({10.0, 10.0});  // FC 0.1 at the entry, below 0.125 within 25 %
  s.solve(0.125, 10);
  EXPECT_EQ(s.calls, 1);  // the second starting point is never evaluated
  EXPECT_LE(s.d.FC, 0.125);
  EXPECT_EQ(s.d.X, s.points[0]);
}

TEST(Nls, AStartingPointRejectedOverAndOverEndsAtTheBestAccepted) {
  Small s(1, [](const Vec1<double, 4>& x, Vec1<double, 4>& F) { F(1) = x(1) - 5.0; });
  s.start({1.0});
  s.accept = [](const Vec1<double, 4>& x) { return x(1) == 1.0; };
  s.solve(1e-9, 10);
  // The first draw and 100 redraws, then the entry point once more.
  EXPECT_EQ(s.calls, 102);
  EXPECT_EQ(s.d.X(1), 1.0);
  EXPECT_EQ(s.d.JF, 0);
  EXPECT_EQ(s.d.FC, 4.0);
}

TEST(Nls, ARejectedIterateIsReplacedByAPointNearTheBest) {
  Small s(1, [](const Vec1<double, 4>& x, Vec1<double, 4>& F) { F(1) = std::atan(x(1) - 1.0); });
  s.start({1.6});
  s.rejectCall = 2;  // the first secant point
  s.solve(1e-10, 40);
  EXPECT_NEAR(s.d.X(1), 1.0, 1e-9);
  EXPECT_EQ(s.d.JF, 0);
  // The point after the rejected one lies within 10 % of the better of the two points then.
  ASSERT_GE(s.points.size(), 3u);
  const double best = std::abs(std::atan(0.6)) <= s.merits[0] ? 1.6 : s.points[0](1);
  EXPECT_LT(std::abs(s.points[2](1) - best), 0.1 * best);
  EXPECT_NE(s.points[2](1), best);
}

TEST(Nls, AStopEndsAtTheBestPointSoFar) {
  Small s(1, [](const Vec1<double, 4>& x, Vec1<double, 4>& F) { F(1) = x(1) * x(1) - 2.0; });
  s.start({1.0});
  s.stopAt = 3;
  s.solve(1e-12, 10);
  ASSERT_EQ(s.calls, 4);
  // The stopped point counts as rejected: the best of the entry and the two before it.
  double best = 1.0;
  for (int i = 0; i < 2; ++i)
    if (s.merits[static_cast<std::size_t>(i)] >= 0.0) best = std::min(best, s.merits[static_cast<std::size_t>(i)]);
  EXPECT_EQ(s.merits[3], best);
  EXPECT_EQ(s.d.FC, best);
}

}  // namespace
}  // namespace zv
