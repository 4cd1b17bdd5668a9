/*
 * Decides whether a trace can run, and turns a refusal or a stop into the one line the caller
 * shows. TRACECHECK first recomputes the line's geometry, then makes its checks in a fixed order
 * and returns at the first that fails. traceEndLine does not keep the details of the failure: it
 * derives them again from the data, and for NoBeam it calls STARTINGBEAMFAULT again. It must
 * therefore see the same data TRACECHECK saw. The other functions serve the reports: the line's
 * reachable length, the first bad type code, and clearing a trace's results.
 */
#include "engine/trace/trace_end.h"

#include <algorithm>
#include <cmath>

#include "engine/step/space_charge_check.h"
#include "engine/trace/beam_check.h"
#include "engine/trace/aperture_lines.h"
#include "engine/trace/trace_steps.h"
#include "text/fortran_format.h"

namespace zv {
namespace {

// For a text of only spaces the first erase empties it, and the second then erases from npos + 1,
// which is 0, so the result is empty.
std::string trimmed(std::string s) {
  s.erase(0, s.find_first_not_of(' '));
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

// Bounds every index by the table too, so NELMAX can never reach past NT.
int capacity(const ZELVANE_DATA& d) { return std::min(d.NELMAX, d.NT.size()); }

// Whether N1 is an element a trace can reach, looking no further than N1.
bool inLine(const ZELVANE_DATA& d, int N1) {
  if (N1 < 1 || N1 > capacity(d)) return false;
  // The loop ends at the first code that is no type, so every element up to N1 must be one: NT(3)
  // = 0 makes N1 = 5 unreachable.
  for (int n = 1; n <= N1; ++n)
    if (!isElementType(d.NT(n))) return false;
  return true;
}

// Matches the energy startingBeam takes: a hold slot's WS for IBS 14..40, W otherwise.
double startingEnergy(const ZELVANE_DATA& d) { return d.IBS >= 14 && d.IBS <= 40 ? d.WS(d.IBS) : d.W; }

std::string outsideLine(const ZELVANE_DATA& d) {
  const int L = tracedLineLength(d);
  const std::string elements = L == 0 ? "it has no elements" : L == 1 ? "element 1" : "elements 1 to " + countValue(L);
  return " N1=" + countValue(d.N1) + " is outside the line (" + elements + "): nothing traced.";
}

// The element's label, or its type's when the label is blank.
std::string elementName(const ZELVANE_DATA& d, int n) {
  const std::string label = d.CMT.inRange(n) ? trimmed(d.CMT(n)) : std::string();
  return label.empty() ? trimmed(apertureLabel(d.NT.inRange(n) ? d.NT(n) : 0)) : label;
}

// The ends of the plot and ellipse ranges that stop the loop before N1.
std::string beyondRange(const ZELVANE_DATA& d) {
  // Forward when N2 >= N1, the same choice as FOLLOW's IDIR.
  const bool forward = !(d.N2 < d.N1);
  const std::string ends = forward ? "NP2=" + countValue(d.NP2) + ", NEL2=" + countValue(d.NEL2)
                                   : "NP1=" + countValue(d.NP1) + ", NEL1=" + countValue(d.NEL1);
  return " N1=" + countValue(d.N1) + " is " + (forward ? "beyond" : "before") + " the plot and ellipse ranges (" + ends +
         "): nothing traced.";
}

}  // namespace

// Counts the valid types from element 1 onward: the codes 1, 2, 0 give 2.
int tracedLineLength(const ZELVANE_DATA& d) {
  const int last = capacity(d);
  int n = 0;
  while (n < last && isElementType(d.NT(n + 1))) ++n;
  return n;
}

TraceResult TRACECHECK(ZELVANE_DATA& d, const ZV_CTRL& c) {
  // Runs first, so that DIST and the field lists are current for walkRange; this runs even when
  // the trace is refused.
  prepareLine(d, c);
  TraceResult r;
  const auto refuse = [&r](TraceStop why) {
    r.traced = false;
    r.stop = why;
    return r;
  };
  if (!inLine(d, d.N1)) return refuse(TraceStop::OutsideLine);
  const RangeWalk w = walkRange(d, c);
  if (w.elements == 0) return refuse(TraceStop::BeyondRange);
  // Written as !(x > 0) so that a NaN energy is refused too.
  if (!(startingEnergy(d) > 0.0)) return refuse(TraceStop::NoMomentum);
  if (!(d.ER > 0.0)) return refuse(TraceStop::NoRestEnergy);
  // The steps are stored before the step checks, so that traceRefusalLine can name the count.
  r.steps = w.steps;
  // SMAX is checked only when an element that it steps lies in the range.
  if (w.bySMAX && !(d.SMAX > 0.0 && std::isfinite(d.SMAX))) return refuse(TraceStop::NoStepLength);
  if (w.rfCells && !(d.WAVEL > 0.0 && std::isfinite(d.WAVEL))) return refuse(TraceStop::NoWavelength);
  if (!traceFits(w.steps)) return refuse(TraceStop::TooManySteps);
  if (STARTINGBEAMFAULT(d).kind != BeamFaultKind::None) return refuse(TraceStop::NoBeam);
  return r;
}

std::string traceEndLine(const ZELVANE_DATA& d, const TraceResult& r) {
  switch (r.stop) {
    case TraceStop::None: return {};
    case TraceStop::OutsideLine: return outsideLine(d);
    case TraceStop::BeyondRange: return beyondRange(d);
    case TraceStop::NoMomentum: return " W=" + noteValue(startingEnergy(d)) + " gives the beam no momentum: nothing traced.";
    case TraceStop::NoRestEnergy: return " ER=" + noteValue(d.ER) + " gives the beam no rest energy: nothing traced.";
    case TraceStop::NoBeam: return beamFaultLine(d, STARTINGBEAMFAULT(d));
    case TraceStop::NoStepLength:
      // The wide field fits any value, and trimming leaves only the number.
      return " SMAX=" + trimmed(fmt::fixed(d.SMAX, 320, 1)) + " gives no step length: set SMAX above 0 mm (5 is usual).";
    case TraceStop::NoWavelength:
      return " FREQ=" + refusalValue(d.FREQ) + " gives the RFQ cells no wavelength: nothing traced.";
    case TraceStop::TooManySteps: return traceRefusalLine(d, r.steps);
    case TraceStop::NotFinite:
      return " The beam is no longer finite after element " + countValue(r.at) + " (" +
             trimmed(apertureLabel(d.NT.inRange(r.at) ? d.NT(r.at) : 0)) + "): the trace stops there.";
    case TraceStop::AtRest:
      return " The beam stops in element " + countValue(r.at) + " (" + elementName(d, r.at) + "): W would fall to 0 or below.";
  }
  return {};
}

std::string lastTraceLine(const ZELVANE_DATA& d) {
  // STOPNEL is 0 after a trace that ran to its end and after results were cleared.
  if (d.STOPNEL == 0) return {};
  return std::string(" The last trace stopped ") + (d.ATREST ? "in" : "after") + " element " + countValue(d.STOPNEL) +
         ": its end values were not reached.";
}

void clearTraceResults(ZELVANE_DATA& d) {
  d.TRACED = false;
  d.STOPNEL = 0;
  d.ATREST = false;
  d.SIG = Mat5{};
  d.RM = Mat5{};
  d.BEAMO = Vec1<double, 4>{};
  d.EMITO = Vec1<double, 2>{};
  d.BEAMC = Vec1<double, 4>{};
  // The end energy, phase and current, which the hold-store transfers copy.
  d.WW = d.PHI = d.XIRUN = 0.0;
  d.PCXMAX = d.PCYMAX = d.APRMAX = 0.0;
}

std::string elementTypeLine(const ZELVANE_DATA& d) {
  const int last = capacity(d);
  // The scan stops at NT_END, so a bad code after the line's end is not reported.
  for (int n = 1; n <= last && d.NT(n) != NT_END; ++n)
    if (!isElementType(d.NT(n)))
      return " NT(" + countValue(n) + ")=" + countValue(d.NT(n)) + " is no element type: the line ends before element " + countValue(n) +
             ".";
  return {};
}

}  // namespace zv
