/*
 * Picks the text of numbers: integers are built from the 0..999 table CHN, and a set of reals gets
 * one Fortran-style format. GETFMAT copies its values into the shared WORK array and passes them
 * to chooseFormat. chooseFormat picks a zero, integer, fixed or exponent format, widens it until
 * every value's text fits, then drops decimal columns that are zero in every value. The result
 * comes back both as text in FMAT and as an fmt::Item. FINDFMATS runs the single-value GETFMAT on
 * up to eight values and writes their texts into VALTEXT.
 */
#include "text/format_data.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

namespace zv {

void FILLCHN(FORMATDATA& fd) {
  // ICHN builds every text from these entries, so they must be filled before its first call.
  for (int j = 0; j < 1000; ++j) fd.CHN[static_cast<std::size_t>(j)] = std::to_string(j);
}

std::string ICHN(const FORMATDATA& fd, int I) {
  // The most negative int is written as "NAN", before any table lookup.
  if (I == INT_MIN) return "NAN";
  const auto chn = [&fd](long long v) -> const std::string& { return fd.CHN[static_cast<std::size_t>(v)]; };
  if (I >= 0 && I <= 999) return chn(I);
  if (I >= -999 && I < 0) return "-" + chn(-I);
  // The magnitude is taken in long long so that negating cannot overflow, then split into groups
  // of three digits.
  long long m = I < 0 ? -static_cast<long long>(I) : I;
  std::vector<long long> groups;  // units first
  while (m > 0) {
    groups.push_back(m % 1000);
    m /= 1000;
  }
  std::string s = I < 0 ? "-" : "";
  s += chn(groups.back());
  // Every group after the leading one is padded to three digits: 1005 splits into 5 and 1 and is
  // written "1" + "00" + "5".
  for (auto g = groups.rbegin() + 1; g != groups.rend(); ++g) {
    if (*g < 100) s += '0';
    if (*g < 10) s += '0';
    s += chn(*g);
  }
  return s;
}

namespace {

// A width in two columns, as the format of a set of zeros writes it ("3 ").
std::string twoColumns(int w) {
  std::string s = std::to_string(w);
  if (s.size() < 2) s += ' ';
  return s;
}

std::string realFormatText(bool exponent, int w, int ndec) {
  return std::string("(") + (exponent ? "1pE" : "0pF") + std::to_string(w) + "." + std::to_string(ndec) + ")";
}

std::string writeReal(bool exponent, double x, int w, int ndec) {
  return exponent ? fmt::expo(x, w, ndec, 1) : fmt::fixed(x, w, ndec);
}

// Zeros that end the digits of a text (before its exponent), at most ndec.
int trailingZeros(const std::string& t, bool exponent, int ndec) {
  // For "1.2500E+03" with ndec 4 the scan starts at the E and counts 2 zeros; the ndec cap keeps a
  // fixed text from losing zeros left of the point.
  std::size_t end = exponent ? t.find('E') : t.size();
  if (end == std::string::npos) end = t.find_last_of("+-");  // three-digit exponent without its letter
  if (end == std::string::npos) return 0;                    // NaN, Inf: no digits
  int n = 0;
  while (end > 0 && n < ndec && t[end - 1] == '0') {
    --end;
    ++n;
  }
  return n;
}

std::optional<fmt::Item> chooseFormat(FORMATDATA& fd, std::string& FMAT, std::size_t n, int NLSP, bool REALONLY,
                                      int NSIGDIG) {
  const std::span<const double> v(fd.WORK.data(), n);
  NLSP = std::max(NLSP, 0);
  // Beyond 17 digits a double has nothing more to show.
  NSIGDIG = std::clamp(NSIGDIG, 1, 17);

  const double DMINP = *std::min_element(v.begin(), v.end());
  const double DMAXP = *std::max_element(v.begin(), v.end());
  const bool anyNaN = std::any_of(v.begin(), v.end(), [](double x) { return std::isnan(x); });

  // All zeros, with no NaN, take a one-decimal fixed field: NLSP 0 gives width 3, written "(0pF3
  // .1)".
  if (!anyNaN && DMAXP == 0.0 && DMINP == 0.0) {
    const int w = NLSP + 3;
    FMAT = "(0pF" + twoColumns(w) + ".1)";
    return fmt::F(w, 1);
  }

  const int NEGSP = DMINP < 0.0 ? 1 : 0;
  const double TM = std::max(std::fabs(DMINP), std::fabs(DMAXP));

  // Values within 1e-7 of an integer count as integral, so 1e-8 passes this test.
  const bool integral = std::all_of(v.begin(), v.end(), [](double x) { return std::fabs(x - std::trunc(x)) <= 1.0e-7; });
  if (!REALONLY && !anyNaN && DMINP >= -1.0e7 && DMAXP < 1.0e7 && integral) {
    // NL+1 digits plus a sign column when the smallest value is negative: {-42, 7} gives TM 42, NL
    // 1, width 3, "(I3)".
    const int NL = static_cast<int>(std::trunc(std::log10(TM)));
    const int w = std::max(NL, 0) + 1 + NEGSP + NLSP;
    FMAT = "(I" + std::to_string(w) + ")";
    return fmt::I(w);
  }

  bool exponent = true;
  // In the exponent form, six columns hold the leading digit, the point and a four-character
  // exponent such as E+03.
  int NDEC = std::min(std::max(NSIGDIG - 1, 1), 11);
  int w = NDEC + 6 + NLSP + (DMINP < 0.0 ? 1 : 0);
  const bool wideSpread =
      std::any_of(v.begin(), v.end(), [TM](double x) { return x != 0.0 && std::fabs(x) / TM < 1.0e-9; });
  if (TM >= 0.001 && TM < 1.0e7 && !wideSpread) {
    exponent = false;
    // NLSIG counts integer digits: TM 123.4 gives 3 and, at 13 digits, NDEC 10 and w 14; TM 0.05
    // gives 0, so NDEC stays 13 and one column is kept before the point.
    const int NLSIG = static_cast<int>(std::trunc(std::log10(TM) + 1.0));
    NDEC = std::max(NSIGDIG - NLSIG, 0);
    w = NLSP + NEGSP + std::max(NLSIG, 1) + 1 + NDEC;
  }
  // A value that rounds up to one more integer digit, or takes a
  // three-digit exponent, needs a column more than the rule gives: widen the
  // field so that every text fits and reads back.
  for (double x : v) {
    // The wide field keeps the text from overflowing, and its length without leading blanks is the
    // width the value really needs.
    const std::string t = writeReal(exponent, x, 64, NDEC);
    const int len = static_cast<int>(t.size() - t.find_first_not_of(' '));
    w = std::max(w, NLSP + len);
  }

  // The fewest trailing zeros of any value are dropped: {1.5, 2.25} at 4 digits start as F5.3,
  // "1.500" and "2.250" share one zero, giving "(0pF4.2)".
  int NTRAIL = NDEC;
  for (double x : v) {
    NTRAIL = std::min(NTRAIL, trailingZeros(writeReal(exponent, x, w, NDEC), exponent, NDEC));
    if (NTRAIL == 0) break;
  }
  if (NTRAIL > 0) {
    w -= NTRAIL;
    NDEC = std::max(NDEC - NTRAIL, 0);
    // A REALONLY result keeps one decimal so it still reads as a real.
    if (NDEC == 0 && REALONLY) {
      NDEC = 1;
      w += 1;
    }
  }
  FMAT = realFormatText(exponent, w, NDEC);
  return exponent ? fmt::PE(w, NDEC) : fmt::F(w, NDEC);
}

}  // namespace

std::optional<fmt::Item> GETFMAT(FORMATDATA& fd, std::string& FMAT, int NPNTS, int NLSP,
                                 std::span<const double> RARRAY, std::optional<int> NSIGDIGS) {
  FMAT.clear();
  if (NPNTS < 1 || RARRAY.empty()) return std::nullopt;
  const std::size_t n = std::min(static_cast<std::size_t>(NPNTS), RARRAY.size());
  if (fd.WORK.size() < n) fd.WORK.resize(n);
  std::copy_n(RARRAY.begin(), n, fd.WORK.begin());
  // Giving NSIGDIGS forbids integer formats as well as setting the digit count; without it 13
  // digits are used.
  return chooseFormat(fd, FMAT, n, NLSP, NSIGDIGS.has_value(), NSIGDIGS.value_or(13));
}

std::optional<fmt::Item> GETFMAT(FORMATDATA& fd, std::string& FMAT, int NLSP, double RVALUE,
                                 std::optional<int> NSIGDIGS) {
  FMAT.clear();
  if (fd.WORK.empty()) fd.WORK.resize(1);
  fd.WORK[0] = RVALUE;
  // REALONLY for |RVALUE| < 1 keeps a tiny value such as 1e-8 from passing the integral test and
  // coming out as the integer 0.
  return chooseFormat(fd, FMAT, 1, NLSP, std::fabs(RVALUE) < 1.0, NSIGDIGS.value_or(13));
}

void FINDFMATS(FORMATDATA& fd, std::span<const double> values, std::optional<int> NSIGDIGS, int LEADINGSPACES,
               std::array<std::string, 8>* VALFMT) {
  // VALFMT is cleared in full, so entries past the last value stay blank.
  if (VALFMT) VALFMT->fill(std::string());
  const int LSP = std::max(LEADINGSPACES, 0);
  const std::size_t n = std::min<std::size_t>(values.size(), 8);
  for (std::size_t i = 0; i < n; ++i) {
    const double x = values[i];
    // INTFMAT serves as the FMAT of each call and holds this value's format text until one of the
    // cases below overwrites it.
    const std::optional<fmt::Item> item = GETFMAT(fd, fd.INTFMAT, LSP, x, NSIGDIGS);
    std::string& out = fd.VALTEXT[i];
    if (x == 0.0) {
      out = std::string(static_cast<std::size_t>(LSP), ' ') + "0.0";
      fd.INTFMAT = "(f12.0)";
    } else if (item && item->kind == fmt::Kind::I) {
      // The integer format is chosen only for |x| < 1e7, so the cast is safe.
      out = fmt::integer(static_cast<long long>(std::trunc(x)), item->w);
      fd.INTFMAT = "(f12.0)";
    } else if (item) {
      out = fmt::writeItem(*item, x);
    }
    // Each VALFMT entry takes INTFMAT after those overrides.
    if (VALFMT) (*VALFMT)[i] = fd.INTFMAT;
  }
}

void FINDFMATS(FORMATDATA& fd, std::initializer_list<double> values, std::optional<int> NSIGDIGS, int LEADINGSPACES,
               std::array<std::string, 8>* VALFMT) {
  FINDFMATS(fd, std::span<const double>(values.begin(), values.size()), NSIGDIGS, LEADINGSPACES, VALFMT);
}

}  // namespace zv
