#include "engine/drift_fringe.h"

#include "engine/drift.h"

namespace zv {

// Until the fringe fields are modelled, a drift in a fringe region is a plain
// drift cut into the shorter steps.
void driftFringeStep(TraceContext& t, double D, int NS, bool, bool) { plainDrift(t, D, NS); }

}  // namespace zv
