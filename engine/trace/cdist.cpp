/*
 * Places every element along the path: DIST(n+1) is DIST(n) plus the length element n's type gives
 * from its column A(., n), and NE counts the elements placed. Placing stops at the first type that
 * has no length.
 */
#include "engine/trace/cdist.h"

#include <algorithm>
#include <cmath>

namespace zv {

bool elementLength(const ZELVANE_DATA& d, const ZV_CTRL& c, int n, double& length) {
  switch (d.NT(n)) {
    case NT_DRIFT:
    case NT_COLUMN:
    case NT_WIGGLER: length = d.A(1, n); return true;
    case NT_LENS:
    case NT_EDGE:
    case NT_CURRENT:
    case NT_ROTATE: length = 0.0; return true;
    case NT_QUAD:
    case NT_PMQ:
    case NT_SOLENOID: length = d.A(2, n); return true;
    case NT_DOUBLET: length = 2.0 * d.A(2, n) + d.A(3, n); return true;
    case NT_TRIPLET: length = 2.0 * d.A(2, n) + 2.0 * d.A(3, n) + d.A(5, n); return true;
    // PIOVER180 turns degrees into radians, and the absolute value keeps a parameter of either
    // sign from shortening the path.
    case NT_BEND: length = std::abs(d.A(2, n) * d.A(1, n) * c.PIOVER180); return true;
    case NT_RFQ:
    case NT_MAGRAMP:
    case NT_RFQB: length = d.A(3, n); return true;
    default: return false;
  }
}

void CDIST(ZELVANE_DATA& d, const ZV_CTRL& c) {
  d.NE = 0;
  // With an empty DIST not even DIST(1) exists, so nothing is placed and NE stays 0.
  if (d.DIST.size() < 1) return;
  d.DIST(1) = 0.0;
  // Element n writes DIST(n+1), so the last element placed is one short of DIST's size: with 10
  // entries and 20 elements, at most 9 are placed.
  const int last = std::min(d.NT.size(), d.DIST.size() - 1);
  for (int n = 1; n <= last; ++n) {
    double length = 0.0;
    // An unknown type ends placing here: NE keeps the count so far and the later DIST entries stay
    // as they were.
    if (!elementLength(d, c, n, length)) return;
    d.DIST(n + 1) = d.DIST(n) + length;
    d.NE = n;
  }
}

}  // namespace zv
