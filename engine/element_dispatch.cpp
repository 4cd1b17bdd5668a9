/*
 * Sends one element of the line to its stepping routine by type code KE, with the parameter vector
 * P or the single parameters that routine takes.
 */
#include "engine/element_dispatch.h"

#include "engine/bend.h"
#include "engine/column.h"
#include "engine/drift.h"
#include "engine/magramp.h"
#include "engine/pmq.h"
#include "engine/quad.h"
#include "engine/rfq.h"
#include "engine/rotate.h"
#include "engine/solenoid.h"
#include "engine/thin_lens.h"
#include "engine/wiggler.h"

namespace zv {

void applyElement(TraceContext& t, int KE, const Vec1<double, 5>& P) {
  switch (KE) {
    case NT_DRIFT: DRIFT(t, P(1)); break;
    case NT_LENS: LENS(t, P); break;
    case NT_QUAD: QUAD(t, P(1), P(2)); break;
    case NT_SOLENOID: SOLENOID(t, P); break;
    case NT_DOUBLET: DOUBLET(t, P); break;
    case NT_TRIPLET: TRIPLET(t, P); break;
    // BEND takes only the first four parameters, copied into a shorter vector.
    case NT_BEND: BEND(t, Vec1<double, 4>{{P(1), P(2), P(3), P(4)}}); break;
    case NT_EDGE: EDGE(t, P); break;
    // A current element moves no beam: it changes the running current XIRUN by P(1), signed by the
    // trace direction DIR.
    case NT_CURRENT: t.d.XIRUN += t.d.DIR * P(1); break;
    case NT_MAGRAMP: MAGRAMP(t, P); break;
    case NT_WIGGLER: WIGGLER(t, P); break;
    case NT_ROTATE: ROTATE(t, P(1)); break;
    case NT_PMQ: PMQ(t, P); break;
    case NT_COLUMN: COLUMN(t, P); break;
    case NT_RFQ: RFQ(t, P); break;
    case NT_RFQB: RFQB(t, P); break;
    // An unknown type code does nothing.
    default: break;
  }
}

}  // namespace zv
