#pragma once
// The line the analysis commands write when the bound on a trace's steps
// refused one of their traces.
#include <string>

#include "engine/trace/follow.h"

namespace zv {

// TODO(step bound): a stand-in text until FOLLOW reports the steps it
// counted and the trace room composes the refusal's own line from them; this
// then returns that line for (d, r).
inline std::string TRACEREFUSEDLINE(const ZELVANE_DATA&, const TraceResult&) {
  return " Stopped: a trace needs more steps than a trace may take (raise SMAX).";
}

}  // namespace zv
