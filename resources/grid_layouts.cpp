// The column layouts of the grids (templates 104, 106, 108 to 110, 112 to
// 115). Columns the program only shows are read-only; so are the Z columns
// of the hold grid, which nothing fills or reads.
#include <map>

#include "resources/dialog_templates.h"

namespace zv {

namespace {

using kit::CellKind;
using kit::GridColumn;
using kit::GridLayout;

// RO marks a column read-only; false in a column entry leaves it editable.
constexpr bool RO = true;

// The six columns of a transfer-matrix grid (single-precision cells).
GridLayout matrixLayout(int id) {
  // The columns are named "1" to "6", each a read-only Real column 32 units wide.
  GridLayout l{id, {}};
  for (int j = 1; j <= 6; ++j) l.columns.push_back({std::to_string(j), CellKind::Real, 32, RO});
  return l;
}

// Each layout is stored under its id and also carries that id itself, which grid copies into the
// control.
std::map<int, GridLayout> makeLayouts() {
  std::map<int, GridLayout> m;
  // This is the one layout with every column editable: the user types the element numbers and both
  // half widths.
  m[IDD_GRID_LOCATIONS] = {IDD_GRID_LOCATIONS,
                           {{"Element", CellKind::Integer, 40, false},
                            {"X half width", CellKind::Double, 70, false},
                            {"Y half width", CellKind::Double, 70, false}}};
  // Only the value column is editable; the parameter number, units and description are for display
  // only.
  m[IDD_GRID_QUERY] = {IDD_GRID_QUERY,
                       {{"parmeter #", CellKind::Integer, 40, RO},
                        {"value", CellKind::Double, 60, false},
                        {"units", CellKind::String, 50, RO},
                        {"Discription", CellKind::String, 266, RO}}};
  m[IDD_GRID_RRRI] = matrixLayout(IDD_GRID_RRRI);
  m[IDD_GRID_RM] = matrixLayout(IDD_GRID_RM);
  m[IDD_GRID_HRM] = matrixLayout(IDD_GRID_HRM);
  // The beam and centroid grids are read-only throughout, each with six Double columns 36 units
  // wide.
  m[IDD_GRID_BEAMS] = {IDD_GRID_BEAMS,
                       {{"Alpha X", CellKind::Double, 36, RO},
                        {"Beta X", CellKind::Double, 36, RO},
                        {"Alpha Y", CellKind::Double, 36, RO},
                        {"beta Y", CellKind::Double, 36, RO},
                        {"Alpha Z", CellKind::Double, 36, RO},
                        {"Beta Z", CellKind::Double, 36, RO}}};
  m[IDD_GRID_CENTROID] = {IDD_GRID_CENTROID,
                          {{"Delta X", CellKind::Double, 36, RO},
                           {"Delta X'", CellKind::Double, 36, RO},
                           {"Delta Y", CellKind::Double, 36, RO},
                           {"Delta Y'", CellKind::Double, 36, RO},
                           {"Delta Z", CellKind::Double, 36, RO},
                           {"Delta Z'", CellKind::Double, 36, RO}}};
  // The X and Y pairs and the comment are editable, in line with the hold dialog's note that any
  // hold entry may be edited; the Z pair is read-only.
  m[IDD_GRID_HOLD] = {IDD_GRID_HOLD,
                      {{"Alpha X", CellKind::Double, 36, false},
                       {"Beta X", CellKind::Double, 36, false},
                       {"Alpha Y", CellKind::Double, 36, false},
                       {"Beta Y", CellKind::Double, 36, false},
                       {"Alpha Z", CellKind::Double, 36, RO},
                       {"Beta Z", CellKind::Double, 36, RO},
                       {"Comment", CellKind::String, 93, false}}};
  m[IDD_GRID_EMITTANCES] = {IDD_GRID_EMITTANCES,
                            {{"X emittance", CellKind::Double, 44, RO},
                             {"Y emittance", CellKind::Double, 44, RO},
                             {"Z emittance", CellKind::Double, 44, RO}}};
  return m;
}

}  // namespace

// The map is built on the first call and reused after that. An id not in it makes at throw
// std::out_of_range.
const GridLayout& GRID_LAYOUT(int id) {
  static const std::map<int, GridLayout> layouts = makeLayouts();
  return layouts.at(id);
}

}  // namespace zv
