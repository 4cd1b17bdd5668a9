#pragma once
// KV envelopes integrated in the tests, independently of the trace: over s
// [m], a'' = 2K/(a+b) + ex^2/a^3 and b'' likewise, with the beam's edge
// half-widths a, b [mm], their slopes a', b' [mrad], the emittances ex, ey
// [mm mrad] and the perveance term 2K = 1000 SCL (SCL the space-charge kick
// strength per mm of path). A thin lens of focal length f [mm] changes a'
// by -1000 a / f. The periodic envelope of a cell comes from Newton's
// method on the map of one period.
#include <array>
#include <cmath>
#include <vector>

namespace zv::testing_trace {

struct Envelope {
  double a, ap, b, bp;
};

inline Envelope kvDrift(Envelope e, double twoK, double ex, double ey, double L, int n) {
  auto f = [&](const Envelope& u) {
    return Envelope{u.ap, twoK / (u.a + u.b) + ex * ex / (u.a * u.a * u.a), u.bp,
                    twoK / (u.a + u.b) + ey * ey / (u.b * u.b * u.b)};
  };
  auto add = [](Envelope u, const Envelope& k, double w) {
    return Envelope{u.a + w * k.a, u.ap + w * k.ap, u.b + w * k.b, u.bp + w * k.bp};
  };
  const double h = L / n;
  for (int i = 0; i < n; ++i) {
    const Envelope k1 = f(e), k2 = f(add(e, k1, h / 2)), k3 = f(add(e, k2, h / 2)), k4 = f(add(e, k3, h));
    e.a += h / 6 * (k1.a + 2 * k2.a + 2 * k3.a + k4.a);
    e.ap += h / 6 * (k1.ap + 2 * k2.ap + 2 * k3.ap + k4.ap);
    e.b += h / 6 * (k1.b + 2 * k2.b + 2 * k3.b + k4.b);
    e.bp += h / 6 * (k1.bp + 2 * k2.bp + 2 * k3.bp + k4.bp);
  }
  return e;
}

// One piece of a cell: a thin lens (fx, fy in mm) or a drift (L in mm).
struct CellPiece {
  bool lens;
  double fx, fy, L;
};

struct KvCell {
  std::vector<CellPiece> pieces;
  double twoK, ex, ey;

  Envelope through(Envelope e) const {
    for (const CellPiece& p : pieces) {
      if (p.lens) {
        e.ap -= 1000.0 / p.fx * e.a;
        e.bp -= 1000.0 / p.fy * e.b;
      } else {
        e = kvDrift(e, twoK, ex, ey, p.L / 1000.0, static_cast<int>(p.L / 2.0) + 1);
      }
    }
    return e;
  }

  // The envelope that one pass through the cell gives back.
  Envelope periodic(Envelope e) const {
    using V = std::array<double, 4>;
    const auto vec = [](const Envelope& u) { return V{u.a, u.ap, u.b, u.bp}; };
    const auto env = [](const V& v) { return Envelope{v[0], v[1], v[2], v[3]}; };
    for (int it = 0; it < 30; ++it) {
      const V x = vec(e);
      V g = vec(through(e));
      for (int i = 0; i < 4; ++i) g[i] -= x[i];
      double J[4][5];
      for (int j = 0; j < 4; ++j) {
        V xp = x;
        const double h = 1e-6 * (std::abs(x[j]) + 1.0);
        xp[j] += h;
        const V gp = vec(through(env(xp)));
        for (int i = 0; i < 4; ++i) J[i][j] = (gp[i] - xp[i] - g[i]) / h;
      }
      for (int i = 0; i < 4; ++i) J[i][4] = -g[i];
      // Gaussian elimination with partial pivoting.
      for (int c = 0; c < 4; ++c) {
        int p = c;
        for (int r = c + 1; r < 4; ++r)
          if (std::abs(J[r][c]) > std::abs(J[p][c])) p = r;
        for (int k = 0; k < 5; ++k) std::swap(J[c][k], J[p][k]);
        for (int r = c + 1; r < 4; ++r) {
          const double q = J[r][c] / J[c][c];
          for (int k = c; k < 5; ++k) J[r][k] -= q * J[c][k];
        }
      }
      V dx{};
      for (int r = 3; r >= 0; --r) {
        double s = J[r][4];
        for (int k = r + 1; k < 4; ++k) s -= J[r][k] * dx[static_cast<std::size_t>(k)];
        dx[static_cast<std::size_t>(r)] = s / J[r][r];
      }
      double step = 0.0;
      V next = x;
      for (int i = 0; i < 4; ++i) {
        next[i] += dx[i];
        step = std::max(step, std::abs(dx[i]));
      }
      e = env(next);
      if (step < 1e-12) break;
    }
    return e;
  }
};

// Twiss (alpha, beta) of an envelope a, a' with emittance eps: beta = a^2/eps,
// alpha = -a a'/eps.
inline double betaOf(double a, double eps) { return a * a / eps; }
inline double alphaOf(double a, double ap, double eps) { return -a * ap / eps; }

}  // namespace zv::testing_trace
