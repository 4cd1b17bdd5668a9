#include "screens/beam_reports.h"

#include <cmath>
#include <vector>

#include "engine/model/beam_matrices.h"
#include "engine/step/reference_particle.h"
#include "plot/screen_text.h"
#include "text/fortran_format.h"

namespace zv {

namespace {

using namespace fmt;

void writeLine(PlotContext& p, const std::string& line) {
  WRTSS(p, p.d.IX, p.d.IY, line, 1);
  p.d.IY -= p.d.ICSV;
  p.d.LOWR += p.d.ICSV;
}

}  // namespace

void PRINSIG(PlotContext& p) {
  const ZELVANE_DATA& d = p.d;
  POSITN(p);
  // After a trace its matrix is shown, a plane without emittance (zero
  // terms) included; a negative diagonal term would have no half-width.
  bool set = d.TRACED;
  for (int i = 1; i <= 5; ++i) set = set && d.SIG(i, i) >= 0.0;
  if (!set) {
    writeLine(p, "Sigma matrix not yet set or calculated.");
    return;
  }
  writeLine(p, " Modified beam matrix");
  writeLine(p, " (mm, mrad, %dp/p)");
  writeLine(p, "");
  // Half-widths on the diagonal, the correlations above it; a correlation
  // whose two variances multiply to 0 (with the momentum spread while that
  // spread is 0, within a plane without size) is 0.
  Mat5 S;
  CALSIG(d, S);
  static const Format row{F(9, 4), rep(5, F(8, 3))};
  for (int i = 1; i <= 5; ++i) {
    // dp/p in 1e-3 is a tenth of a percent.
    std::vector<Arg> v{i == 5 ? S(5, 5) / 10.0 : S(i, i)};
    for (int j = 1; j < i; ++j) v.emplace_back(S(j, i));
    writeLine(p, write(row, v));
  }
}

void PRINPW(PlotContext& p) {
  const ZELVANE_DATA& d = p.d;
  if (!d.TRACED) {
    POSITN(p);
    writeLine(p, "Run a trace first");
    return;
  }
  const double s = d.SIG(5, 5) > 0.0 ? std::sqrt(d.SIG(5, 5)) : 0.0;  // dp/p [1e-3]
  const double dz = 0.0, DP = 0.0;  // no bunch length in the model
  const double GAM = kinematicsOf(d.WW, d.ER).GAM;
  const double P = p.c.PIOVER180 != 0.0 ? d.PHI / p.c.PIOVER180 : 0.0;
  // dW/W = (gamma + 1) / gamma dp/p; W in MeV and dp/p in 1e-3 give keV.
  const double DW = GAM != 0.0 ? (GAM + 1.0) * d.WW * s / GAM : 0.0;
  const int left = d.MRG(1) + d.ICSH, right = d.MRG(1) + 33 * d.ICSH;
  WRTSS(p, right, d.MRG(3) + d.ICSV / 2, write({"Phi=", F(5, 1), "deg,  W=", F(7, 3), "MeV"}, {P, d.WW}), 1);
  WRTSS(p, left, d.MRG(3) - d.ICSV / 2, write({"DP=", F(6, 2), "deg,  DW=", F(9, 2), "keV,  "}, {DP, DW}), 1);
  WRTSS(p, right, d.MRG(3) - d.ICSV / 2, write({"DZ=", F(7, 2), "mm,  DP/P=", F(7, 3), " mrad"}, {dz, s}), 1);
}

}  // namespace zv
