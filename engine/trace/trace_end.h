#pragma once
// Why a trace cannot run, or where it stopped, and the one line that says
// so. Every caller of FOLLOW (G and T, the matching, fitting and analysis
// commands) asks TRACECHECK before its first trace and shows traceEndLine
// for a refusal or a stop, so that all say the same. A trace that stopped
// leaves STOPNEL set; the reports of a trace's end values then show
// lastTraceLine instead of values that were not reached.
#include <string>

#include "engine/model/beam_matrices.h"
#include "engine/model/zelvane_data.h"
#include "engine/model/zv_ctrl.h"

namespace zv {

enum class TraceStop {
  None,  // the trace can run, or ran to its end
  // Refused before it starts: nothing is traced, drawn or written.
  OutsideLine,   // N1 names no element of the line
  BeyondRange,   // the loop would stop before N1: forward beyond NP2 and NEL2, backward before NP1 and NEL1
  NoMomentum,    // W of the starting beam (a hold slot's when IBS names one) is not above 0
  NoRestEnergy,  // ER is not above 0
  NoStepLength,  // SMAX is not above 0 or not finite, and the range holds an element SMAX steps
  NoWavelength,  // the range holds an RFQ cell and FREQ gives no wavelength (WAVEL not above 0 or not finite)
  TooManySteps,  // more than MAX_TRACE_STEPS steps (trace_steps.h)
  NoBeam,        // the starting beam cannot exist (beam_check.h)
  // Stopped at element `at`: nothing from there on was reached.
  NotFinite,  // the sigma matrix has an entry that is not finite after the element
  AtRest,     // a step in the element would bring W to 0 or below
};

// What the caller of a trace learns besides the records: whether it ran,
// how it ended, the steps it counted before it started, and which planes
// the final TWISS of SIG set (a plane it could not set keeps BEAMO and
// EMITO as they were; a stopped trace sets neither).
struct TraceResult {
  bool traced = true;  // false: refused before it started
  TraceStop stop = TraceStop::None;
  int at = 0;  // the element where it stopped
  double steps = 0.0;
  TwissPlanes finalPlanes{};
  bool whole() const { return stop == TraceStop::None; }  // false for a refused trace too
};

// The checks made before a trace from N1 to N2 starts, after prepareLine
// (CDIST and the field lists), in this order: N1 an element of the line,
// at least N1 itself traced (the loop's early stop lies not before it),
// the starting beam's W and ER above 0, SMAX above 0 and finite when an
// element it steps lies in the range, a wavelength when an RFQ cell does,
// the step bound, a starting beam that can exist. Changes nothing but
// the line's derived geometry. traced = false with the first that fails.
TraceResult TRACECHECK(ZELVANE_DATA& d, const ZV_CTRL& c);

// The one line for a refused or stopped trace, e.g.
// " SMAX=0.0 gives no step length: set SMAX above 0 mm (5 is usual)." or
// " The beam is no longer finite after element 4 (Lens): the trace stops there.";
// empty for a trace that ran to its end.
std::string traceEndLine(const ZELVANE_DATA& d, const TraceResult& r);

// The line of the reports of the latest trace's end values (Z, W, C, F, and
// R's refused transfers of RM) when that trace stopped short, e.g.
// " The last trace stopped after element 4: its end values were not reached.";
// empty when it reached its end.
std::string lastTraceLine(const ZELVANE_DATA& d);

// The results of the latest trace cleared, as a read leaves them: for a
// line that is no longer the one they were traced on, when no trace of it
// follows. The reports of a trace's end values then say that none is set.
void clearTraceResults(ZELVANE_DATA& d);

// The number of elements a trace can reach: those before the first type 0
// or type code that names no element (at most the table's capacity).
int tracedLineLength(const ZELVANE_DATA& d);

// After a read or an input: the first element of the line whose type code
// names no element, e.g. " NT(5)=17 is no element type: the line ends
// before element 5."; empty when there is none before the line's end.
std::string elementTypeLine(const ZELVANE_DATA& d);

}  // namespace zv
