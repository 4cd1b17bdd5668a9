#include "engine/trace/follow.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/trace/aperture_lines.h"
#include "engine/model/beam_matrices.h"
#include "engine/model/plot_units.h"
#include "engine/trace/cdist.h"
#include "engine/trace/element_dispatch.h"
#include "engine/elements/pmq_search.h"
#include "engine/step/profile_step.h"
#include "engine/step/reference_particle.h"

namespace zv {
namespace {

double distAt(const ZELVANE_DATA& d, int n) { return d.DIST.inRange(n) ? d.DIST(n) : 0.0; }

void kinematics(ZELVANE_DATA& d) {
  const Kinematics k = kinematicsOf(d.W, d.ER);
  d.BG = k.BG;
  d.GAM = k.GAM;
  d.BETA = k.BETA;
}

void referenceParticle(ZELVANE_DATA& d, const ZV_CTRL& c) {
  d.WW = d.W;
  d.PHI = 0.0;
  kinematics(d);
  d.BRHOF = rigidityPerBetaGamma(d, c);
  const double scon = d.ER > 0.0 ? std::abs(d.Q) * d.WAVEL * 9.0e-8 / d.ER : 0.0;
  d.SCON = std::isfinite(scon) ? scon : 0.0;
}

void startingBeam(ZELVANE_DATA& d) {
  if (d.IBS == 0) {
    INSIG(d);
  } else if (d.IBS >= 14 && d.IBS <= 40) {
    // Only the slots 15 to 40 hold a transfer matrix; a beam slot (14)
    // brings its beam and leaves RRRI as it is.
    if (d.IBS >= 15) d.RRRI = d.hrm(d.IBS);
    d.SIGI = d.sigs(d.IBS);
    d.XI = d.XXI(d.IBS);
    d.W = d.WS(d.IBS);
    d.WW = d.W;
    kinematics(d);
  }
  // IBS 1..13, negative, or above 40 (no such slot): SIGI as it stands.
  if (d.IBS != 0) twissOfTrace(d.SIGI, d.BEAMI, d.EMITI);
  d.SIG = d.SIGI;
  d.RM = d.RRRI;
  d.XIRUN = d.XI;
}

void ellipse(TraceContext& t, int J) {
  twissOfTrace(t.d.SIG, t.d.BEAMO, t.d.EMITO);
  if (t.d.JPLT == 1) t.plot.DRWLIP(t.d, J);
}

// The per-element maxima before the first element: those of the starting
// beam, as the steps take them (PLTPRO, then APERMX).
void startingMaxima(TraceContext& t) {
  ZELVANE_DATA& d = t.d;
  d.XPI = d.YPI = 0.0;
  apertureSizes(t);
  d.MXAPER = 0;
  APERMX(d);
}

// Every entry finite: v * 0 is 0 for a finite v and NaN for an infinite or
// NaN one, so the sum is 0 exactly when all are finite (no branch per entry).
bool finite(const Mat5& m) {
  double z = 0.0;
  for (const double v : m.m) z += v * 0.0;
  return z == 0.0;
}

struct RunMaxima {
  ApertureValues v{};
  void take(const ZELVANE_DATA& d) {
    const ApertureValues row{{d.XPIMX, d.YPIMX, d.BCXIMX, d.BCYIMX, d.PCXIMX, d.PCYIMX, d.APIRMX}};
    for (int i = 1; i <= 7; ++i) v(i) = std::max(v(i), row(i));
  }
};

}  // namespace

TraceResult FOLLOW(TraceContext& t, int IPLT) {
  ZELVANE_DATA& d = t.d;
  const ZV_CTRL& c = t.c;
  const bool aperture = c.IAPER == 1 || c.IAPER == 2;

  // Checked first, with CDIST, the field lists and the step count: a trace
  // that cannot run changes nothing and draws nothing.
  TraceResult result = TRACECHECK(d, c);
  if (!result.traced) return result;

  d.IYPH = d.IYP / 2;
  d.JPLT = IPLT;
  d.STOPNEL = 0;
  d.ATREST = false;
  RunMaxima run;
  d.PCXMAX = d.PCYMAX = d.APRMAX = 0.0;
  referenceParticle(d, c);
  d.IDISC = 0;
  for (int i = 1; i <= 4; ++i) {
    d.BEAMC(i) = d.BEAMCI(i);
    if (d.BEAMCI(i) != 0.0) d.IDISC = 1;
  }
  startingBeam(d);
  startingMaxima(t);
  // The pen's start, limited to the panel's half height as every later
  // point of the profile is.
  d.IYX_PCOM(1) = std::min(plotUnits(std::sqrt(std::max(0.0, d.SIG(1, 1))) * d.YCON), d.IYPH) + d.IYM;
  d.IYY_PCOM(1) = d.IYM - std::min(plotUnits(std::sqrt(std::max(0.0, d.SIG(3, 3))) * d.YCON), d.IYPH);

  const int IDIR = d.N2 < d.N1 ? -1 : 1;
  if (d.JPLT == 1 && ((IDIR == 1 && d.N2 < d.NP1) || (IDIR == -1 && d.N2 > d.NP2))) t.plot.notInGraphicRange();
  d.DIR = IDIR;

  int N = d.N1;
  int NTEST = d.N1 + 100;
  const int NNN = d.N2 < 1 ? 1 : std::abs(d.N2 - d.N1) + 1;
  d.IDASH = 1;
  d.BEAMO = d.BEAMI;
  bool drawn[2] = {false, false};
  const auto take = [&](int J) {
    ellipse(t, J);
    drawn[J - 1] = true;
  };

  for (int pass = 0; pass < NNN; ++pass) {
    if (IDIR == 1 && N > d.NP2 && N > d.NEL2) break;
    if (IDIR == -1 && N < d.NP1 && N < d.NEL1) break;
    if (!d.NT.inRange(N)) break;  // outside the element table
    const int KE = d.NT(N);
    if (!isElementType(KE)) break;  // 0, or a code that names no element, ends the line
    if (IDIR == 1) {
      d.NEL1 = std::max(d.NEL1, d.N1);
      d.NEL2 = std::min(d.NEL2, d.N2);
    } else {
      d.NEL2 = std::min(d.NEL2, d.N1);
      d.NEL1 = std::max(d.NEL1, d.N2);
    }
    if (IDIR == 1 && N == d.NEL1) take(1);
    if (IDIR == -1 && N == d.NEL2) take(2);

    const double start = IDIR == 1 ? distAt(d, N) : distAt(d, N + 1);
    d.DIS = start - distAt(d, 1);
    d.PDIS = start - distAt(d, d.NP1);
    d.IX_PCOM(1) = plotUnits(d.PDIS * d.XCON) + d.IXL;

    d.NEL = N;
    const Vec1<double, 5> P{{d.A(1, N), d.A(2, N), d.A(3, N), d.A(4, N), d.A(5, N)}};
    applyElement(t, KE, P);
    if (d.ATREST || !finite(d.SIG)) {
      result.stop = d.ATREST ? TraceStop::AtRest : TraceStop::NotFinite;
      result.at = d.STOPNEL = N;
      break;
    }

    if (KE != NT_EDGE && KE != NT_ROTATE && aperture) {
      const ApertureValues values{{d.XPIMX, d.YPIMX, d.BCXIMX, d.BCYIMX, d.PCXIMX, d.PCYIMX, d.APIRMX}};
      t.aperture.row(N, apertureRow(N, apertureLabel(KE), values));
      run.take(d);
      d.PCXMAX = run.v(5);
      d.PCYMAX = run.v(6);
      d.APRMAX = run.v(7);
    }

    if (IDIR == 1 && N == d.NEL2) take(2);
    if (IDIR == -1 && N == d.NEL1) take(1);

    N += IDIR;
    if (N > NTEST) {
      NTEST = N + 100;
      if (d.JPLT == 1) t.plot.copyPicture();
    }
  }

  d.TRACED = true;
  const bool whole = result.whole();
  if (d.JPLT == 1) {
    for (int J = 1; J <= 2; ++J)
      if (!whole && !drawn[J - 1]) t.plot.notReached(d, J);
    t.plot.endOfTrace();
  }
  if (whole) {
    result.finalPlanes = twissOfTrace(d.SIG, d.BEAMO, d.EMITO);
  } else {  // nothing beyond the stop was reached: no end beam, no maxima of the line
    d.BEAMO = Vec1<double, 4>{};
    d.EMITO = Vec1<double, 2>{};
    d.PCXMAX = d.PCYMAX = d.APRMAX = 0.0;
  }
  if (aperture) {
    if (!whole) t.aperture.line(traceEndLine(d, result));
    t.aperture.line("");
    t.aperture.line(whole ? apertureMaxima(run.v) : apertureMaximaNotReached());
    t.aperture.line("");
    t.aperture.line(whole ? apertureSummary1(d.XIRUN, d.W, d.WW) : apertureSummary1NotReached(d.W));
    t.aperture.line(whole ? apertureSummary2(d.EMITI, d.EMITO) : apertureSummary2NotReached(d.EMITI));
    t.aperture.line("");
    t.aperture.line("");
  }
  return result;
}

}  // namespace zv
