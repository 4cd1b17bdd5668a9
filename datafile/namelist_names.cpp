/*
 * Classifies the accepted names by item number and gives the shapes of the array items from the
 * NDM table. FINDITEM maps a typed name to its item by a linear search through NLV. nameKind,
 * takesTexts and textLength then tell how the item's values are read, and extentOf, rankOf and
 * elementsOf give its shape. extentOf holds the extents of a few arrays to what is actually
 * allocated.
 */
#include "datafile/namelist_names.h"

#include <algorithm>

namespace zv {

NameKind nameKind(int item) {
  switch (item) {
    case 1: case 17: case 18: case 19: case 20: case 21: case 22: case 23: case 24: case 25:
    case 41: case 42: case 43: case 44: case 45: case 46: case 47: case 48: case 49: case 50: case 51:
    case 55: case 56: case 57: case 58: case 59:
      return NameKind::Integer;
    case NLSTR1: case NLSTR2: case NLSTR3: case NLSTR4: case NLSTR5:
      return NameKind::Text;
    default:
      // Every item not listed, out-of-range numbers included, counts as Real.
      return NameKind::Real;
  }
}

bool takesTexts(int item) { return nameKind(item) == NameKind::Text; }

int textLength(int item) {
  switch (item) {
    case NLSTR1: return 8;
    case NLSTR2: return 64;
    case NLSTR3: return 12;
    // NLSTR4 and NLSTR5 fall to 60, as does any item that is not a text.
    default: return 60;
  }
}

void FINDITEM(const ZELVANE_DATA& d, const std::string& CAPLASTPARAM, int& ITEM) {
  std::string name = CAPLASTPARAM;
  name.erase(name.find_last_not_of(' ') + 1);
  ITEM = -1;
  // An empty name, or one longer than eight characters, can match no entry, so ITEM stays -1.
  if (name.empty() || name.size() > 8) return;
  for (int i = 1; i <= NLISTVAR; ++i)
    if (d.NLV(i) == name) {
      ITEM = i;
      return;
    }
}

int extentOf(const ZELVANE_DATA& d, int item, int n) {
  if (item < 1 || item > NLISTARR || n < 1 || n > 3) return 0;
  // A negative table entry counts as 0.
  const int e = std::max(d.NDM(n, item), 0);
  // Never beyond what is allocated, whatever the table says.
  if (item == 1 && n == 1) return std::min(e, d.NT.size());
  if (item == 2 && n == 1) return std::min(e, d.CMT.size());
  if (item == 3 && n == 1) return std::min(e, 5);
  // The second extent of A is also held to A_VEC's size divided by 5, so that the flat vector can
  // hold every column; an A_VEC of 1000 allows at most 200.
  if (item == 3 && n == 2) return std::min({e, d.A.cols(), d.A_VEC.size() / 5});
  return e;
}

int rankOf(const ZELVANE_DATA& d, int item) {
  int r = 0;
  for (int n = 1; n <= 3; ++n)
    if (d.NDM(n, item) != 0) ++r;
  return r;
}

int elementsOf(const ZELVANE_DATA& d, int item) {
  long long p = 1;
  for (int n = 1; n <= 3; ++n)
    if (d.NDM(n, item) != 0) p *= extentOf(d, item, n);
  return static_cast<int>(std::min<long long>(p, 0x7fffffff));
}

}  // namespace zv
