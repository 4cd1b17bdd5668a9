/*
 * Counts the steps a trace would take before it runs, by walking the same elements as FOLLOW's
 * element loop. For each element, elementSteps gives that type's count, and addSteps sums the
 * counts. The walk also records whether SMAX steps any element and whether an RF cell lies in the
 * range; TRACECHECK then checks SMAX and WAVEL only when these need them. TRACESTEPS runs
 * prepareLine before counting, as TRACECHECK does.
 */
#include "engine/trace/trace_steps.h"

#include <algorithm>
#include <cstdlib>

#include "engine/elements/bend.h"
#include "engine/elements/column.h"
#include "engine/elements/drift.h"
#include "engine/elements/magramp.h"
#include "engine/elements/pmq.h"
#include "engine/elements/pmq_search.h"
#include "engine/elements/quad.h"
#include "engine/elements/rfq.h"
#include "engine/elements/wiggler.h"
#include "engine/step/reference_particle.h"
#include "engine/trace/cdist.h"
#include "text/fortran_format.h"

namespace zv {
namespace {

// The particle a trace starts with: from W, or from the hold slot IBS 14..40.
struct StartParticle {
  double BETA = 0.0, brho = 0.0;
};

// Takes the energy as startingBeam does; brho is the rigidity per beta-gamma scaled by this
// particle's BG.
StartParticle startParticle(const ZELVANE_DATA& d, const ZV_CTRL& c) {
  const double W = d.IBS >= 14 && d.IBS <= 40 ? d.WS(d.IBS) : d.W;
  const Kinematics k = kinematicsOf(W, d.ER);
  return {k.BETA, rigidityPerBetaGamma(d, c) * k.BG};
}

double elementSteps(const ZELVANE_DATA& d, const ZV_CTRL& c, const StartParticle& s, int KE, int N,
                    const Vec1<double, 5>& P) {
  switch (KE) {
    case NT_DRIFT: return driftStepping(d, N, P(1)).NS;
    case NT_QUAD: return quadSteps(d, P(2));
    case NT_PMQ: return pmqStepping(d, N, P).NS;
    case NT_SOLENOID: return stepCount(P(2), d.SMAX, STEP_SLACK_MAGNET);
    // Two quadrupoles of length P(2) around a drift of P(3), as in the doublet's length in CDIST.
    case NT_DOUBLET: return addSteps(2.0 * quadSteps(d, P(2)), driftStepping(d, N, P(3)).NS);
    case NT_TRIPLET:
      // Two quadrupoles P(2), a middle one P(5) and two drifts P(3), matching the triplet's length
      // 2 A(2) + 2 A(3) + A(5).
      return addSteps(addSteps(2.0 * quadSteps(d, P(2)), quadSteps(d, P(5))), 2.0 * driftStepping(d, N, P(3)).NS);
    case NT_BEND: return bendSteps(d, c, P(1), P(2));
    case NT_COLUMN: return columnStepping(d, N, P).NS;
    // RF cells step by the starting BETA and WAVEL, which is why a wavelength is required when one
    // lies in the range.
    case NT_RFQ: return rfqSteps(P(3), P(5), s.BETA, d.WAVEL);
    case NT_MAGRAMP: return magrampStepping(d, N, P).NS;
    case NT_WIGGLER: return wigglerSteps(d, c, N, P, s.brho);
    case NT_RFQB: return rfqbSteps(P(3), s.BETA, d.WAVEL);
    default: return 0.0;  // thin elements and the current change take no step
  }
}

// Element types whose steps are cut by SMAX: every type with a length but
// the RF cells, which step by their cell type.
bool steppedBySMAX(int KE) {
  // RFQ and RFQB are left out: their steps come from the cell, not from SMAX.
  switch (KE) {
    case NT_DRIFT:
    case NT_QUAD:
    case NT_PMQ:
    case NT_SOLENOID:
    case NT_DOUBLET:
    case NT_TRIPLET:
    case NT_BEND:
    case NT_COLUMN:
    case NT_MAGRAMP:
    case NT_WIGGLER: return true;
    default: return false;
  }
}

}  // namespace

RangeWalk walkRange(const ZELVANE_DATA& d, const ZV_CTRL& c) {
  const StartParticle s = startParticle(d, c);
  // The walk of FOLLOW's element loop: the same first element, direction,
  // number of passes and stops (NEL1 and NEL2 as the loop clamps them).
  const int IDIR = d.N2 < d.N1 ? -1 : 1;
  const int NNN = d.N2 < 1 ? 1 : std::abs(d.N2 - d.N1) + 1;
  // Local copies of the clamps FOLLOW applies to NEL1 and NEL2, so counting leaves the data
  // unchanged.
  const int NEL1 = IDIR == 1 ? std::max(d.NEL1, d.N1) : std::max(d.NEL1, d.N2);
  const int NEL2 = IDIR == 1 ? std::min(d.NEL2, d.N2) : std::min(d.NEL2, d.N1);
  RangeWalk w;
  int N = d.N1;
  // N advances in the loop header, so every break below leaves the elements beyond it uncounted,
  // as FOLLOW's loop does.
  for (int pass = 0; pass < NNN; ++pass, N += IDIR) {
    if (IDIR == 1 && N > d.NP2 && N > NEL2) break;
    if (IDIR == -1 && N < d.NP1 && N < NEL1) break;
    if (!d.NT.inRange(N)) break;
    const int KE = d.NT(N);
    if (!isElementType(KE)) break;
    ++w.elements;
    // The flags accumulate: one element of a kind is enough to set them.
    w.bySMAX = w.bySMAX || steppedBySMAX(KE);
    w.rfCells = w.rfCells || KE == NT_RFQ || KE == NT_RFQB;
    const Vec1<double, 5> P{{d.A(1, N), d.A(2, N), d.A(3, N), d.A(4, N), d.A(5, N)}};
    w.steps = addSteps(w.steps, elementSteps(d, c, s, KE, N, P));
  }
  return w;
}

double lineSteps(const ZELVANE_DATA& d, const ZV_CTRL& c) { return walkRange(d, c).steps; }

void prepareLine(ZELVANE_DATA& d, const ZV_CTRL& c) {
  CDIST(d, c);
  listFieldElements(d);
}

double TRACESTEPS(ZELVANE_DATA& d, const ZV_CTRL& c) {
  prepareLine(d, c);
  return lineSteps(d, c);
}

std::string traceRefusalLine(const ZELVANE_DATA& d, double steps) {
  using namespace fmt;
  const auto number = [](double v) {
    // Formats the number in an exponent field, then drops the leading spaces.
    std::string s = expo(v, 12, 1, 1);
    return s.substr(s.find_first_not_of(' '));
  };
  // A count at or above STEP_COUNT_CEILING is shown as more than the ceiling, not as its own
  // value.
  const std::string count = steps >= STEP_COUNT_CEILING ? "more than " + number(STEP_COUNT_CEILING) : number(steps);
  std::string limits = "SMAX=" + number(d.SMAX);
  std::string advice = "Raise SMAX.";
  // PQSMAX is named, and its raising advised, only when the line holds a PMQ.
  if (d.CONTAINSPMQ) {
    limits += ", PQSMAX=" + number(d.PQSMAX);
    advice = "Raise SMAX or PQSMAX.";
  }
  return " The trace would take " + count + " steps (" + limits + "): the most is " + number(MAX_TRACE_STEPS) + ". " +
         advice;
}

}  // namespace zv
