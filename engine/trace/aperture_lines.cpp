/*
 * Formats the lines of the aperture/profile file: element rows, the maxima line and two summary
 * lines, each with a variant for a trace that stopped before reaching it. Rows and maxima share
 * the same seven-value block.
 */
#include "engine/trace/aperture_lines.h"

#include <array>

#include "text/fortran_format.h"

namespace zv {
namespace {

std::string sevenValues(const ApertureValues& v) {
  std::string s;
  // Each value takes 8 columns with 2 decimals, followed by a blank, so the seven fill 63 columns.
  for (int i = 1; i <= 7; ++i) s += fmt::fixed(v(i), 8, 2) + " ";
  return s;
}

}  // namespace

std::string apertureRow(int n, const std::string& label, const ApertureValues& v) {
  // The layout is a leading blank, the element number in 4 columns, two blanks, then the label in
  // 4 columns.
  return " " + fmt::integer(n, 4) + "  " + fmt::text(label, 4) + " " + sevenValues(v);
}

std::string apertureMaxima(const ApertureValues& v) { return " MAX VALUES:" + sevenValues(v); }

std::string apertureSummary1(double current, double wIn, double wOut) {
  using namespace fmt;
  // The Format is static, so it is built once, and it consumes the values in list order: current,
  // wIn, then wOut.
  static const Format f{" VALUES ON ABOVE RUN:  I=", F(8, 1), "mA", X(3), "W(in)=", F(9, 4), X(2), "W(out)=",
                        F(9, 4), "MeV"};
  return write(f, {current, wIn, wOut});
}

std::string apertureSummary2(const Vec1<double, 2>& emitIn, const Vec1<double, 2>& emitOut) {
  using namespace fmt;
  static const Format f{X(5), " EMITi=", F(8, 3), F(9, 3), ",", X(3), "EMITo=", F(8, 3), F(9, 3)};
  return write(f, {emitIn(1), emitIn(2), emitOut(1), emitOut(2)});
}

std::string apertureMaximaNotReached() { return " MAX VALUES: not reached"; }

std::string apertureSummary1NotReached(double wIn) {
  using namespace fmt;
  static const Format f{" VALUES ON ABOVE RUN:  I= not reached", X(3), "W(in)=", F(9, 4), X(2), "W(out)= not reached"};
  return write(f, {wIn});
}

std::string apertureSummary2NotReached(const Vec1<double, 2>& emitIn) {
  using namespace fmt;
  static const Format f{X(5), " EMITi=", F(8, 3), F(9, 3), ",", X(3), "EMITo= not reached"};
  return write(f, {emitIn(1), emitIn(2)});
}

std::string apertureLabel(int type) {
  static const std::array<const char*, 16> CTYPE{"Drft", "Lens", "Quad", "PMQ ", "Sol ", "Doub", "Trip", "Bend",
                                                  "Edge", "Col ", "RFQ ", " dI ", "Brmp", "Wigg", "Rot ", "RFQ "};
  if (type < 1 || type > 16) return "????";
  return CTYPE[static_cast<std::size_t>(type - 1)];
}

}  // namespace zv
