#pragma once
// Number-to-text: the shortest text of an integer (ICHN with its table CHN)
// and one common format for a set of reals at a number of significant digits
// (GETFMAT), applied to up to eight single values by FINDFMATS.
//
// Texts are held without the trailing blanks of their fixed-length Fortran
// counterparts (callers trim them anyway); leading blanks are kept.
#include <array>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "text/fortran_format.h"

namespace zv {

struct FORMATDATA {
  std::array<std::string, 1000> CHN{};     // CHN[i]: the text of i, 0..999; blank until FILLCHN
  std::array<std::string, 8> VALTEXT{};    // results of FINDFMATS; valtext(i) for position i = 1..8
  std::string INTFMAT;                     // the format of the value FINDFMATS is working on
  std::vector<double> WORK;                // GETFMAT's work array: grows, never shrinks

  const std::string& valtext(int i) const { return VALTEXT[static_cast<std::size_t>(i - 1)]; }
};

// Fills CHN with the texts of 0 to 999 ("0", "7", "42", "999").
void FILLCHN(FORMATDATA& fd);

// The decimal text of I without blanks, "-" in front of a negative value;
// "NAN" for the most negative int32 value.
std::string ICHN(const FORMATDATA& fd, int I);

// One format for the NPNTS values of RARRAY (the array form) with NLSP extra
// leading columns. FMAT gets the format text ("(I3)", "(0pF5.2)",
// "(1pE13.7)", "(0pF3 .1)"); the result is the same format as an item to
// write with, none when FMAT is blank (no values). NSIGDIGS absent: 13
// significant digits and integer formats allowed; present: real formats only.
std::optional<fmt::Item> GETFMAT(FORMATDATA& fd, std::string& FMAT, int NPNTS, int NLSP,
                                 std::span<const double> RARRAY, std::optional<int> NSIGDIGS = std::nullopt);

// The single-value form (RVALUE): real formats only when |RVALUE| < 1.
std::optional<fmt::Item> GETFMAT(FORMATDATA& fd, std::string& FMAT, int NLSP, double RVALUE,
                                 std::optional<int> NSIGDIGS = std::nullopt);

// Formats each value with its own format into VALTEXT(1..n) (n at most 8;
// VALTEXT(n+1..8) keep their contents). 0 is "0.0"; integral values come
// out truncated as integers. VALFMT, when given, receives each value's
// format, "(f12.0)" for "0.0" and integers.
void FINDFMATS(FORMATDATA& fd, std::span<const double> values, std::optional<int> NSIGDIGS = std::nullopt,
               int LEADINGSPACES = 0, std::array<std::string, 8>* VALFMT = nullptr);
void FINDFMATS(FORMATDATA& fd, std::initializer_list<double> values, std::optional<int> NSIGDIGS = std::nullopt,
               int LEADINGSPACES = 0, std::array<std::string, 8>* VALFMT = nullptr);

}  // namespace zv
