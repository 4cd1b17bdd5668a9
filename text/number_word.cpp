#include "text/number_word.h"

#include <charconv>
#include <cmath>
#include <string>

namespace zv {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isExpLetter(char c) { return c == 'E' || c == 'e' || c == 'D' || c == 'd'; }
bool isSign(char c) { return c == '+' || c == '-'; }

// The integer written by the exponent's digits is at most 307 (leading
// zeros allowed, so the test cannot overflow).
bool exponentInRange(std::string_view digits) {
  const std::size_t first = digits.find_first_not_of('0');
  if (first == std::string_view::npos) return true;
  digits.remove_prefix(first);
  if (digits.size() > 3) return false;
  int v = 0;
  for (char c : digits) v = v * 10 + (c - '0');
  return v <= 307;
}

// Reads the real; false when it gives no finite double. An underflow below
// the smallest subnormal reads as zero.
bool readReal(std::string_view w, double& out) {
  std::string s(w.substr(0, 40));  // only the first 40 characters are read
  for (char& c : s)
    if (c == 'D' || c == 'd') c = 'E';
  bool negative = false;
  std::size_t start = 0;
  if (!s.empty() && isSign(s[0])) {
    negative = s[0] == '-';
    start = 1;
  }
  double v = 0.0;
  const char* first = s.data() + start;
  const char* last = s.data() + s.size();
  const auto r = std::from_chars(first, last, v, std::chars_format::general);
  if (r.ec == std::errc::result_out_of_range) {
    // Overflow or underflow: tell them apart by the size of the mantissa
    // against the exponent.
    const std::size_t epos = s.find('E', start);
    double m = 0.0;
    std::from_chars(first, s.data() + (epos == std::string::npos ? s.size() : epos), m);
    int e = 0;
    if (epos != std::string::npos) {
      const char* ef = s.data() + epos + 1;
      if (ef < last && *ef == '+') ++ef;
      std::from_chars(ef, last, e);
    }
    if (m == 0.0 || std::log10(std::fabs(m)) + e < 0.0) {
      out = negative ? -0.0 : 0.0;
      return true;
    }
    return false;
  }
  if (r.ec != std::errc() || !std::isfinite(v)) return false;
  out = negative ? -v : v;
  return true;
}

}  // namespace

NumberWord classifyNumber(std::string_view w) {
  NumberWord none;
  if (w.empty()) return none;
  int points = 0, exps = 0, digits = 0, digitsBeforeExp = 0;
  std::size_t expAt = std::string_view::npos;
  for (std::size_t k = 0; k < w.size(); ++k) {
    const char c = w[k];
    if (isDigit(c)) {
      ++digits;
      if (exps == 0) ++digitsBeforeExp;
    } else if (c == '.') {
      if (++points > 1 || exps > 0) return none;
    } else if (isExpLetter(c)) {
      if (++exps > 1) return none;
      expAt = k;
    } else if (isSign(c)) {
      if (!(k == 0 || (expAt != std::string_view::npos && k == expAt + 1))) return none;
    } else {
      return none;
    }
  }
  const char last = w.back();
  if (digits == 0 || isExpLetter(last) || isSign(last)) return none;
  if (exps == 1) {
    std::string_view e = w.substr(expAt + 1);
    if (!e.empty() && isSign(e[0])) e.remove_prefix(1);
    if (!exponentInRange(e)) return none;
  }

  NumberWord r;
  if (points == 0 && exps == 0 && digits <= 9) {
    int v = 0;
    for (char c : w)
      if (isDigit(c)) v = v * 10 + (c - '0');
    r.type = 'I';
    r.numb = w[0] == '-' ? -v : v;
    r.anumb = r.numb;
    return r;
  }
  // A mantissa without digits (E5, .E5) has no value: not a number.
  if (digitsBeforeExp == 0) return none;
  double v = 0.0;
  if (!readReal(w, v)) return none;
  r.type = 'R';
  r.anumb = v;
  // Truncation only inside the int32 range, so no out-of-range conversion.
  r.numb = std::fabs(v) < 2147483647.0 ? static_cast<int>(std::trunc(v)) : 0;
  return r;
}

}  // namespace zv
