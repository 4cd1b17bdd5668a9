#pragma once
// The line tokeniser: one line of text split into typed words (names,
// texts, integers, reals, empty fields), with the comment cut off on
// request and lone signs treated as the caller asks. The results stay in the
// record, which the callers read directly; every BREAK0 or BREAK1 call
// replaces them.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "text/line_source.h"

namespace zv {

inline constexpr int MAXLINECHARS = 8000;
inline constexpr int MAXTOKENS = 2000;

// Token arrays, indexed 1..MAXTOKENS.
template <class T>
struct TokenArray {
  std::array<T, MAXTOKENS> v{};
  T& operator()(int i) { return v[static_cast<std::size_t>(i - 1)]; }
  const T& operator()(int i) const { return v[static_cast<std::size_t>(i - 1)]; }
};

struct LINEPARSERDATA {
  std::string JCHR;  // the line; columns are 1-based positions in it
  int NCHR = 0;      // its length, or -91 unreadable, -92 end of file, -93 lone sign
  int NPBK = 0;      // number of tokens
  TokenArray<char> ITYPE{};     // 'I' integer, 'R' real, ' ' other
  TokenArray<int> NUMB{};
  TokenArray<double> ANUMB{};
  TokenArray<int> LOCCHAR{};    // column of the token's first character
  TokenArray<int> NUMCHAR{};    // columns it occupies; 0 for an empty field
  int J1CHR = 1;                // column of the lone sign of status -93
  int NDELIM = 2;
  std::array<char, 32> DELIMIT{',', '=', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                               ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  std::array<char, 2> COMMENTCHARACTER{';', '!'};
  std::string ORIGINALLINE;  // the line as read or given, before its comment is cut
  int ORIGINALLENGTH = 0;
  std::string PARSEDLINE;    // after the comment is cut
  int PARSEDLENGTH = 0;

  // The limits are kept, but a caller learns when a line went beyond them:
  bool LINETOOLONG = false;    // more than MAXLINECHARS characters; the rest was not read
  bool TOOMANYTOKENS = false;  // more than MAXTOKENS tokens; the rest were not kept

  // The text of token i as it stands in JCHR ("" for an empty field).
  std::string token(int i) const;
};

// Tokenises a line. IUNIT given: read mode, the next line of that source
// goes into JCHR; null: parse mode, JCHR as it stands. STRIP non-zero cuts
// the comment (";" or "!" to the end of the line). SIGNMODE (default 2)
// treats a lone "+" or "-" that is not the last token, LASTSIGNMODE
// (default SIGNMODE) the last one: -2 status -93, -1 merged with the number
// after it, 1 the integer +1 or -1, other values a text token.
void BREAK0(LINEPARSERDATA& p, LineSource* IUNIT = nullptr, int STRIP = 0, int SIGNMODE = 2,
            std::optional<int> LASTSIGNMODE = std::nullopt);

// Tokenises the command-line arguments (without the program's own path),
// one token per argument.
void BREAK1(LINEPARSERDATA& p, const std::vector<std::string>& args);

// Letters a to z become capitals.
void UPPER(std::string& STR);

}  // namespace zv
