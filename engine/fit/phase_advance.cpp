#include "engine/fit/phase_advance.h"

#include <cmath>
#include <numbers>

namespace zv {

void PHADV(ZELVANE_DATA& d, FitScreen& screen, FORMATDATA& fd, int IPRIN) {
  const bool print = IPRIN == 1;
  for (int k = 1; k <= 2; ++k) {
    const int i = 2 * k - 1;
    const double m11 = d.RM(i, i), m12 = d.RM(i, i + 1), m21 = d.RM(i + 1, i), m22 = d.RM(i + 1, i + 1);
    const double DET = m11 * m22 - m12 * m21;
    if (DET == 0.0) {
      if (print) {
        screen.POSITN();
        writeLine(screen, d, "Zero determinant computing phase advance");
        writeLine(screen, d, "Run a trace first");
      }
      return;
    }
    // DET differs from 1 when the range accelerates: the block is then the
    // periodic one scaled by the momentum ratio in its second row.
    const double COSMU = (m11 + m22 / DET) / 2.0;
    d.PA(k) = -1.0;
    if (!(std::abs(COSMU) < 1.0)) continue;
    const double mu = std::acos(COSMU);
    const double SINMU = std::sin(mu);
    d.PA(k) = mu * 180.0 / std::numbers::pi;
    double alpha = (m11 - m22 / DET) / (2.0 * SINMU);
    double beta = m12 / SINMU;
    if (beta < 0.0) {
      // The sine of the advance is negative: the same cosine, 180 to 360 degrees.
      beta = -beta;
      alpha = -alpha;
      d.PA(k) = 360.0 - d.PA(k);
    }
    d.BMP(2 * k - 1) = alpha;
    d.BMP(2 * k) = beta;
  }
  if (!print) return;
  screen.POSITN();
  writeLine(screen, d, "     Twiss parameters");
  writeLine(screen, d, "   Sigma    Alpha   Beta");
  d.LOWR += d.ICSV;
  for (int k = 1; k <= 2; ++k) {
    std::string line = k == 1 ? "x " : "y ";
    if (d.PA(k) == -1.0) {
      line += "  connot compute (is this 1 period?)";
    } else {
      FINDFMATS(fd, {d.PA(k), d.BMP(2 * k - 1), d.BMP(2 * k)}, 6);
      line += fd.valtext(1) + "  " + fd.valtext(2) + "  " + fd.valtext(3);
    }
    writeLine(screen, d, line);
    d.LOWR += d.ICSV;
  }
}

}  // namespace zv
