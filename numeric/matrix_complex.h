#pragma once
// Conversions of the matrix named in X between the three layouts of a complex matrix A + iB (m by n):
// Zc (m by 2n, re and im side by side), Zp (2m by n, A over B) and Zn (2m by 2n, [[A, −B], [B, A]]).
// Each replaces X's own matrix and returns x with the new counts, or sets the pending error
// "Inconsistent dimensions." and returns x unchanged.

#include "ground/state.h"

namespace Matrix_Fns {

/// MATRIX 2: Zp to Zn.
Calculator::RegStruct mZpToZn(const Calculator::RegStruct& x);
/// MATRIX 3: Zn to Zp (the left half).
Calculator::RegStruct mZnToZp(const Calculator::RegStruct& x);
/// Py,x on a matrix: Zc to Zp.
Calculator::RegStruct mZcToZp(const Calculator::RegStruct& x);
/// Cy,x on a matrix: Zp to Zc.
Calculator::RegStruct mZpToZc(const Calculator::RegStruct& x);

} // namespace Matrix_Fns
