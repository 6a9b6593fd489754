#pragma once
// SOLVE: a root of the user's function near two estimates in Y and X.

#include "ground/state.h"

#include <cstdint>

namespace Calculator {

// However a SOLVE search goes, it ends after solvePassCap passes (ground/state.h) with "Unable to find a
// root using given estimates." (a safety net: a search with finite values ends long before).

/// SOLVE (f ÷ label, step "42|10|" + label): secant steps limited in length until a sign change is
/// bracketed, then bisection. X receives the last estimate and Z its function value; the current line, the
/// return stack and tape printing are as before the call.
void Key4210();

} // namespace Calculator
