#pragma once
// FUNC, the matching objective: it puts a trial point into the beam (types 1
// and 2) or the line (types 3 to 5), traces the range silently and turns the
// beam at its end into residuals F and a figure of merit FC, the largest
// mismatch factor of the planes in play.
#include <array>

#include "engine/fit/fit_hooks.h"
#include "engine/model/arrays.h"

namespace zv {

// A matching variable of types 3 to 5: A(p, e), with the parameter
// A(c, ce) coupled to it when the slot's coupling is in force.
struct MatchVariable {
  int k = 0;  // its slot
  int p = 0, e = 0;
  bool coupled = false;
  int c = 0, ce = 0;
  bool inverse = false;  // MVC(3, k) = -1; any other value couples directly
};

// The valid slots k = 1..NC (at most 4), in slot order: 1 <= MP(1,k) <= 5
// and MP(2,k) an element of the table. The coupling is in force when
// 1 <= MVC(1,k) <= 5 and MVC(2,k) is an element of the table.
struct MatchVariables {
  int count = 0;
  std::array<MatchVariable, 4> v{};
  const MatchVariable& operator()(int n) const { return v[static_cast<std::size_t>(n - 1)]; }
};
MatchVariables matchVariables(const ZELVANE_DATA& d, int NC);

// The values the variables of types 3 to 5 and their coupled parameters had
// when the command started. Couplings are computed from them, so that an
// evaluation depends on its trial point alone: a coupled drift moves by
// CK (v - V0), CK = +1 or -1; a coupled parameter of another element keeps
// its ratio, C0 v / V0 (direct) or C0 V0 / v (inverse: their product stays).
struct FitStart {
  Vec1<double, 4> V0{};
  Vec1<double, 4> C0{};
};
// The current values of the variables of the valid slots k = 1..NC.
FitStart fitStart(const ZELVANE_DATA& d, int NC);

enum class FuncOutcome {
  Accepted,
  Rejected,      // out of range, or no factor: a beta not positive, a plane without ellipse, FC not finite,
                 // a trace that stopped short (its beam not finite, or at rest)
  StepsRefused,  // the trace refused the point: it needs more steps than a trace may take
};

// FUNC: evaluates X(1..NV) as MT reads it; sets JF (1 rejected), FC (0 when
// rejected) and F. A point out of range (types 1 and 2: a beta not
// positive; an edge angle A(1) beyond 89 degrees; a negative drift length,
// coupled ones included; an inverse coupling to 0; a value that is not
// finite) is rejected before anything changes. An accepted point stays in
// the beam or the line, with the results of its trace; for types 1 and 2
// BEAMF is the trial ellipse, its betas scaled by BG/BGIN when the energy
// changed. An accepted point of a command other than N with NV > 0 writes
// its progress line: FC as F11.4, then F(1..NV) as 2PE13.5.
FuncOutcome FUNC(FitContext& f, const FitStart& start);

}  // namespace zv
