#pragma once
// A number put into a grid cell at full precision, shown in the screen's
// fixed format (Fw.d) without the format's leading blanks.
#include "kit/dialogs.h"
#include "text/fortran_format.h"

namespace zv {

inline void putFixedCell(kit::Dialogs& dlg, int grid, int column, int row, double v, int w, int d) {
  std::string shown = fmt::fixed(v, w, d);
  if (const auto first = shown.find_first_not_of(' '); first != std::string::npos) shown.erase(0, first);
  dlg.putCellDouble(grid, column, row, v, shown);
}

}  // namespace zv
