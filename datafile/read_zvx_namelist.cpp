#include "datafile/read_zvx_namelist.h"

#include <optional>
#include <string>
#include <vector>

#include "datafile/namelist_messages.h"
#include "datafile/namelist_names.h"
#include "datafile/namelist_store.h"

namespace zv {

namespace {

bool isQuote(char ch) { return ch == '\'' || ch == '"'; }

std::string upper(std::string s) {
  UPPER(s);
  return s;
}

// One call of the reader: its working state and steps. A step returns a
// status when the call ends, nothing when reading goes on.
class Reader {
 public:
  Reader(ZELVANE_DATA& d, ZV_CTRL& c, LINEPARSERDATA& lp, const FORMATDATA& fd, LineSource& unit, int iunit,
         NamelistErrorBox& box)
      : d_(d), c_(c), lp_(lp), fd_(fd), unit_(unit), iunit_(iunit), box_(box) {}

  int run();

 private:
  using Step = std::optional<int>;

  Step groupLine(int start);
  Step word(int& k);
  Step name(int& k);
  Step value(int& k);
  Step quotedText(int& k);
  Step afterText(bool nextIsQuote, bool nextIsNumber, const std::string& nextWord);

  int lastToken() const;
  int tokenAt(int col) const;  // the token holding column col
  int finish(int status);
  int fail(NamelistError e);
  NamelistError error(int number) const;

  ZELVANE_DATA& d_;
  ZV_CTRL& c_;
  LINEPARSERDATA& lp_;
  const FORMATDATA& fd_;
  LineSource& unit_;
  int iunit_;
  NamelistErrorBox& box_;

  bool headerSeen_ = false;
  bool endLine_ = false;  // the line being read ends the group
  bool nameRead_ = false;
  std::string LASTPARAM, CAPLASTPARAM;
  int ITEM = 0;
  bool CONTINUATION = false, ARRAY = false, STRINGITEM = false;
  int LOCARRAY = 0, MAXENTRIES = 0, INDEXSTART = 1;
  std::string ARRAYELEMENT, ENTRYSTRING, CURRENTLINE, LASTJCHR;
};

int Reader::run() {
  flattenArrays(d_);
  while (true) {
    if (endLine_) return finish(0);
    BREAK0(lp_, &unit_, 1, -2);
    CURRENTLINE = lp_.ORIGINALLINE.substr(0, LINELIMIT);
    if (lp_.NCHR == 0) continue;  // blank and comment lines, anywhere
    if (lp_.NCHR == -91) return fail(error(1));
    if (lp_.NCHR == -93) {
      NamelistError e = error(2);
      e.P = lp_.J1CHR;
      e.C = lp_.JCHR[static_cast<std::size_t>(lp_.J1CHR - 1)];
      return fail(e);
    }
    if (lp_.NCHR == -92) return finish(2);
    LASTJCHR = lp_.JCHR.substr(0, std::min(static_cast<std::size_t>(lp_.NCHR), std::size_t{LINELIMIT}));

    int start = 1;
    if (!headerSeen_) {
      // Before the header only the first word counts.
      if (lp_.ITYPE(1) != ' ') continue;
      const std::string w = upper(lp_.token(1).substr(0, 20));
      if (w == "ENDFILE" || w == "ENDOFFILE" || w == "STOP") return finish(2);
      if ((w[0] != '$' && w[0] != '&') || w.size() == 1) continue;
      if (w.substr(1) != "DATA") {
        unit_.backspace(1);
        return finish(1);
      }
      headerSeen_ = true;
      start = 2;
    }
    if (const Step s = groupLine(start)) return *s;
  }
}

Reader::Step Reader::groupLine(int start) {
  // NCHR: the line's last column after its comment is cut and its control
  // characters are blanked, so that trailing tabs count as the blanks they
  // are read as.
  if (lp_.NCHR > LINELIMIT || lp_.LINETOOLONG || lp_.TOOMANYTOKENS) return fail(error(ERROR_LINE_TOO_LONG));

  // The end marker: a last "$" or "&", or a last "$END" or "&END", joined
  // to the text before it or not; delimiters left at the end go with it.
  std::string line = lp_.JCHR.substr(0, static_cast<std::size_t>(lp_.NCHR));
  bool marker = false;
  if (line.back() == '$' || line.back() == '&') {
    line.pop_back();
    marker = true;
  } else if (line.size() > 3) {
    const std::string tail = upper(line.substr(line.size() - 4));
    if (tail == "$END" || tail == "&END") {
      line.resize(line.size() - 4);
      marker = true;
    }
  }
  if (marker) {
    endLine_ = true;
    line.erase(line.find_last_not_of(" ,=") + 1);
    LASTJCHR = line;
    lp_.JCHR = line;
    BREAK0(lp_);
  }

  int k = start;
  while (lp_.NCHR > 0 && k <= lastToken())
    if (const Step s = word(k)) return s;
  return std::nullopt;
}

// The last token that counts: the empty field closed by a delimiter at the
// very end of a line only shows that the list goes on. It stands after the
// last non-blank column, further out when control characters (a tab) that
// count as blanks followed the delimiter.
int Reader::lastToken() const {
  int n = lp_.NPBK;
  if (n > 0 && lp_.NUMCHAR(n) == 0 && lp_.LOCCHAR(n) > lp_.NCHR) --n;
  return n;
}

int Reader::tokenAt(int col) const {
  for (int n = 1; n <= lp_.NPBK; ++n)
    if (lp_.LOCCHAR(n) <= col && col < lp_.LOCCHAR(n) + std::max(lp_.NUMCHAR(n), 1)) return n;
  for (int n = 1; n <= lp_.NPBK; ++n)
    if (lp_.LOCCHAR(n) > col) return n;
  return lp_.NPBK + 1;
}

Reader::Step Reader::word(int& k) {
  const bool isText = lp_.ITYPE(k) == ' ';
  if (STRINGITEM) return quotedText(k);
  if (isText && CONTINUATION) return fail(error(8));
  if (!isText && !CONTINUATION && !ARRAY) return fail(error(9));
  return isText ? name(k) : value(k);
}

Reader::Step Reader::name(int& k) {
  const int col = lp_.LOCCHAR(k);
  const std::string w = lp_.token(k);
  const std::size_t paren = w.find('(');
  LASTPARAM = w.substr(0, std::min(paren, std::size_t{20}));
  CAPLASTPARAM = upper(LASTPARAM);
  FINDITEM(d_, CAPLASTPARAM, ITEM);
  nameRead_ = true;
  ARRAYELEMENT.clear();

  std::vector<int> indices;
  if (paren != std::string::npos) {
    if (ITEM > NLISTARR) return fail(error(10));
    const int open = col + static_cast<int>(paren);
    const std::string lineNow = lp_.JCHR;
    const auto at = [&lineNow](int c) { return lineNow[static_cast<std::size_t>(c - 1)]; };
    // The ")" is looked for up to the end of the line, but not past the
    // first "=" or further "(" (the window ends one column after it).
    int windowEnd = lp_.NCHR;
    for (int c = open + 1; c <= lp_.NCHR; ++c)
      if (at(c) == '=' || at(c) == '(') {
        windowEnd = std::min(c + 1, lp_.NCHR);
        break;
      }
    int close = 0;
    for (int c = open + 1; c <= windowEnd && close == 0; ++c)
      if (at(c) == ')') close = c;
    if (close == 0) return fail(error(11));
    const std::string inner = lineNow.substr(static_cast<std::size_t>(open), static_cast<std::size_t>(close - open - 1));
    if (inner.find_first_not_of(' ') == std::string::npos) return fail(error(12));

    // The indices: separated by "," and blanks only.
    lp_.JCHR = inner;
    const int keptNDELIM = lp_.NDELIM;
    lp_.NDELIM = 1;
    BREAK0(lp_);
    lp_.NDELIM = keptNDELIM;
    int bad = 0;
    for (int n = 1; n <= lp_.NPBK; ++n) {
      if (lp_.ITYPE(n) != 'I') ++bad;
      indices.push_back(lp_.NUMB(n));
    }
    if (bad > 0) {
      NamelistError e = error(13);
      e.count = bad;
      return fail(e);
    }
    ARRAYELEMENT = lineNow.substr(static_cast<std::size_t>(col - 1), static_cast<std::size_t>(close - col + 1)).substr(0, 60);
    // Back to the line, without its index list, and on from the name.
    lp_.JCHR = LASTJCHR;
    for (int c = open; c <= close && c <= static_cast<int>(lp_.JCHR.size()); ++c)
      lp_.JCHR[static_cast<std::size_t>(c - 1)] = ' ';
    BREAK0(lp_);
  }
  if (ITEM < 1) {
    NamelistError e = error(14);
    e.arrayTakingValues = ARRAY;
    return fail(e);
  }
  k = tokenAt(col) + 1;

  CONTINUATION = true;
  STRINGITEM = takesTexts(ITEM);
  if (ITEM > NLISTARR) {
    ARRAY = false;
    return std::nullopt;
  }
  ARRAY = true;
  MAXENTRIES = elementsOf(d_, ITEM);
  LOCARRAY = 0;
  INDEXSTART = 1;
  if (!indices.empty()) {
    const int rank = rankOf(d_, ITEM);
    if (static_cast<int>(indices.size()) < rank) return fail(error(15));
    if (static_cast<int>(indices.size()) > rank) return fail(error(16));
    long long start = 0, stride = 1;
    for (int n = 1; n <= rank; ++n) {
      const int ext = extentOf(d_, ITEM, n);
      const int i = indices[static_cast<std::size_t>(n - 1)];
      if (i < 1 || i > ext) {
        NamelistError e = error(17);
        e.position = n;
        e.extent = ext;
        return fail(e);
      }
      start += (i - 1) * stride;
      stride *= ext;
    }
    INDEXSTART = static_cast<int>(start) + 1;
    LOCARRAY = INDEXSTART - 1;
  }
  return std::nullopt;
}

Reader::Step Reader::value(int& k) {
  CONTINUATION = false;
  int pos = 0;
  if (ARRAY) {
    if (++LOCARRAY > MAXENTRIES) return fail(error(18));
    pos = LOCARRAY;
  }
  storeNumber(d_, ITEM, pos, lp_.NUMB(k), lp_.ANUMB(k));
  ++k;
  return std::nullopt;
}

Reader::Step Reader::quotedText(int& k) {
  const std::string w = lp_.token(k);
  if (w.empty() || !isQuote(w[0])) return fail(error(3));
  const char q = w[0];
  const int open = lp_.LOCCHAR(k);
  const std::size_t closeAt = lp_.JCHR.find(q, static_cast<std::size_t>(open));
  if (closeAt == std::string::npos || static_cast<int>(closeAt) >= lp_.NCHR) {
    NamelistError e = error(4);
    e.Q = q;
    return fail(e);
  }
  const int close = static_cast<int>(closeAt) + 1;
  ENTRYSTRING = lp_.JCHR.substr(static_cast<std::size_t>(open), static_cast<std::size_t>(close - open - 1));
  int pos = 0;
  if (ARRAY) {
    if (++LOCARRAY > MAXENTRIES) return fail(error(5));
    pos = LOCARRAY;
  }
  storeText(d_, ITEM, pos, ENTRYSTRING);
  CONTINUATION = false;

  // The text, quotes included, becomes X's, so that its blanks and
  // delimiters split nothing; the word after it decides how the entry goes on.
  for (int c = open; c <= close; ++c) lp_.JCHR[static_cast<std::size_t>(c - 1)] = 'X';
  BREAK0(lp_);
  k = tokenAt(open) + 1;
  const int last = lastToken();
  const bool onlyEmptyFieldFollows = k == last && lp_.NUMCHAR(k) == 0;
  if (k <= last && !onlyEmptyFieldFollows) {
    const std::string next = lp_.token(k);
    return afterText(!next.empty() && isQuote(next[0]), lp_.ITYPE(k) != ' ', next);
  }
  k = last + 1;
  if (endLine_) {
    STRINGITEM = false;
    return std::nullopt;
  }
  // The text ended its line: the next word is the first of the next
  // non-blank line, read ahead and then stepped back over.
  int read = 0;
  bool found = false;
  bool nextIsQuote = false, nextIsNumber = false;
  std::string next;
  while (true) {
    BREAK0(lp_, &unit_, 1, 2);
    if (lp_.NCHR == -92) break;
    ++read;
    if (lp_.NCHR == -91) return fail(error(1));
    if (lp_.NCHR == 0) continue;
    found = true;
    next = lp_.token(1);
    nextIsQuote = !next.empty() && isQuote(next[0]);
    nextIsNumber = lp_.ITYPE(1) != ' ';
    break;
  }
  unit_.backspace(read);
  k = MAXTOKENS + 1;  // the tokens now are those of the line read ahead: this line is done
  if (!found) {
    STRINGITEM = false;
    return std::nullopt;
  }
  return afterText(nextIsQuote, nextIsNumber, next);
}

Reader::Step Reader::afterText(bool nextIsQuote, bool nextIsNumber, const std::string& nextWord) {
  const bool single = ITEM == NLSTR4 || ITEM == NLSTR5;
  if (nextIsQuote) {
    if (single) return fail(error(6));
    return std::nullopt;  // the next element's text
  }
  STRINGITEM = false;
  if (nextIsNumber) {
    NamelistError e = error(7);
    e.WORD = nextWord;
    e.singleText = single;
    return fail(e);
  }
  return std::nullopt;
}

NamelistError Reader::error(int number) const {
  NamelistError e;
  e.number = number;
  e.LINE = CURRENTLINE;
  e.NAME = LASTPARAM;
  e.ELEM = ARRAYELEMENT;
  e.nameRead = nameRead_;
  e.maxEntries = MAXENTRIES - INDEXSTART + 1;
  return e;
}

int Reader::finish(int status) {
  RESHAPEARRAYS(d_);
  return status;
}

int Reader::fail(NamelistError e) {
  // The values read so far are in place whichever button is pressed.
  RESHAPEARRAYS(d_);
  const ErrorWording w = errorWording(e, fd_);
  if (w.summary) d_.ERRORSUMMARY = *w.summary;
  ReaderBox b = iunit_ == SCRATCHUNIT ? typedTextClosing(w.message) : fileClosing(w.message, unit_.name(), c_);
  if (b.text.size() > 2000) b.text.resize(2000);
  c_.LONGMSG = b.text;
  const int answer = box_.showReaderBox(b);
  if (iunit_ != SCRATCHUNIT && answer == 0) box_.quitAfterReadError(70);
  return 3;
}

}  // namespace

void READZVXNAMELIST(ZELVANE_DATA& d, ZV_CTRL& c, LINEPARSERDATA& lp, const FORMATDATA& fd, LineSource& unit,
                     int IUNIT, int& NLISTSTATUS, NamelistErrorBox& box) {
  Reader r(d, c, lp, fd, unit, IUNIT, box);
  NLISTSTATUS = r.run();
}

}  // namespace zv
