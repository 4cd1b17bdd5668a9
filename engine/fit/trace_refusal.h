#pragma once
// The line the analysis commands write when the bound on a trace's steps
// refused one of their traces.
#include <string>

namespace zv {

// TODO(step bound): a stand-in text until the trace room composes the
// refusal's own line (with the element and the steps it would need); the
// callers then take that line instead.
inline std::string TRACEREFUSEDLINE() {
  return " Stopped: a trace needs more steps than a trace may take (raise SMAX).";
}

}  // namespace zv
