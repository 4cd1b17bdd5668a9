#pragma once
// The texts of the data-file reader's errors: the long message, the
// one-line summary, and the two closings of the box (typed text, file).
#include <optional>
#include <string>

#include "datafile/namelist_error_box.h"
#include "text/format_data.h"
#include "engine/model/zv_ctrl.h"

namespace zv {

// Error 19 is this reader's own: a line of the group longer than the
// format allows (LINELIMIT characters after its comment is cut and its
// trailing blanks and control characters are dropped).
inline constexpr int LINELIMIT = 320;
inline constexpr int ERROR_LINE_TOO_LONG = 19;

// What an error's texts are built from.
struct NamelistError {
  int number = 0;
  std::string LINE;  // the line as read, comment included, at most 320 characters
  std::string NAME;  // the entry's name as typed, without its indices
  std::string ELEM;  // the indexed name as typed, blank without indices
  std::string WORD;  // the offending word
  char Q = '\'';     // the quote that opened a text
  char C = '-';      // the lone sign and its column
  int P = 0;
  bool nameRead = false;           // a name came before in this group (error 9)
  bool arrayTakingValues = false;  // values were going to an array (error 14)
  bool singleText = false;         // COMMENT or COMENT (error 7)
  int count = 0;                   // non-integer indices (error 13)
  int position = 0;                // index position 1..3 (error 17)
  int extent = 0;                  // its extent (error 17)
  int maxEntries = 0;              // elements from the start to the end (errors 5, 18)
};

struct ErrorWording {
  std::string message;                 // the long message before its closing
  std::optional<std::string> summary;  // ERRORSUMMARY, cut to 64 characters
};

ErrorWording errorWording(const NamelistError& e, const FORMATDATA& fd);

// msg + one blank + sentence (trailing blanks of msg dropped first).
std::string appendSentence(const std::string& msg, const std::string& sentence);

// The closing and box for text typed into the input dialog.
ReaderBox typedTextClosing(const std::string& msg);
// The closing and box for a data file open under fileName ("" when it has no name).
ReaderBox fileClosing(const std::string& msg, const std::string& fileName, const ZV_CTRL& c);

}  // namespace zv
