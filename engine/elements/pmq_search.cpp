/*
 * Builds ascending lists of the PMQ and column elements from the element types, then answers by
 * binary search whether an element lies in the fringe reach of the nearest listed element on
 * either side. The searches rely on the lists being ascending, which pushing elements in order
 * 1..NE gives. The lists must be rebuilt whenever NT or NE changes.
 */
#include "engine/elements/pmq_search.h"

#include <algorithm>

#include "engine/elements/pmq_field.h"

namespace zv {

void listFieldElements(ZELVANE_DATA& d) {
  d.PMQLIST.clear();
  d.COLLIST.clear();
  for (int n = 1; n <= d.NE; ++n) {
    if (d.NT(n) == d.NTPMQ) d.PMQLIST.push_back(n);
    if (d.NT(n) == d.NTCOLUMN) d.COLLIST.push_back(n);
  }
  d.CONTAINSPMQ = !d.PMQLIST.empty();
  d.CONTAINSCOLUMN = !d.COLLIST.empty();
}

FringeSearch SEARCH(const ZELVANE_DATA& d, int NTYPE) { return SEARCH(d, NTYPE, d.NEL); }

FringeSearch SEARCH(const ZELVANE_DATA& d, int NTYPE, int NEL) {
  FringeSearch s{0, d.SMAX};
  const bool pmq = NTYPE == d.NTPMQ;
  const std::vector<int>& list = pmq ? d.PMQLIST : d.COLLIST;
  const double pmqStep = d.PQSMAX > 0.0 && d.PQSMAX < d.SMAX ? d.PQSMAX : d.SMAX;
  // prev(below) is the nearest listed element strictly upstream of NEL; with upper_bound below, an
  // element equal to NEL is skipped on both sides.
  const auto below = std::lower_bound(list.begin(), list.end(), NEL);  // first >= NEL
  if (below != list.begin()) {
    const int n = *std::prev(below);
    // From the upstream element's exit (start of n + 1) to NEL's entrance: DIST(n+1) = 100 and
    // DIST(NEL) = 130 give 30 mm.
    const double gap = d.DIST(NEL) - d.DIST(n + 1);
    if (pmq) {
      if (gap <= pmqReach(d, n)) return {1, pmqStep};
    } else {
      const double r2 = d.A(4, n);
      // Reach is four exit radii: r2 = 5 mm reaches 20 mm and caps the step at 0.5 mm.
      if (r2 > 0.0 && gap <= 4.0 * r2) {
        s.IFIND = 1;
        s.STEP = std::min(s.STEP, r2 / 10.0);
      }
    }
  }
  const auto above = std::upper_bound(list.begin(), list.end(), NEL);
  if (above == list.end()) return s;
  const int n = *above;
  // From NEL's exit (start of NEL + 1) to the entrance of the downstream element.
  const double gap = d.DIST(n) - d.DIST(NEL + 1);
  if (pmq) {
    if (gap > pmqReach(d, n)) return s;
    return {1, std::min(s.STEP, pmqStep)};
  }
  const double r1 = d.A(3, n);
  // The negated test also treats a NaN radius as a sharp end.
  if (!(r1 > 0.0) || gap > 4.0 * r1) return s;
  return {1, std::min(s.STEP, r1 / 10.0)};
}

}  // namespace zv
