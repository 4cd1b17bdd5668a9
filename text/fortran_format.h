#pragma once
// Fortran-style formatted output: a format list (quoted literals, Fw.d, Iw,
// A, Aw, nX, Ew.d, 1PEw.d and kPEw.d, repeat counts) described by typed items built in
// code, and the routines that write values with it the way a Fortran WRITE
// does: right-justified fields, rounding to nearest (ties to even on the
// exact binary value), a "-" for negative zero, and asterisks filling a field
// that the number does not fit.
//
// Example 1, one line of a report:  '(" X=",F10.4,2X,"N=",I5)'
//   using namespace zv::fmt;
//   const Format line{" X=", F(10, 4), X(2), "N=", I(5)};
//   std::string s = write(line, {1.5, 42});   // " X=    1.5000  N=   42"
//
// Example 2, a repeated group:  '(A8,3(1PE12.5,1X))'
//   const Format row{A(8), rep(3, {PE(12, 5), X(1)})};
//   std::string s = write(row, {"SIG", 1.0, -2.5e-3, 4.0e10});
//   // "     SIG 1.00000E+00 -2.50000E-03  4.00000E+10 "
//
// Values are taken in order by the edit items (F, E, PE, I, A); literals and
// blanks need none. Writing stops at the first edit item left without a
// value, as a Fortran WRITE does. Exponents of three digits are written as
// E+ddd when the field has room for it, else in Fortran's own form +ddd
// (the letter dropped), so that a field never loses the number.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace zv::fmt {

enum class Kind { Literal, F, I, A, X, E, PE };

// One item of a format list. w is the width (for A: -1 means the text in
// full), d the decimals; text is the literal's text; scale the digits before
// the point of an exponent form PE.
struct Item {
  Kind kind = Kind::Literal;
  int w = 0;
  int d = 0;
  std::string text;
  int scale = 1;
  bool operator==(const Item&) const = default;
};

Item F(int w, int d);    // Fw.d
Item I(int w);           // Iw
Item A();                // A: the text in full
Item A(int w);           // Aw: the first w characters, right-justified when shorter
Item X(int n);           // nX: n blanks
Item E(int w, int d);    // Ew.d: 0.ddddE+ee
Item PE(int w, int d);   // 1PEw.d: d.ddddE+ee
Item PE(int k, int w, int d);  // kPEw.d, 1 <= k <= d+1: k digits before the point, d-k+1 after
Item lit(std::string_view text);

// A format list: a flat sequence of items (repeat counts are expanded when
// the list is built).
struct Format {
  std::vector<Item> items;
  Format() = default;
  Format(Item item);                           // NOLINT: one item is a list
  Format(const char* literal);                 // NOLINT: a quoted literal
  Format(std::initializer_list<Format> parts);  // the parts one after the other
};

// n copies of a list: rep(3, F(10, 4)) is 3F10.4, rep(2, {I(3), X(1)}) is 2(I3,1X).
Format rep(int n, const Format& f);

// A value for an edit item: an integer for I, a real for F, E and PE, a text for A.
struct Arg {
  enum class Type { Int, Real, Text } type;
  long long i = 0;
  double r = 0.0;
  std::string_view s;
  Arg(int v) : type(Type::Int), i(v) {}             // NOLINT
  Arg(long v) : type(Type::Int), i(v) {}            // NOLINT
  Arg(long long v) : type(Type::Int), i(v) {}       // NOLINT
  Arg(double v) : type(Type::Real), r(v) {}         // NOLINT
  Arg(const char* v) : type(Type::Text), s(v) {}    // NOLINT
  Arg(std::string_view v) : type(Type::Text), s(v) {}  // NOLINT
  Arg(const std::string& v) : type(Type::Text), s(v) {}  // NOLINT
};

// Writes the values with the list. An edit item given a value of the wrong
// type (a text for F, a real for I) throws std::invalid_argument: that is a
// fault of the caller, not of the data.
std::string write(const Format& f, std::initializer_list<Arg> values);
std::string write(const Format& f, const std::vector<Arg>& values);

// The single fields, for callers that format one value.
std::string fixed(double x, int w, int d);            // Fw.d
std::string integer(long long v, int w);              // Iw
// Ew.d (scale 0), or kPEw.d (scale k >= 1): d+1 significant digits, k of
// them before the point; a scale above d+1 has no form and fills the field
// with asterisks.
std::string expo(double x, int w, int d, int scale);
std::string text(std::string_view s, int w);          // Aw; w < 0: A
std::string writeItem(const Item& it, const Arg& value);  // one edit item with its value

}  // namespace zv::fmt
