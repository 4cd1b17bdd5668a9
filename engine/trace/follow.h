#pragma once
// The trace: the beam carried from element N1 to N2 (backward when N2 < N1).
#include "engine/model/beam_matrices.h"
#include "engine/step/trace_hooks.h"

namespace zv {

// FOLLOW(IPLT): IPLT 1 plotted, 0 silent. Sets up the reference particle and
// the starting beam (by IBS), walks the elements through their maps, takes
// the ellipses at NEL1 and NEL2 (clamped into the traced range), keeps the
// aperture maxima and, while the aperture file is open, writes its rows, the
// maxima and the run summary. Leaves SIG, RM, BEAMO, EMITO, the reference
// particle, the running current XIRUN and the maxima of the last element
// traced, and sets TRACED. Never reads user input; a silent trace never draws.
//
// What the caller learns besides the records: whether the trace ran, the
// steps it counted before it started, and which planes the final TWISS of
// SIG set (a plane it could not set keeps BEAMO and EMITO as they were).
// A trace of more than MAX_TRACE_STEPS steps is refused before it starts
// (trace_steps.h): traced = false, nothing traced, drawn or written, and the
// caller shows traceRefusalLine(d, steps).
struct TraceResult {
  bool traced = true;
  double steps = 0.0;
  TwissPlanes finalPlanes{};
};
TraceResult FOLLOW(TraceContext& t, int IPLT);

}  // namespace zv
