#pragma once
// What follows every integration step of a thick element, plotted or
// silent: the path positions, the beam size and centroid counted in the
// required aperture, and the element's aperture maxima.
#include "engine/step/trace_hooks.h"
#include "engine/model/zelvane_data.h"

namespace zv {

// PLTPRO(DL): DIS and PDIS advance by the signed step DL; while the
// aperture file is open, XPI, YPI (half-widths) and BCXI, BCYI (the centroid
// when the trace has one and centroid marks are not switched off) are set
// for APERMX; on a plotted trace the drawing half runs last.
void PLTPRO(TraceContext& t, double DL);

// PLTPRO's sizes for APERMX, without the step: XPI, YPI and BCXI, BCYI of
// the beam as it stands (the centroid 0 when it does not count).
void apertureSizes(TraceContext& t);

// APERMX: keeps, per element, the values of the first step with the largest
// required radius; MXAPER = 0 starts a new element.
void APERMX(ZELVANE_DATA& d);

}  // namespace zv
