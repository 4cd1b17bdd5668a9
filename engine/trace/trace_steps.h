#pragma once
// The bound on a trace's work. Before a trace starts, the steps its elements
// will take are counted by the same rules the element maps step by (the
// maps and this count call the same functions), from the reference particle
// the trace will start with. A trace of more than MAX_TRACE_STEPS steps is
// refused: FOLLOW returns traced = false and changes nothing but the line's
// derived geometry (DIST, NE and the lists of PMQs and columns, which any
// trace or graph recomputes the same). TRACECHECK (trace_end.h) makes this
// check last, and every caller of FOLLOW, plotted or silent, shows the
// refusal as traceEndLine, which is traceRefusalLine here.
//
// The count is exact for every element type at the start energy; an RF cell
// (types 11, 16) is counted at the starting beta, and one that the beam
// reaches so slowed that it would need more than MAX_TRACE_STEPS steps is not
// stepped (stepsToTake).
#include <string>

#include "engine/model/zelvane_data.h"
#include "engine/model/zv_ctrl.h"
#include "engine/step/step_count.h"

namespace zv {

// CDIST and the PMQ and column lists of the line: what the count and the
// maps read of the line's geometry.
void prepareLine(ZELVANE_DATA& d, const ZV_CTRL& c);

// prepareLine, then the count of the steps a trace from N1 to N2 would take
// now (saturating, see step_count.h).
double TRACESTEPS(ZELVANE_DATA& d, const ZV_CTRL& c);

// What a walk over elements N1 to N2 as FOLLOW walks them finds, on the
// geometry prepareLine made: the steps, and whether an element whose steps
// SMAX cuts lies in the range (every type with a length but the RF cells),
// whether an RF cell (types 11, 16) does, and how many elements it passes
// (0 when the loop stops before N1).
struct RangeWalk {
  double steps = 0.0;
  bool bySMAX = false;
  bool rfCells = false;
  int elements = 0;
};
RangeWalk walkRange(const ZELVANE_DATA& d, const ZV_CTRL& c);
double lineSteps(const ZELVANE_DATA& d, const ZV_CTRL& c);  // walkRange(d, c).steps

inline bool traceFits(double steps) { return steps <= MAX_TRACE_STEPS; }

// The one line a caller shows for a refused trace of `steps` steps, e.g.
// " The trace would take 1.6E+07 steps (SMAX=1.0E-04): the most is 1.0E+07. Raise SMAX."
// PQSMAX is named beside SMAX when the line holds a PMQ.
std::string traceRefusalLine(const ZELVANE_DATA& d, double steps);

}  // namespace zv
