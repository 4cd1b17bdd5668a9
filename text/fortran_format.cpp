#include "text/fortran_format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace zv::fmt {

Item F(int w, int d) { return {Kind::F, w, d, {}}; }
Item I(int w) { return {Kind::I, w, 0, {}}; }
Item A() { return {Kind::A, -1, 0, {}}; }
Item A(int w) { return {Kind::A, w, 0, {}}; }
Item X(int n) { return {Kind::X, n, 0, {}}; }
Item E(int w, int d) { return {Kind::E, w, d, {}}; }
Item PE(int w, int d) { return {Kind::PE, w, d, {}, 1}; }
Item PE(int k, int w, int d) { return {Kind::PE, w, d, {}, k}; }
Item lit(std::string_view t) { return {Kind::Literal, 0, 0, std::string(t)}; }

Format::Format(Item item) : items{std::move(item)} {}
Format::Format(const char* literal) : items{lit(literal)} {}
Format::Format(std::initializer_list<Format> parts) {
  for (const Format& p : parts) items.insert(items.end(), p.items.begin(), p.items.end());
}

Format rep(int n, const Format& f) {
  Format out;
  for (int k = 0; k < n; ++k) out.items.insert(out.items.end(), f.items.begin(), f.items.end());
  return out;
}

namespace {

std::string stars(int w) { return std::string(static_cast<std::size_t>(std::max(w, 0)), '*'); }

std::string rightJustify(const std::string& s, int w) {
  if (static_cast<int>(s.size()) > w) return stars(w);
  return std::string(static_cast<std::size_t>(w) - s.size(), ' ') + s;
}

// NaN and infinities as gfortran writes them: "NaN", "Inf"/"Infinity" with
// their sign, asterisks when even the short form does not fit.
std::string nonFinite(double x, int w) {
  if (std::isnan(x)) return rightJustify("NaN", w);
  const std::string sign = std::signbit(x) ? "-" : "";
  if (w >= static_cast<int>(sign.size()) + 8) return rightJustify(sign + "Infinity", w);
  return rightJustify(sign + "Inf", w);
}

// Decimal digits of |x|: printf rounds the exact binary value to nearest,
// ties to even, which is what Fortran's formatted output does.
std::string printed(const char* conv, int prec, double ax) {
  char buf[512];
  const int n = std::snprintf(buf, sizeof buf, conv, prec, ax);
  if (n < 0) return {};
  if (n < static_cast<int>(sizeof buf)) return std::string(buf, static_cast<std::size_t>(n));
  std::string big(static_cast<std::size_t>(n) + 1, '\0');
  std::snprintf(big.data(), big.size(), conv, prec, ax);
  big.resize(static_cast<std::size_t>(n));
  return big;
}

// The exponent part: E+dd, or E+ddd / +ddd for three digits (see the header).
std::string exponentText(int e, bool withLetter) {
  const char sign = e < 0 ? '-' : '+';
  const int ae = std::abs(e);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d", ae);
  std::string digits(buf);
  if (ae <= 99) return std::string("E") + sign + digits;
  return withLetter ? std::string("E") + sign + digits : std::string(1, sign) + digits;
}

// The first n significant digits of ax (rounded as above) and the decimal
// exponent of the first: 1234.5 with n = 3 gives "123" and 3.
struct Digits {
  std::string digits;
  int exponent = 0;
};
Digits decimalDigits(int n, double ax) {
  const std::string p = printed("%.*e", n - 1, ax);
  const std::size_t epos = p.find('e');
  Digits g;
  for (std::size_t i = 0; i < epos; ++i)
    if (p[i] != '.') g.digits += p[i];
  g.exponent = std::atoi(p.c_str() + epos + 1);
  return g;
}

}  // namespace

std::string fixed(double x, int w, int d) {
  if (w <= 0) return {};
  if (!std::isfinite(x)) return nonFinite(x, w);
  d = std::clamp(d, 0, 100);
  std::string body = printed("%.*f", d, std::fabs(x));
  if (d == 0) body += '.';
  const std::string sign = std::signbit(x) ? "-" : "";
  std::string s = sign + body;
  // The zero before the point is optional: dropped when the field is full.
  if (static_cast<int>(s.size()) > w && body.size() > 1 && body[0] == '0' && body[1] == '.' && d > 0)
    s = sign + body.substr(1);
  return rightJustify(s, w);
}

std::string integer(long long v, int w) {
  if (w <= 0) return {};
  return rightJustify(std::to_string(v), w);
}

std::string expo(double x, int w, int d, int scale) {
  if (w <= 0) return {};
  if (!std::isfinite(x)) return nonFinite(x, w);
  const double ax = std::fabs(x);
  const std::string sign = std::signbit(x) ? "-" : "";
  std::string mant;
  int e = 0;
  if (scale >= 1) {
    // k digits before the point and d - k + 1 after it: d + 1 significant
    // digits in all, the exponent lowered by k - 1 (zero keeps E+00).
    d = std::clamp(d, 0, 60);
    if (scale > d + 1) return stars(w);
    const Digits g = decimalDigits(d + 1, ax);
    const auto before = static_cast<std::size_t>(scale);
    mant = g.digits.substr(0, before) + "." + g.digits.substr(before);
    e = ax == 0.0 ? 0 : g.exponent - (scale - 1);
  } else {
    // 0.dddd: d significant digits after the point.
    d = std::clamp(d, 1, 60);
    const Digits g = decimalDigits(d, ax);
    mant = "0." + g.digits;
    e = ax == 0.0 ? 0 : g.exponent + 1;
  }
  // Shortest forms last: the letter of a three-digit exponent, then the
  // optional zero before the point of the 0.dddd form, go when there is no room.
  const std::string mantissas[2] = {mant, scale < 1 ? mant.substr(1) : mant};
  for (const std::string& m : mantissas)
    for (const bool letter : {true, false}) {
      const std::string s = sign + m + exponentText(e, letter);
      if (static_cast<int>(s.size()) <= w) return rightJustify(s, w);
    }
  return stars(w);
}

std::string text(std::string_view s, int w) {
  if (w < 0) return std::string(s);
  if (static_cast<int>(s.size()) >= w) return std::string(s.substr(0, static_cast<std::size_t>(w)));
  return std::string(static_cast<std::size_t>(w) - s.size(), ' ') + std::string(s);
}

namespace {

[[noreturn]] void wrongType(const char* what) {
  throw std::invalid_argument(std::string("format item ") + what + " given a value of another type");
}

}  // namespace

std::string writeItem(const Item& it, const Arg& v) {
  switch (it.kind) {
    case Kind::F:
      if (v.type != Arg::Type::Real) wrongType("F");
      return fixed(v.r, it.w, it.d);
    case Kind::E:
    case Kind::PE:
      if (v.type != Arg::Type::Real) wrongType("E");
      return expo(v.r, it.w, it.d, it.kind == Kind::PE ? it.scale : 0);
    case Kind::I:
      if (v.type != Arg::Type::Int) wrongType("I");
      return integer(v.i, it.w);
    case Kind::A:
      if (v.type != Arg::Type::Text) wrongType("A");
      return text(v.s, it.w);
    case Kind::Literal:
      return it.text;
    case Kind::X:
      return std::string(static_cast<std::size_t>(std::max(it.w, 0)), ' ');
  }
  return {};
}

namespace {

template <class It>
std::string writeAll(const Format& f, It first, It last) {
  std::string out;
  for (const Item& it : f.items) {
    if (it.kind == Kind::Literal || it.kind == Kind::X) {
      out += writeItem(it, Arg(0));
      continue;
    }
    if (first == last) break;
    out += writeItem(it, *first);
    ++first;
  }
  if (first != last) throw std::invalid_argument("more values than edit items in the format list");
  return out;
}

}  // namespace

std::string write(const Format& f, std::initializer_list<Arg> values) {
  return writeAll(f, values.begin(), values.end());
}

std::string write(const Format& f, const std::vector<Arg>& values) {
  return writeAll(f, values.begin(), values.end());
}

}  // namespace zv::fmt
