/*
 * Advances the path positions after each integration step and takes the beam's half-widths and
 * centroid from SIG and BEAMC while the aperture file is open. It also keeps, per element, the
 * largest required radius. PLTPRO calls apertureSizes before the plot hook, and APERMX then reads
 * the XPI, YPI, BCXI and BCYI that it left.
 */
#include "engine/step/profile_step.h"

#include <cmath>

namespace zv {

void apertureSizes(TraceContext& t) {
  ZELVANE_DATA& d = t.d;
  // The centroid is cleared first, so a step with the file closed, a negative variance or no
  // centroid counts it as 0.
  d.BCXI = d.BCYI = 0.0;
  if (t.c.IAPER == 1 || t.c.IAPER == 2) {
    // A negative variance has no half-width: the previous step's sizes stand.
    if (d.SIG(1, 1) >= 0.0 && d.SIG(3, 3) >= 0.0) {
      d.XPI = std::sqrt(d.SIG(1, 1));
      d.YPI = std::sqrt(d.SIG(3, 3));
      if (d.IDISC == 1 && d.XC >= 0.0) {
        d.BCXI = d.BEAMC(1);
        d.BCYI = d.BEAMC(3);
      }
    }
  }
}

void PLTPRO(TraceContext& t, double DL) {
  ZELVANE_DATA& d = t.d;
  d.PDIS += DL;
  d.DIS += DL;
  apertureSizes(t);
  if (d.JPLT == 1) t.plot.profileStep(d);
}

void APERMX(ZELVANE_DATA& d) {
  if (d.MXAPER == 0) {
    d.XPIMX = d.YPIMX = d.BCXIMX = d.BCYIMX = d.PCXIMX = d.PCYIMX = d.APIRMX = 0.0;
    d.MXAPER = 1;
  }
  // For example, with AFCTOR 2, XPI 1.5 and BCXI -0.5, PCXI is 0.5 + 3.0 = 3.5.
  const double PCXI = std::abs(d.BCXI) + d.AFCTOR * d.XPI;
  const double PCYI = std::abs(d.BCYI) + d.AFCTOR * d.YPI;
  const double APIR = std::hypot(PCXI, PCYI);
  if (APIR > d.APIRMX) {
    d.APIRMX = APIR;
    d.PCXIMX = PCXI;
    d.BCXIMX = d.BCXI;
    d.XPIMX = d.XPI;
    d.PCYIMX = PCYI;
    d.BCYIMX = d.BCYI;
    d.YPIMX = d.YPI;
  }
}

}  // namespace zv
