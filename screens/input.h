#pragma once
// Commands I, A and D: new values typed as namelist text, elements added or
// deleted. The typed text goes through the scratch file into the same reader
// as a data file; what depends on the typed values is derived afterwards.
#include <string>

#include "datafile/namelist_error_box.h"
#include "engine/model/count_line.h"
#include "engine/model/zelvane_data.h"
#include "text/line_parser_data.h"
#include "plot/plot_context.h"

namespace zv {

// What INPUT keeps between calls (properties of the command, not of a call).
struct INPUT_STATE {
  std::string BIGBUF;  // the dialog text as read; where the add-text is built
  std::string BCD;     // the text put back into field 1001 when the dialog comes again
  Vec1<std::string, 4> CMVO{};  // CMV at the command start
  int MTO = 0, NPRINO = 0, ON1 = 0, ON2 = 0;
  double OXM = 0.0, OXPM = 0.0;
  int NUM1 = 0, NUM2 = 0;  // the two numbers of dialog 116
  int NUMEL = 0;           // the line's length at the last count
  bool PEFLG = false;      // some PE was given
  int NIJPRN = 0;          // non-zero entries of IJPRIN after the take-over
};

// The scratch file as INPUT reaches it: the framed text is written (its
// whole contents replaced) and read back for the reader.
class TypedTextFile {
 public:
  virtual ~TypedTextFile() = default;
  virtual bool write(const std::string& text) = 0;
  virtual std::string readBack() = 0;
};

struct InputContext {
  PlotContext& p;
  LINEPARSERDATA& lp;
  INPUT_STATE& s;
  TypedTextFile& scratch;
  NamelistErrorBox& box;  // the reader's error box
};

// The command of NTP: 1 or 33 add, 4 or 36 delete, any other code text
// input. True when a typed text was read and applied (the caller then
// computes WAVEL again, as after every call).
bool INPUT(InputContext& x);

// Deletes NUM1 elements from NUM2 on (NUM1 >= 1, NUM2 >= 1): the elements
// behind them move down, and every place the deletion empties gets type 0,
// a blank label and zero parameters. Element numbers beyond the table are
// harmless.
void DELETEELEMENTS(ZELVANE_DATA& d, int NUM1, int NUM2);

// Opens a gap of NUM1 places at NUM2 (NUM1 >= 1, NUM2 >= 1); the new places
// are zero-length drifts with blank labels. False, with nothing moved, when
// there is no room: the gap would not fit below NELMAX, or it lies within
// the line (NUM2 <= NUMEL + 1) and would push elements out of the table.
bool OPENGAP(ZELVANE_DATA& d, int NUM1, int NUM2);

// The namelist lines that make the new places NUM2 .. NUM2 + NUM1 - 1
// drifts of 5 mm, one per line ("nt(5)=1, a(1,5)=5.0,"), each ended by a
// line break, as many whole lines as `limit` characters hold.
std::string ADDTEXT(const FORMATDATA& fd, int NUM1, int NUM2, std::size_t limit);

// Parses the coupling text CMV(K) (K = 1..4) into column K of MVC; errors
// are written as lines at the text cursor, each lowering IY by ICSV, and
// leave coupling K off. The text itself is left as typed.
void CMVIN(PlotContext& p, const std::string& CCMV, int K, Arr2<int, 3, 4>& MVC, int ICSV);

void ISWAP(int& I, int& K);

}  // namespace zv
