/*
 * Writes one value read from the data file into ZELVANE_DATA, chosen by item number and 1-based
 * position. It also copies the shaped arrays to and from the flat vectors that the reader fills.
 * storeNumber and storeText return false, leaving the data untouched, when the item is not handled
 * by them or the position lies outside the target's size. Array values land in the *_VEC vectors;
 * RESHAPEARRAYS carries them into the shaped arrays, and flattenArrays copies the shaped arrays
 * back into the flat vectors.
 */
#include "datafile/namelist_store.h"

#include <algorithm>
#include <type_traits>

#include "datafile/namelist_names.h"

namespace zv {

namespace {

template <class V>
bool put(V& v, int pos, typename std::remove_reference_t<decltype(v(1))> value) {
  // Positions are 1-based, and anything outside 1..size is refused rather than written.
  if (pos < 1 || pos > v.size()) return false;
  v(pos) = value;
  return true;
}

// The matrices of the hold store, slot by slot: (i, j, k) at i + 5(j-1) + 25(k-1).
template <class F>
void eachSlotElement(F f) {
  // Forty 5x5 slots give flat positions 1..1000; (2, 3, 4) lands at 2 + 10 + 75 = 87.
  for (int k = 1; k <= 40; ++k)
    for (int j = 1; j <= 5; ++j)
      for (int i = 1; i <= 5; ++i) f(i, j, k, i + 5 * (j - 1) + 25 * (k - 1));
}

std::string cut(const std::string& s, int len) {
  std::string t = s.substr(0, static_cast<std::size_t>(len));
  // The text is cut to len characters first, and only then are its trailing blanks dropped.
  t.erase(t.find_last_not_of(' ') + 1);
  return t;
}

}  // namespace

bool storeNumber(ZELVANE_DATA& d, int item, int pos, int numb, double anumb) {
  switch (item) {
    case 1: return put(d.NT, pos, numb);
    case 3: return put(d.A_VEC, pos, anumb);
    case 5: return put(d.WS, pos, anumb);
    case 6: return put(d.XXI, pos, anumb);
    case 7: return put(d.HOLD_VEC, pos, anumb);
    case 8: return put(d.SIGS_VEC, pos, anumb);
    case 9: return put(d.HRM_VEC, pos, anumb);
    case 10: return put(d.SIGI_VEC, pos, anumb);
    case 11: return put(d.BEAMI, pos, anumb);
    case 12: return put(d.BEAMO, pos, anumb);
    case 13: return put(d.BEAMF, pos, anumb);
    case 14: return put(d.BEAMCI, pos, anumb);
    case 15: return put(d.EMITI, pos, anumb);
    case 16: return put(d.EMITO, pos, anumb);
    case 17: return put(d.MP_VEC, pos, numb);
    case 18: return put(d.MPP, pos, numb);
    case 19: return put(d.MPE, pos, numb);
    // PP and PE take the real value truncated, which is numb within the int32 range.
    case 20: return put(d.PP, pos, numb);
    case 21: return put(d.PE, pos, numb);
    case 22: return put(d.MVC_VEC, pos, numb);
    case 23: return put(d.IJPRIN_VEC, pos, numb);
    case 24: return put(d.MRG, pos, numb);
    case 25: return put(d.LOC, pos, numb);
    case 26: return put(d.XHW, pos, anumb);
    case 27: return put(d.YHW, pos, anumb);
    case 28: return put(d.EXTRA, pos, anumb);
    case 32: d.FREQ = anumb; return true;
    case 33: d.ER = anumb; return true;
    case 34: d.Q = anumb; return true;
    case 35: d.W = anumb; return true;
    case 36: d.XI = anumb; return true;
    case 37: d.PQEXT = anumb; return true;
    case 38: d.PQSMAX = anumb; return true;
    case 39: d.SMAX = anumb; return true;
    case 40: d.DELTA = anumb; return true;
    case 41: d.ICHROM = numb; return true;
    case 42: d.N1 = numb; return true;
    case 43: d.N2 = numb; return true;
    case 44: d.NEL1 = numb; return true;
    case 45: d.NEL2 = numb; return true;
    case 46: d.NP1 = numb; return true;
    case 47: d.NP2 = numb; return true;
    case 48: d.MT = numb; return true;
    // NC is capped at 4 from above only; a larger value is stored as 4.
    case 49: d.NC = std::min(numb, 4); return true;
    case 50: d.NIT = numb; return true;
    case 51: d.IBS = numb; return true;
    case 52: d.XM = anumb; return true;
    case 53: d.XPM = anumb; return true;
    case 54: d.YM = anumb; return true;
    case 55: d.NPRIN = numb; return true;
    case 56: d.IXW = numb; return true;
    case 57: d.IYW = numb; return true;
    case 58: d.IYP = numb; return true;
    case 59: d.NXTRA = numb; return true;
    case 60: d.XMI = anumb; return true;
    case 61: d.XPMI = anumb; return true;
    case 62: d.XMF = anumb; return true;
    case 63: d.XPMF = anumb; return true;
    case 64: d.XC = anumb; return true;
    case 65: d.BETAX = anumb; return true;
    case 66: d.BETAY = anumb; return true;
    // The incoming beam's momentum spread, which the initial beam is built from.
    case 67: d.DPOP = anumb; return true;
    default: return false;
  }
}

bool storeText(ZELVANE_DATA& d, int item, int pos, const std::string& text) {
  // Every text is cut to its item's length before it is stored, so a 10-character CMT entry keeps
  // its first 8.
  const std::string t = cut(text, textLength(item));
  switch (item) {
    case NLSTR1: return put(d.CMT, pos, t);
    case NLSTR2: return put(d.CMTHLD, pos, t);
    case NLSTR3: return put(d.CMV, pos, t);
    // COMMENT and COMENT are single texts, so pos is ignored and the store always succeeds.
    case NLSTR4: d.COMMENT = t; return true;
    case NLSTR5: d.COMENT = t; return true;
    default: return false;
  }
}

namespace {

// One copy between the eight arrays and their flat vectors, either way.
template <bool ToFlat>
void transferArrays(ZELVANE_DATA& d) {
  const auto copy = [](auto& array, auto& flat) {
    if constexpr (ToFlat)
      flat = array;
    else
      array = flat;
  };
  // A and A_VEC may differ in size, so only the shorter length is copied and the rest of the
  // longer one is left as it was. The other arrays are assigned whole.
  const std::size_t na = std::min(d.A.v.size(), d.A_VEC.v.size());
  if constexpr (ToFlat)
    std::copy_n(d.A.v.begin(), na, d.A_VEC.v.begin());
  else
    std::copy_n(d.A_VEC.v.begin(), na, d.A.v.begin());
  copy(d.HOLD.v, d.HOLD_VEC.v);
  copy(d.MP.v, d.MP_VEC.v);
  copy(d.MVC.v, d.MVC_VEC.v);
  copy(d.IJPRIN.v, d.IJPRIN_VEC.v);
  for (int j = 1; j <= 5; ++j)
    for (int i = 1; i <= 5; ++i) copy(d.SIGI(i, j), d.SIGI_VEC(i + 5 * (j - 1)));
  eachSlotElement([&](int i, int j, int k, int p) {
    // Each slot k holds one 5x5 matrix in sigs and one in hrm, and both use the same flat
    // position.
    copy(d.sigs(k)(i, j), d.SIGS_VEC(p));
    copy(d.hrm(k)(i, j), d.HRM_VEC(p));
  });
}

}  // namespace

void flattenArrays(ZELVANE_DATA& d) { transferArrays<true>(d); }

void RESHAPEARRAYS(ZELVANE_DATA& d) { transferArrays<false>(d); }

}  // namespace zv
