/*
 * Counts elements up to the first end code, never past NELMAX or the table's actual size.
 */
#include "engine/model/count_line.h"

#include <algorithm>

namespace zv {

int COUNTLINE(const ZELVANE_DATA& d) {
  const int last = std::min(d.NELMAX, d.NT.size());
  int n = 0;
  while (n < last && d.NT(n + 1) != NT_END) ++n;
  return n;
}

}  // namespace zv
