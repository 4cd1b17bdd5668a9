#pragma once
// RFQIN, the command Q: the beam that matches into an RFQ's radial matching
// section. The initial beam is traced backwards from N1 and from N1 - 1 down
// to the RFQ cell that closes the section; the two ellipses found there are
// averaged, the average left in BEAMO, and each plane's mismatch factor
// between the average and the farther of the two is shown on the graph.
#include <optional>

#include "engine/fit/fit_hooks.h"

namespace zv {

// The graph routines the command calls: a new graph (BKGND with counter 0)
// and the final-values column (FINGRAF, which writes only for counter 0).
class RfqGraph {
 public:
  virtual ~RfqGraph() = default;
  virtual void BKGND(int ICNTR) = 0;
  virtual void FINGRAF(int ICNTR) = 0;
};

struct RfqContext {
  FitContext& f;    // the records, the aperture/profile file, the screen lines
  TracePlot& plot;  // what the two plotted traces draw with
  RfqGraph& graph;
};

// The mismatch factor sqrt(F + 1) - 1 of the average ellipse (alpha, beta)
// against the farther of the traced ones, F = (R - 2 + sqrt|R^2 - 4|) / 2
// with R their overlap; nothing when a beta is not positive (or not finite).
std::optional<double> RFQMISMATCH(double alpha, double beta, const double (&a)[2], const double (&b)[2]);

// The command. N1, N2, NEL1 and NEL2 are put back at the end. A trace that
// is refused ends it with its line at the text cursor, one that stopped
// (drawn, its labels where it left the cursor) under the final-values
// column. The texts are in rfq_match.cpp.
void RFQIN(RfqContext& q);

}  // namespace zv
