/*
 * Splits a line into tokens held in LINEPARSERDATA's parallel arrays (ITYPE, NUMB, ANUMB, LOCCHAR,
 * NUMCHAR), indexed from 1 and counted by NPBK. BREAK0 takes its line from a LineSource, or from
 * JCHR itself when none is given. It trims the line, optionally strips a comment, scans words and
 * empty fields between delimiters, and classifies each word with classifyNumber. It then folds
 * lone signs by the caller's modes, and NCHR carries either the line length or a negative status.
 * BREAK1 fills the same arrays from a list of arguments, one token each, by running BREAK0 on each
 * argument alone.
 */
#include "text/line_parser_data.h"

#include <algorithm>

#include "text/number_word.h"

namespace zv {

std::string LINEPARSERDATA::token(int i) const {
  // Empty fields (NUMCHAR 0) and indexes outside 1..NPBK give an empty text; LOCCHAR is 1-based.
  if (i < 1 || i > NPBK || NUMCHAR(i) <= 0 || LOCCHAR(i) < 1) return {};
  const auto at = static_cast<std::size_t>(LOCCHAR(i) - 1);
  if (at >= JCHR.size()) return {};
  return JCHR.substr(at, static_cast<std::size_t>(NUMCHAR(i)));
}

void UPPER(std::string& STR) {
  for (char& c : STR)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
}

namespace {

int lastNonBlank(const std::string& s) {
  const std::size_t k = s.find_last_not_of(' ');
  // The 1-based column of the last non-blank character is also the trimmed length: "ab  " gives 2,
  // all blanks give 0.
  return k == std::string::npos ? 0 : static_cast<int>(k) + 1;
}

void resetTokens(LINEPARSERDATA& p) {
  p.ITYPE.v.fill(' ');
  p.NUMB.v.fill(0);
  p.ANUMB.v.fill(0.0);
  p.LOCCHAR.v.fill(0);
  p.NUMCHAR.v.fill(0);
  p.NCHR = 0;
  p.NPBK = 0;
  p.J1CHR = 0;
  p.LINETOOLONG = false;
  p.TOOMANYTOKENS = false;
}

void emptyLine(LINEPARSERDATA& p) {
  // A blank or fully stripped line still yields one token: type 'I', value 0, no columns.
  p.NPBK = 1;
  p.ITYPE(1) = 'I';
  p.NUMB(1) = 0;
  p.ANUMB(1) = 0.0;
  p.LOCCHAR(1) = 0;
  p.NUMCHAR(1) = 0;
  p.NCHR = 0;
}

struct Span {
  int loc;
  int len;  // 0: an empty field
};

bool isDelimiter(const LINEPARSERDATA& p, char c) {
  // Only the first NDELIM characters of DELIMIT count, and the clamp keeps a negative or oversized
  // NDELIM inside the array.
  const int n = std::clamp(p.NDELIM, 0, static_cast<int>(p.DELIMIT.size()));
  for (int k = 0; k < n; ++k)
    if (p.DELIMIT[static_cast<std::size_t>(k)] == c) return true;
  return false;
}

bool isLoneSign(const LINEPARSERDATA& p, int n) {
  if (p.NUMCHAR(n) != 1 || p.ITYPE(n) != ' ') return false;
  const char c = p.JCHR[static_cast<std::size_t>(p.LOCCHAR(n) - 1)];
  return c == '+' || c == '-';
}

void clearToken(LINEPARSERDATA& p, int n) {
  p.ITYPE(n) = ' ';
  p.NUMB(n) = 0;
  p.ANUMB(n) = 0.0;
  p.LOCCHAR(n) = 0;
  p.NUMCHAR(n) = 0;
}

// Token n (a lone sign) takes the number n+1 with its sign; the rest moves down.
void mergeSign(LINEPARSERDATA& p, int n, int s) {
  p.ITYPE(n) = p.ITYPE(n + 1);
  p.NUMB(n) = s * p.NUMB(n + 1);
  p.ANUMB(n) = s * p.ANUMB(n + 1);
  // The merged token keeps the sign's column and stretches to the number's end: a sign at column 3
  // and "5" at column 5 give length 3, covering "- 5".
  p.NUMCHAR(n) = p.LOCCHAR(n + 1) + p.NUMCHAR(n + 1) - p.LOCCHAR(n);
  // Tokens n+2..NPBK move down one place, which needs n < NPBK.
  for (int k = n + 1; k < p.NPBK; ++k) {
    p.ITYPE(k) = p.ITYPE(k + 1);
    p.NUMB(k) = p.NUMB(k + 1);
    p.ANUMB(k) = p.ANUMB(k + 1);
    p.LOCCHAR(k) = p.LOCCHAR(k + 1);
    p.NUMCHAR(k) = p.NUMCHAR(k + 1);
  }
  clearToken(p, p.NPBK);
  --p.NPBK;
}

// Lone signs, by the caller's modes. False when one ended the call (-93).
bool applySignModes(LINEPARSERDATA& p, int SIGNMODE, int LASTSIGNMODE) {
  // NPBK can shrink inside the loop, so last is judged against the current count; after a merge
  // the next pass checks what was token n+2.
  for (int n = 1; n <= p.NPBK; ++n) {
    if (!isLoneSign(p, n)) continue;
    const bool last = n == p.NPBK;
    const int mode = last ? LASTSIGNMODE : SIGNMODE;
    const int s = p.JCHR[static_cast<std::size_t>(p.LOCCHAR(n) - 1)] == '-' ? -1 : 1;
    // Mode -2 stops at the first lone sign, saves its column in J1CHR and leaves later tokens
    // unchecked.
    if (mode == -2) {
      p.J1CHR = p.LOCCHAR(n);
      p.NCHR = -93;
      return false;
    }
    // Mode 1 makes the sign the integer +1 or -1; mode -1 joins it to a next token of type other
    // than ' ' that does not itself start with a sign; other modes leave it alone.
    if (mode == 1) {
      p.ITYPE(n) = 'I';
      p.NUMB(n) = s;
      p.ANUMB(n) = s;
    } else if (mode == -1 && !last && p.ITYPE(n + 1) != ' ' && p.NUMCHAR(n + 1) >= 1) {
      const char c = p.JCHR[static_cast<std::size_t>(p.LOCCHAR(n + 1) - 1)];
      if (c != '+' && c != '-') mergeSign(p, n, s);
    }
  }
  return true;
}

}  // namespace

void BREAK0(LINEPARSERDATA& p, LineSource* IUNIT, int STRIP, int SIGNMODE, std::optional<int> LASTSIGNMODE) {
  resetTokens(p);
  const int lastMode = LASTSIGNMODE.value_or(SIGNMODE);
  const bool parseMode = IUNIT == nullptr;

  if (parseMode) {
    // A NUL as the first character of a given line is reported as -91 with no tokens.
    if (!p.JCHR.empty() && p.JCHR[0] == '\0') {
      p.NCHR = -91;
      return;
    }
  } else {
    p.JCHR.clear();
    const LineSource::Read r = IUNIT->next(p.JCHR);
    if (r != LineSource::Read::Line) {
      p.JCHR.clear();
      p.ORIGINALLINE.clear();
      p.PARSEDLINE.clear();
      p.ORIGINALLENGTH = p.PARSEDLENGTH = 0;
      // Any read result other than a line clears the texts; end of input is -92, anything else
      // -91.
      p.NCHR = r == LineSource::Read::End ? -92 : -91;
      return;
    }
  }
  if (static_cast<int>(p.JCHR.size()) > MAXLINECHARS) {
    p.JCHR.resize(MAXLINECHARS);
    p.LINETOOLONG = true;
  }

  p.NCHR = lastNonBlank(p.JCHR);
  p.ORIGINALLINE = p.JCHR.substr(0, static_cast<std::size_t>(p.NCHR));
  p.ORIGINALLENGTH = p.NCHR;
  p.PARSEDLINE = p.ORIGINALLINE;
  p.PARSEDLENGTH = p.NCHR;
  if (p.NCHR == 0) return emptyLine(p);

  // The first comment character blanks the rest of JCHR, so ORIGINALLINE keeps the full text while
  // PARSEDLINE holds what is left.
  if (STRIP != 0) {
    const std::string cc(p.COMMENTCHARACTER.begin(), p.COMMENTCHARACTER.end());
    const std::size_t at = p.JCHR.find_first_of(cc);
    if (at != std::string::npos && static_cast<int>(at) < p.NCHR) {
      std::fill(p.JCHR.begin() + static_cast<std::ptrdiff_t>(at), p.JCHR.end(), ' ');
      p.NCHR = lastNonBlank(p.JCHR);
      p.PARSEDLINE = p.JCHR.substr(0, static_cast<std::size_t>(p.NCHR));
      p.PARSEDLENGTH = p.NCHR;
      if (p.NCHR == 0) return emptyLine(p);
    }
  }

  // Character scan: words, delimiters, empty fields.
  std::vector<Span> spans;
  bool afterDelimiter = true;  // the last non-blank character was a delimiter (or none yet)
  bool anyNonBlank = false;
  int wordStart = 0;
  int scannedTo = p.NCHR;
  const auto endWord = [&](int col) {
    if (wordStart > 0) spans.push_back({wordStart, col - wordStart});
    wordStart = 0;
  };
  // Blanks only end words; a delimiter also adds an empty field when no word came since the line
  // start or the last delimiter. With ',' as delimiter, ",a,,b," gives an empty field at 1, a, an
  // empty field at 4, b, and one at 7.
  for (int col = 1; col <= p.NCHR; ++col) {
    char& c = p.JCHR[static_cast<std::size_t>(col - 1)];
    // A NUL ends the line: it and everything after it become blanks, and in parse mode a line
    // blank up to it is -91.
    if (c == '\0') {
      std::fill(p.JCHR.begin() + (col - 1), p.JCHR.end(), ' ');
      if (parseMode && lastNonBlank(p.JCHR) == 0) {
        p.NCHR = -91;
        return;
      }
      scannedTo = col - 1;
      break;
    }
    const auto u = static_cast<unsigned char>(c);
    // Control characters 1 to 31 are turned into blanks in JCHR itself.
    if (u >= 1 && u <= 31) c = ' ';
    if (c == ' ') {
      endWord(col);
    } else if (isDelimiter(p, c)) {
      endWord(col);
      anyNonBlank = true;
      if (afterDelimiter) spans.push_back({col, 0});
      afterDelimiter = true;
    } else {
      anyNonBlank = true;
      if (wordStart == 0) wordStart = col;
      afterDelimiter = false;
    }
  }
  endWord(scannedTo + 1);
  if (afterDelimiter && anyNonBlank) spans.push_back({scannedTo + 1, 0});

  // NCHR is recounted because blanking NULs and control characters can shorten the line.
  p.NCHR = lastNonBlank(p.JCHR);
  if (p.NCHR == 0 || spans.empty()) return emptyLine(p);
  if (spans.size() > static_cast<std::size_t>(MAXTOKENS)) {
    spans.resize(MAXTOKENS);
    p.TOOMANYTOKENS = true;
  }
  p.NPBK = static_cast<int>(spans.size());

  // Classify.
  std::string word;
  for (int n = 1; n <= p.NPBK; ++n) {
    const Span& s = spans[static_cast<std::size_t>(n - 1)];
    p.LOCCHAR(n) = s.loc;
    // Empty fields become 'I' tokens of value 0, located at their delimiter's column or one past
    // the line's end.
    if (s.len == 0) {
      p.ITYPE(n) = 'I';
      p.NUMCHAR(n) = 0;
      continue;
    }
    p.NUMCHAR(n) = s.len;
    word.assign(p.JCHR, static_cast<std::size_t>(s.loc - 1), static_cast<std::size_t>(s.len));
    const NumberWord w = classifyNumber(word);
    p.ITYPE(n) = w.type;
    p.NUMB(n) = w.numb;
    p.ANUMB(n) = w.anumb;
  }

  // A -2 stop shows only in NCHR and J1CHR.
  applySignModes(p, SIGNMODE, lastMode);
}

void BREAK1(LINEPARSERDATA& p, const std::vector<std::string>& args) {
  if (args.empty()) {
    p.JCHR.clear();
    BREAK0(p);
    return;
  }
  const int keptNDELIM = p.NDELIM;
  // With no delimiters an argument splits only at blanks; NDELIM is restored at the end.
  p.NDELIM = 0;
  constexpr std::size_t joinedLength = 1600;
  constexpr std::size_t argLength = 800;
  std::string joined;
  struct Rec {
    char type;
    int numb;
    double anumb;
    int loc;
    int len;
  };
  std::vector<Rec> recs;
  const std::size_t count = std::min(args.size(), static_cast<std::size_t>(MAXTOKENS));
  for (std::size_t i = 0; i < count; ++i) {
    std::string a = args[i].substr(0, argLength);
    a.resize(static_cast<std::size_t>(lastNonBlank(a)));
    const int last = lastNonBlank(joined);
    // Arguments follow one another with one blank between them: when "AB" ends at column 2, the
    // next starts at column 4. Arguments are cut to 800 characters and the joined line to 1600.
    const std::size_t col = last == 0 ? 1 : static_cast<std::size_t>(last) + 2;
    if (col <= joinedLength) {
      if (joined.size() < col - 1) joined.resize(col - 1, ' ');
      joined.replace(col - 1, std::string::npos, a);
      if (joined.size() > joinedLength) joined.resize(joinedLength);
    }
    Rec r{' ', 0, 0.0, static_cast<int>(col), static_cast<int>(a.size())};
    p.JCHR = a;
    BREAK0(p);
    // Type and values are kept only when the argument alone parsed to a single typed token; an
    // argument holding two blank-separated words gives ' ' and zeros.
    if (p.NPBK == 1 && p.ITYPE(1) != ' ') {
      r.type = p.ITYPE(1);
      r.numb = p.NUMB(1);
      r.anumb = p.ANUMB(1);
    }
    recs.push_back(r);
  }
  // This clears the tokens of the last per-argument parse before the joined line's tokens are
  // written.
  resetTokens(p);
  p.TOOMANYTOKENS = args.size() > count;
  p.JCHR = joined;
  p.ORIGINALLINE = joined;
  p.PARSEDLINE = joined;
  p.NCHR = p.ORIGINALLENGTH = p.PARSEDLENGTH = lastNonBlank(joined);
  p.NPBK = static_cast<int>(recs.size());
  for (int n = 1; n <= p.NPBK; ++n) {
    const Rec& r = recs[static_cast<std::size_t>(n - 1)];
    p.ITYPE(n) = r.type;
    p.NUMB(n) = r.numb;
    p.ANUMB(n) = r.anumb;
    // LOCCHAR and NUMCHAR point into the joined line, so token(n) returns argument n as cut and
    // trimmed.
    p.LOCCHAR(n) = r.loc;
    p.NUMCHAR(n) = r.len;
  }
  p.NDELIM = keptNDELIM;
}

}  // namespace zv
