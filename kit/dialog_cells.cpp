/*
 * Cleans dialog texts to "\n" line ends within a length, reads whole and real numbers from what
 * was typed, and keeps a grid cell's put value beside its text. GridCell::edit checks a typed text
 * with the same readers that number and whole use later, so an edit it accepts reads back as a
 * number; a refused edit leaves text, value and edited as they were.
 */
#include "kit/dialog_cells.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace kit {

namespace {

// Strips blanks and tabs at both ends; a text of blanks only gives "".
std::string trimmed(const std::string& s) {
  const auto b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  const auto e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

}  // namespace

std::string fieldText(const std::string& text, int maxLength) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      out += '\n';
      // The LF after a CR is skipped, so "a\r\nb\rc" gives "a\nb\nc".
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out += text[i];
    }
  }
  // The cut comes after the line ends are joined, so a CR LF counts as one character of maxLength.
  if (maxLength > 0 && out.size() > static_cast<std::size_t>(maxLength)) out.resize(static_cast<std::size_t>(maxLength));
  return out;
}

bool readWholeNumber(const std::string& text, int& value) {
  std::string t = trimmed(text);
  // One sign at most: from_chars reads a minus of its own, not a plus.
  if (!t.empty() && t[0] == '+') {
    t.erase(0, 1);
    // "+-5" is refused here; from_chars alone would read the minus.
    if (!t.empty() && t[0] == '-') return false;
  }
  if (t.empty()) return false;
  int v = 0;
  const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
  // Trailing characters ("12x") and values outside int both refuse.
  if (r.ec != std::errc() || r.ptr != t.data() + t.size()) return false;
  value = v;
  return true;
}

bool startsWholeNumber(const std::string& text) {
  const std::string t = trimmed(text);
  // A text holding a number already gives false.
  return t.empty() || t == "+" || t == "-";
}

bool readRealNumber(const std::string& text, double& value) {
  std::string t = trimmed(text);
  if (!t.empty() && t[0] == '+') t.erase(0, 1);
  if (t.empty()) return false;
  // "1.5D-3" thus reads as 0.0015.
  for (char& c : t)
    if (c == 'D' || c == 'd') c = 'e';
  // Only digits, one point, signs and an exponent: no "inf", "nan" or hex.
  if (t.find_first_not_of("0123456789.+-eE") != std::string::npos) return false;
  double v = 0.0;
  const auto r = std::from_chars(t.data(), t.data() + t.size(), v, std::chars_format::general);
  if (r.ec != std::errc() || r.ptr != t.data() + t.size() || !std::isfinite(v)) return false;
  value = v;
  return true;
}

bool GridCell::edit(CellKind kind, const std::string& typed) {
  if (locked || typed == text) return false;
  if (kind == CellKind::Integer) {
    int v = 0;
    if (!readWholeNumber(typed, v)) return false;
  } else if (kind == CellKind::Double || kind == CellKind::Real) {
    double v = 0.0;
    if (!readRealNumber(typed, v)) return false;
    // A Real cell refuses a value whose magnitude no float holds.
    if (kind == CellKind::Real && std::fabs(v) > std::numeric_limits<float>::max()) return false;
  }
  text = typed;
  edited = true;
  return true;
}

double GridCell::number() const {
  if (!edited) return value;
  double v = 0.0;
  // An edited text that does not read falls back to the value put.
  return readRealNumber(text, v) ? v : value;
}

int GridCell::whole() const {
  int v = 0;
  // An Integer cell's edited text is read as it stands.
  if (edited && readWholeNumber(text, v)) return v;
  // Truncation toward zero: 2.9 gives 2, -2.9 gives -2; NaN fails both comparisons below and gives
  // 0.
  const double n = std::trunc(number());
  if (!(n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max())) return 0;
  return static_cast<int>(n);
}

}  // namespace kit
