#pragma once
// NLS: a derivative-free multi-point secant solver. It keeps NV + 1 trial
// points, finds the affine combination of them whose linearised residuals
// vanish (least squares when there are more residuals than variables),
// evaluates it and lets it replace the worst point. Random perturbations
// build the first points and rescue a singular system or a rejected point.
#include <functional>

#include "engine/fit/uniform_random.h"
#include "engine/model/zelvane_data.h"

namespace zv {

// The objective: evaluates the trial point X(1..NV) of the record, sets F,
// FC and JF (1: rejected), and returns false to end the solve there (the
// point then counts as rejected).
using NLS_OBJECTIVE = std::function<bool()>;

// Bounds: the points and residuals that X and F hold, and the draws of one
// starting point.
inline constexpr int NLS_MAXVAR = 4;
inline constexpr int NLS_MAXRES = 4;
inline constexpr int NLS_REDRAWS = 100;

// NLS(NM, DD, MM) with the objective FUNC. On entry X(1..NV) holds an
// accepted point and F, FC its evaluation. Returns at once, changing
// nothing, unless 0 < NV <= NM <= 4. Solves until FC <= DD or MM
// iterations, then leaves X, F, FC of the best point found, which the
// objective evaluated last (so the line or the beam holds it). A starting
// point rejected NLS_REDRAWS times over, or a stop asked by the objective,
// ends the solve as the iteration limit does, at the best accepted point.
// Seeds the generator with DUSTAR(305) first; its lag pointers and
// arithmetic term go on from earlier solves.
void NLS(ZELVANE_DATA& d, DUNI_STATE& g, int NM, double DD, int MM, const NLS_OBJECTIVE& FUNC);

}  // namespace zv
