#pragma once
// Where the values of the data file go: each accepted name's variable, the
// arrays of rank 2 and 3 through their flat working copies.
#include <string>

#include "engine/model/zelvane_data.h"

namespace zv {

// Stores a number at linear position pos (1-based, column-major; ignored
// for scalars). Integer variables take numb (NC at most 4), real ones anumb.
// A position outside the variable is refused (false), never written.
bool storeNumber(ZELVANE_DATA& d, int item, int pos, int numb, double anumb);

// Stores a text, cut to the variable's length.
bool storeText(ZELVANE_DATA& d, int item, int pos, const std::string& text);

// Copies the eight arrays of rank 2 and 3 into their flat vectors.
void flattenArrays(ZELVANE_DATA& d);

// Copies the flat vectors back into A, HOLD, HRM, SIGS, SIGI, MP, MVC, IJPRIN.
void RESHAPEARRAYS(ZELVANE_DATA& d);

}  // namespace zv
