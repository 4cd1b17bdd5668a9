#include "engine/elements/drift_fringe.h"

#include "engine/elements/pmq.h"

namespace zv {

// The drift takes the fringe step of the PMQ element.
void driftFringeStep(TraceContext& t, double D, int NS, bool JPMQ, bool JCOL) { fringeStep(t, D, NS, JPMQ, JCOL); }

}  // namespace zv
