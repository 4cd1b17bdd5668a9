#pragma once
// The trace: the beam carried from element N1 to N2 (backward when N2 < N1).
#include "engine/step/trace_hooks.h"
#include "engine/trace/trace_end.h"

namespace zv {

// FOLLOW(IPLT): IPLT 1 plotted, 0 silent. Sets up the reference particle and
// the starting beam (by IBS), walks the elements through their maps, takes
// the ellipses at NEL1 and NEL2 (clamped into the traced range; a plane
// without emittance gets EMITO 0 there and at the end, and EMITI 0 when it
// is taken from SIGI, see twissOfTrace), keeps the
// aperture maxima (starting, before the first element, as those of the
// starting beam with this trace's factor, so that an element without steps
// at the start shows this trace's beam) and, while the aperture file is
// open, writes its rows, the maxima and the run summary. Leaves SIG, RM, BEAMO, EMITO, the reference
// particle, the running current XIRUN and the maxima of the last element
// traced, and sets TRACED. Never reads user input; a silent trace never draws.
//
// The result says whether the trace ran and how it ended (trace_end.h): a
// trace TRACECHECK refuses changes nothing but the line's derived geometry
// (DIST, NE and the lists of PMQs and columns, which any trace or graph
// recomputes the same) and draws and writes nothing. A trace whose beam
// stops being finite after an element, or comes to rest in one, ends there:
// STOPNEL is that element, BEAMO and EMITO are cleared (0, as a read leaves
// them), panels not reached are marked so on a plotted trace, and the
// aperture file gets the stop line in place of that element's row and of
// the values not reached. The caller shows traceEndLine(d, result).
TraceResult FOLLOW(TraceContext& t, int IPLT);

}  // namespace zv
