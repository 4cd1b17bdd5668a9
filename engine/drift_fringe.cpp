#include "engine/drift_fringe.h"

namespace zv {

// No fringe fields are modelled yet: every drift is a plain one.
bool driftInFringe(TraceContext&, double) { return false; }

}  // namespace zv
