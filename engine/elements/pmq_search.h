#pragma once
// Which PMQs and columns are near the element being traced. The lists are
// built once per trace; the field sums and the search then visit only those
// elements, so a long line with a few of them costs no more per element than
// one without.
#include "engine/model/zelvane_data.h"

namespace zv {

// CONTAINSPMQ, CONTAINSCOLUMN and the element lists PMQLIST, COLLIST from
// NT(1..NE): call after CDIST, before the first element of a trace.
void listFieldElements(ZELVANE_DATA& d);

struct FringeSearch {
  int IFIND = 0;     // 1: the current element lies within reach
  double STEP = 0.;  // step limit to use there [mm]
};

// Whether the current element NEL lies in the fringe region of the nearest
// element of type NTYPE (NTPMQ or NTCOLUMN) upstream (down to element 1) or
// downstream (up to NE), and the step limit that goes with it: PQSMAX for a
// PMQ, a tenth of the facing radius for a column, never above SMAX. An
// upstream PMQ in reach settles it; for columns both sides count. A column end
// with a radius of 0 or less is sharp and has no fringe region.
FringeSearch SEARCH(const ZELVANE_DATA& d, int NTYPE);
// The same for element NEL, so that the steps of a line can be counted before
// a trace sets NEL.
FringeSearch SEARCH(const ZELVANE_DATA& d, int NTYPE, int NEL);

// How a map cuts its element: NS steps, and whether the field of a PMQ
// (JPMQ) or of a column (JCOL) reaches it. The maps and the count of a
// trace's steps before it starts take it from the same function.
struct FieldStepping {
  double NS = 0.0;
  bool JPMQ = false, JCOL = false;
};

}  // namespace zv
