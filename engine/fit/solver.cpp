#include "engine/fit/solver.h"

#include <array>
#include <span>

#include "engine/fit/linear_solve.h"
#include "engine/model/arrays.h"

namespace zv {
namespace {

constexpr int NPOINTS = NLS_MAXVAR + 1;

// y changed by the fraction f; a value of exactly 0 gets the change a
// value of 1 would, so that it can move.
double perturbed(double y, double f) { return y + f * (y != 0.0 ? y : 1.0); }

struct Tables {
  Arr2<double, NLS_MAXVAR, NPOINTS> Y{};  // Y(i, j): variable i of point j
  Arr2<double, NLS_MAXRES, NPOINTS> A{};  // A(i, j): residual i of point j
  Vec1<double, NPOINTS> FN{};              // figure of merit of point j
  int KMIN = 1, KMAX = 1;
};

class Solve {
 public:
  Solve(ZELVANE_DATA& d, DUNI_STATE& g, int NM, const NLS_OBJECTIVE& f) : d_(d), g_(g), NM_(NM), NV_(d.NV), f_(f) {}

  void run(double DD, int MM) {
    const int n = NV_ + 1;
    keep(1);
    // Every starting point is drawn before any is evaluated.
    for (int j = 2; j <= n; ++j) draw(j, 1, 0.5);
    for (int j = 2; j <= n; ++j) {
      int redraws = 0;
      for (;;) {
        for (int i = 1; i <= NV_; ++i) d_.X(i) = t_.Y(i, j);
        if (!evaluate()) return finish(j - 1);
        if (d_.JF == 0) break;
        if (++redraws > NLS_REDRAWS) return finish(j - 1);
        draw(j, 1, 1.0);
      }
      keep(j);
      if (d_.FC <= DD) return;
    }
    int IT = 0;
    for (;;) {
      rank(n);
      if (t_.FN(t_.KMIN) <= DD) return;
      if (IT >= MM) {
        evaluate();
        return;
      }
      ++IT;
      bool nearBest = !secantPoint();
      for (;;) {
        if (nearBest) {
          if (++IT >= MM) break;  // the ranking ends the solve
          for (int i = 1; i <= NV_; ++i) d_.X(i) = perturbed(t_.Y(i, t_.KMIN), 0.2 * shift());
        }
        if (!evaluate()) return finish(n);
        if (d_.JF == 1) {
          nearBest = true;
          continue;
        }
        keep(t_.KMAX);
        break;
      }
    }
  }

 private:
  bool evaluate() { return f_(); }

  // R1 (0.5 - R2) from two draws: a fraction in (-0.5, 0.5).
  double shift() {
    const double R1 = DUNI(g_);
    const double R2 = DUNI(g_);
    return R1 * (0.5 - R2);
  }

  // Point j drawn about point `from`, each variable changed by less than
  // scale / 2 of itself.
  void draw(int j, int from, double scale) {
    for (int i = 1; i <= NV_; ++i) t_.Y(i, j) = perturbed(t_.Y(i, from), scale * shift());
  }

  // The evaluated point (X, F, FC) becomes point j.
  void keep(int j) {
    for (int i = 1; i <= NV_; ++i) t_.Y(i, j) = d_.X(i);
    for (int i = 1; i <= NM_; ++i) t_.A(i, j) = d_.F(i);
    t_.FN(j) = d_.FC;
  }

  // The best and the worst of points 1..count (ties keep the earlier
  // point); the best goes into X, F and FC.
  void rank(int count) {
    t_.KMIN = t_.KMAX = 1;
    for (int j = 2; j <= count; ++j) {
      if (t_.FN(j) < t_.FN(t_.KMIN)) t_.KMIN = j;
      else if (t_.FN(j) > t_.FN(t_.KMAX)) t_.KMAX = j;
    }
    for (int i = 1; i <= NV_; ++i) d_.X(i) = t_.Y(i, t_.KMIN);
    for (int i = 1; i <= NM_; ++i) d_.F(i) = t_.A(i, t_.KMIN);
    d_.FC = t_.FN(t_.KMIN);
  }

  // Ends at the best of the points 1..count, evaluated once more.
  void finish(int count) {
    rank(count);
    evaluate();
  }

  // The weights w of the points whose combined linearised residuals vanish
  // (or are least in the least-squares sense), and X = sum of w(j) Y(:, j);
  // false when the system is singular.
  bool secantPoint() {
    constexpr int LD = 7;
    std::array<double, LD * 8> C{};
    std::array<int, LD> INDEXX{};
    const auto c = [&C](int i, int j) -> double& { return C[static_cast<std::size_t>((j - 1) * LD + (i - 1))]; };
    const int n = NV_ + 1;
    Vec1<double, NPOINTS> w{};
    int NERROR = 0;
    double DETERM = 0.0;
    if (NV_ == NM_) {
      for (int j = 1; j <= n; ++j) {
        c(1, j) = 1.0;
        for (int i = 1; i <= NM_; ++i) c(i + 1, j) = t_.A(i, j);
      }
      c(1, n + 1) = 1.0;
      MATIN1(C, LD, n, 1, INDEXX, NERROR, DETERM);
      if (NERROR != 0) return false;
      for (int j = 1; j <= n; ++j) w(j) = c(j, n + 1);
    } else {
      // Normal equations of the differences to point n: (D^T D) w = -D^T r.
      const auto diff = [this, n](int i, int j) { return t_.A(i, j) - t_.A(i, n); };
      for (int j = 1; j <= NV_; ++j) {
        for (int k = 1; k <= NV_; ++k) {
          double s = 0.0;
          for (int i = 1; i <= NM_; ++i) s += diff(i, j) * diff(i, k);
          c(j, k) = s;
        }
        double r = 0.0;
        for (int i = 1; i <= NM_; ++i) r -= diff(i, j) * t_.A(i, n);
        c(j, NV_ + 1) = r;
      }
      MATIN1(C, LD, NV_, 1, INDEXX, NERROR, DETERM);
      if (NERROR != 0) return false;
      double sum = 0.0;
      for (int j = 1; j <= NV_; ++j) {
        w(j) = c(j, NV_ + 1);
        sum += w(j);
      }
      w(n) = 1.0 - sum;
    }
    for (int i = 1; i <= NV_; ++i) {
      double x = 0.0;
      for (int j = 1; j <= n; ++j) x += w(j) * t_.Y(i, j);
      d_.X(i) = x;
    }
    return true;
  }

  ZELVANE_DATA& d_;
  DUNI_STATE& g_;
  const int NM_, NV_;
  const NLS_OBJECTIVE& f_;
  Tables t_;
};

}  // namespace

void NLS(ZELVANE_DATA& d, DUNI_STATE& g, int NM, double DD, int MM, const NLS_OBJECTIVE& FUNC) {
  DUSTAR(g, 305);
  if (!(d.NV > 0 && d.NV <= NM && NM <= NLS_MAXRES && d.NV <= NLS_MAXVAR)) return;
  Solve(d, g, NM, FUNC).run(DD, MM);
}

}  // namespace zv
