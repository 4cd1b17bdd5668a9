#pragma once
// The axial electric field of DC accelerating columns with their fringes. A
// column (type 10) has A(1) its length L [mm], A(2) the energy gain over its
// whole field [keV, the same for any charge], A(3) and A(4) the aperture
// radii r1 at the entrance and r2 at the exit [mm], A(5) a solenoid field
// [gauss]. Inside a long column the field is A(2) / A(1) [kV/mm].
#include "engine/model/zelvane_data.h"

namespace zv {

struct ColumnField {
  double EROR = 0.0;  // -(1/2) dEZ/dz [kV/mm^2]
  double EZ = 0.0;    // axial field [kV/mm]
};

// Field at ZED [mm, on the DIS scale] summed over the columns in COLLIST:
// from the current element NEL toward element 1, then from NEL + 1 toward NE,
// each direction ending at the first column out of reach (4 r2 beyond its
// exit, 4 r1 before its entrance). An end whose radius is 0 or less is a
// sharp edge: no fringe and nothing beyond it.
ColumnField COLFLD(const ZELVANE_DATA& d, double ZED);

}  // namespace zv
