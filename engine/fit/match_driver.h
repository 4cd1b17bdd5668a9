#pragma once
// MATCHFIND: the commands M (match), N (match with the mismatch factors
// before and after) and ! (put back the values of the last match).
#include <optional>
#include <string>

#include "engine/fit/fit_hooks.h"
#include "engine/fit/uniform_random.h"
#include "engine/model/arrays.h"
#include "text/format_data.h"

namespace zv {

// The values an M or N found when it started, with the settings that say
// which values they are.
struct PREMATCH {
  int MT = 0, NC = 0;
  Arr2<int, 2, 4> MP{};
  Arr2<int, 3, 4> MVC{};
  Vec1<double, 4> XSAVE{};   // BEAMI of type 1
  Vec1<double, 4> SAVEX{};   // types 3 to 5: the variables by valid slot
  Vec1<double, 4> SAVMVC{};  // their coupled parameters
};

// What matching keeps for the run: the prematch values of the last M or N
// since the data file was read (a read clears them), the solver's
// generator, and the evaluations the last M or N made.
struct MATCHDATA {
  std::optional<PREMATCH> saved;
  DUNI_STATE generator;
  long long NEVAL = 0;
};

// The command taken from NTP: ! (-31) restores, N (14, 46) matches with the
// factors before and after, any other code matches as M (13, 45). Writes its
// lines at the text cursor (after POSITN) and rings the bell for a close
// match; the texts are in match_driver.cpp.
void MATCHFIND(FitContext& f, FORMATDATA& fd, MATCHDATA& m);

// The refusal of a coupling that would keep a ratio to a variable starting
// at 0 (a coupled parameter of an element other than a drift), among the
// valid slots 1..NC: its line, or empty when every coupling can be kept.
std::string COUPLINGREFUSAL(const ZELVANE_DATA& d, const FORMATDATA& fd, int NC);

}  // namespace zv
