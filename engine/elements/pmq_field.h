#pragma once
// The on-axis gradient of permanent-magnet quadrupoles with their fringe
// fields. A PMQ (type 4) has A(1) the gradient B' of a long magnet of its
// cross-section [T/m, positive focuses x for a positive charge], A(2) its
// length [mm], A(3) and A(4) its inner and outer radii [mm].
#include "engine/model/arrays.h"
#include "engine/model/zelvane_data.h"

namespace zv {

// Fraction of the full gradient at signed distance z [mm] from one end of a
// magnet with radii r1, r2 [mm] (z > 0 downstream of that end): 1 far
// upstream, 1/2 at the end, 0 far downstream, F(-z) = 1 - F(z). A radius of
// 0 or less is taken in its limit r -> 0, the hard edge.
double pmqFringe(double z, double r1, double r2);

// F(ZC(1)) - F(ZC(2)) for the distances ZC from the exit and the entrance and
// the radii RRR = (r_i, r_o): close to 1 inside a long magnet, 0 far away.
double PMQF(const Vec1<double, 2>& ZC, const Vec1<double, 2>& RRR);

// How far beyond its ends the field of PMQ n is summed [mm]: A(3,n) PQEXT,
// never negative.
double pmqReach(const ZELVANE_DATA& d, int n);

// Total gradient [T/m] at ZED [mm, on the DIS scale] of the PMQs in PMQLIST:
// from the current element NEL toward element 1, then from NEL + 1 toward NE,
// each direction ending at the first magnet out of reach.
double PMQG(const ZELVANE_DATA& d, double ZED);

}  // namespace zv
