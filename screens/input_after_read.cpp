#include "screens/input_after_read.h"

#include <algorithm>
#include <limits>

#include "text/fortran_format.h"

namespace zv {

namespace {

// |v|, also for the one int whose magnitude an int cannot hold.
int magnitude(int v) {
  if (v == std::numeric_limits<int>::min()) return std::numeric_limits<int>::max();
  return v < 0 ? -v : v;
}

// Matching conditions of the matching types: two for 3 and 4, three for 2,
// four for 1 and 5; another type keeps NC.
void matchingConditions(ZELVANE_DATA& d) {
  if (d.MT == 3 || d.MT == 4) d.NC = 2;
  else if (d.MT == 2) d.NC = 3;
  else if (d.MT == 1 || d.MT == 5) d.NC = 4;
}

// Step 7.8: the print-out pairs typed as PP and PE.
void printoutPairs(ZELVANE_DATA& d, INPUT_STATE& s) {
  for (int n = 1; n <= 20; ++n) {
    if (d.PP(n) != -1) d.IJPRIN(1, n) = d.PP(n);
    if (d.PE(n) != -1) {
      s.PEFLG = true;
      d.IJPRIN(2, n) = d.PE(n);
      if (d.PP(n) == -1) {
        d.PP(n) = 1;
        d.IJPRIN(1, n) = 1;
      }
    }
  }
  s.NIJPRN = static_cast<int>(std::count_if(d.IJPRIN.v.begin(), d.IJPRIN.v.end(), [](int v) { return v != 0; }));
  if (!s.PEFLG || d.NPRIN != s.NPRINO) return;
  // The count of pairs is the last one in use, so that no pair before it is
  // left out, however many entries of the others are 0.
  int last = 0;
  for (int n = 1; n <= 20; ++n)
    if (d.IJPRIN(1, n) != 0 || d.IJPRIN(2, n) != 0) last = n;
  d.NPRIN = last;
}

// Step 7.9: the matching variables typed as MPP and MPE.
void matchingVariables(ZELVANE_DATA& d) {
  for (int n = 1; n <= 4; ++n) {
    if (d.MPP(n) != -1) d.MP(1, n) = d.MPP(n);
    if (d.MPE(n) != -1) {
      d.MP(2, n) = d.MPE(n);
      if (d.MPP(n) == -1) {
        d.MPP(n) = 1;
        d.MP(1, n) = 1;
      }
    }
  }
}

}  // namespace

std::string REFUSEVALUES(ZELVANE_DATA& d, const StartValues& start) {
  std::string title;
  const auto check = [&title](double& now, double before, bool refused, const char* why) {
    if (now == before || !refused) return;
    now = before;
    if (title.empty()) title = why;
  };
  check(d.FREQ, start.FREQ, !(d.FREQ > 0.0), "FREQ must be above 0; the old value is kept.");
  check(d.W, start.W, !(d.W > 0.0), "W must be above 0; the old value is kept.");
  check(d.ER, start.ER, !(d.ER > 0.0), "ER must be above 0; the old value is kept.");
  check(d.Q, start.Q, d.Q == 0.0, "Q must not be 0; the old value is kept.");
  check(d.BEAMI(2), start.BEAMI(2), !(d.BEAMI(2) > 0.0), "BEAMI(2) must be above 0; the old value is kept.");
  check(d.BEAMI(4), start.BEAMI(4), !(d.BEAMI(4) > 0.0), "BEAMI(4) must be above 0; the old value is kept.");
  check(d.EMITI(1), start.EMITI(1), d.EMITI(1) < 0.0, "EMITI(1) must not be negative; the old value is kept.");
  check(d.EMITI(2), start.EMITI(2), d.EMITI(2) < 0.0, "EMITI(2) must not be negative; the old value is kept.");
  return title;
}

bool APPLYTYPEDVALUES(InputContext& x, const std::array<bool, 4>& cmvGiven) {
  ZELVANE_DATA& d = x.p.d;
  INPUT_STATE& s = x.s;
  if (d.MT != s.MTO) matchingConditions(d);
  for (int k = 1; k <= 4; ++k)
    if (cmvGiven[static_cast<std::size_t>(k - 1)] || d.CMV(k) != s.CMVO(k)) CMVIN(x.p, d.CMV(k), k, d.MVC, d.ICSV);
  if (d.XM != s.OXM) d.XMI = d.XMF = d.XM;
  if (d.XPM != s.OXPM) d.XPMI = d.XPMF = d.XPM;

  s.NUMEL = COUNTLINE(d);
  if (d.NT(1) == NT_END) {
    using namespace fmt;
    s.BCD = " The first element must defined\n" + write({" Current Value of nt(", I(5), ")=", I(5)}, {1, d.NT(1)});
    return false;
  }
  d.N2 = std::min(d.N2, s.NUMEL);
  d.NEL2 = std::min(d.NEL2, s.NUMEL);
  d.NP2 = std::min(d.NP2, s.NUMEL);
  // A new trace range moves the ellipse elements to its ends, either way.
  if (d.N1 != s.ON1) {
    if (d.N1 <= d.N2) d.NEL1 = d.N1;
    else d.NEL2 = d.N1;
  }
  if (d.N2 != s.ON2) {
    if (d.N1 <= d.N2) d.NEL2 = d.N2;
    else d.NEL1 = magnitude(d.N2);
  }
  printoutPairs(d, s);
  matchingVariables(d);
  if (d.NEL1 > d.NEL2) ISWAP(d.NEL1, d.NEL2);
  if (d.NP1 > d.NP2) ISWAP(d.NP1, d.NP2);
  return true;
}

}  // namespace zv
