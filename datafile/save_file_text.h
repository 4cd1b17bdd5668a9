#pragma once
// The beam-line data file as the save command writes it: one namelist group
// "&DATA" ... "&END" in a fixed layout, composed from the model alone, so
// that the reader gives the same model back. Writing the file and showing
// the boxes are the shell's.
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "text/format_data.h"
#include "engine/model/zelvane_data.h"

namespace zv {

// What SAVEFILETEXT composed. The model itself is not changed: the changes
// that make it match the file are listed and made by KEEPSAVEDCHANGES, once
// the file is written.
struct SAVEDTEXT {
  std::vector<std::string> LINES;  // without line endings or trailing blanks

  // Names of the texts written otherwise than they stand ("CMT(3)",
  // "CMTHLD(15)", "COMENT") and of the values written as 0 because they are
  // not finite or too large ("BEAMO(2)", "A(1,7)", "SIGS(1,2,15)").
  std::vector<std::string> CHANGEDTEXTS;
  std::vector<std::string> ZEROEDVALUES;

  // The same changes as places in the model composed from.
  std::vector<std::pair<std::string*, std::string>> TEXTS;
  std::vector<double*> ZEROED;

  std::string text() const;  // the lines, each ended by "\n"
};

// Composes the file from d (which it does not change; it is not const
// because the changes to be kept point into it).
SAVEDTEXT SAVEFILETEXT(ZELVANE_DATA& d, FORMATDATA& fd);

// Makes the model hold what the file holds: texts as written, values
// written as 0 set to 0.
void KEEPSAVEDCHANGES(const SAVEDTEXT& s);

// One line: ANAME (trailing blanks dropped), "=", then the values AA with
// ISIG significant digits; the first two columns after the "=" or at column
// CSTART when that is further right, the others three blanks apart.
std::string WRITEARRAY(FORMATDATA& fd, const std::string& ANAME, std::span<const double> AA, int ISIG,
                       int CSTART = 0);

// NN: the elements written, the leading run of types 1 to 16 (at most NELMAX).
int SAVEDELEMENTS(const ZELVANE_DATA& d);

// A text as the reader takes it back: its quotes, and what lies between
// them (see the rules in the .cpp).
struct FILETEXT {
  std::string quoted;
  std::string text;
};
FILETEXT fileText(std::string s);

}  // namespace zv
