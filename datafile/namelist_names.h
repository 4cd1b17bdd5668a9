#pragma once
// The names the beam-line data file accepts: their kinds, extents and
// texts' lengths, looked up by FINDITEM.
#include <string>

#include "engine/model/zelvane_data.h"

namespace zv {

inline constexpr int NLISTVAR = 67;  // accepted names
inline constexpr int NLISTARR = 29;  // of which the first are arrays
inline constexpr int NLSTR1 = 2, NLSTR2 = 4, NLSTR3 = 29, NLSTR4 = 30, NLSTR5 = 31;  // names taking quoted texts

enum class NameKind { Integer, Real, Text };

NameKind nameKind(int item);
bool takesTexts(int item);
// Length of a text variable (CMT 8, CMV 12, CMTHLD 64, COMMENT and COMENT 60).
int textLength(int item);

// ITEM = the first index 1..67 whose NLV entry equals CAPLASTPARAM (upper
// case; trailing blanks ignored), else -1.
void FINDITEM(const ZELVANE_DATA& d, const std::string& CAPLASTPARAM, int& ITEM);

// Extent n (1..3) of array item, 0 when that dimension does not exist. The
// extents that follow NELMAX are never taken beyond the allocated table.
int extentOf(const ZELVANE_DATA& d, int item, int n);
int rankOf(const ZELVANE_DATA& d, int item);
int elementsOf(const ZELVANE_DATA& d, int item);  // product of the non-zero extents

}  // namespace zv
