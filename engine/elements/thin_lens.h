#pragma once
// Type 2: a thin lens, plain or chromatic.
#include "engine/model/arrays.h"
#include "engine/step/trace_hooks.h"

namespace zv {

// LENS(P): focal lengths P(1) in x and P(2) in y [mm], positive focusing; a
// focal length of 0 gives no kick in its plane. With ICHROM the kick is
// chromatic.
void LENS(TraceContext& t, const Vec1<double, 5>& P);

// CHRAB(RR): a thin kick RR [mrad/mm] on a beam with momentum spread
// SIG(5,5): the mean strength over the spread, and the growth of the angle
// spread that the spread of strengths gives (its sign follows DIR, so that a
// backward trace takes it back).
void CHRAB(ZELVANE_DATA& d, const Vec1<double, 2>& RR);

}  // namespace zv
