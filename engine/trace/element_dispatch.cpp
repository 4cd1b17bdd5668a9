/*
 * Sends each element to the map of its type, with the parameters A(1..5, n) that FOLLOW's loop
 * gathers for it.
 */
#include "engine/trace/element_dispatch.h"

#include "engine/elements/bend.h"
#include "engine/elements/column.h"
#include "engine/elements/drift.h"
#include "engine/elements/magramp.h"
#include "engine/elements/pmq.h"
#include "engine/elements/quad.h"
#include "engine/elements/rfq.h"
#include "engine/elements/rotate.h"
#include "engine/elements/solenoid.h"
#include "engine/elements/thin_lens.h"
#include "engine/elements/wiggler.h"

namespace zv {

void applyElement(TraceContext& t, int KE, const Vec1<double, 5>& P) {
  switch (KE) {
    case NT_DRIFT: DRIFT(t, P(1)); break;
    case NT_LENS: LENS(t, P); break;
    case NT_QUAD: QUAD(t, P(1), P(2)); break;
    case NT_SOLENOID: SOLENOID(t, P); break;
    case NT_DOUBLET: DOUBLET(t, P); break;
    case NT_TRIPLET: TRIPLET(t, P); break;
    // The bend's map takes only the first four parameters.
    case NT_BEND: BEND(t, Vec1<double, 4>{{P(1), P(2), P(3), P(4)}}); break;
    case NT_EDGE: EDGE(t, P); break;
    // DIR is FOLLOW's direction, so a backward trace takes back the current a forward one adds:
    // with DIR -1 and P(1) = 2, XIRUN falls by 2.
    case NT_CURRENT: t.d.XIRUN += t.d.DIR * P(1); break;
    case NT_MAGRAMP: MAGRAMP(t, P); break;
    case NT_WIGGLER: WIGGLER(t, P); break;
    case NT_ROTATE: ROTATE(t, P(1)); break;
    case NT_PMQ: PMQ(t, P); break;
    case NT_COLUMN: COLUMN(t, P); break;
    case NT_RFQ: RFQ(t, P); break;
    case NT_RFQB: RFQB(t, P); break;
    // FOLLOW stops before a code that is no element type, so this case changes nothing.
    default: break;
  }
}

}  // namespace zv
