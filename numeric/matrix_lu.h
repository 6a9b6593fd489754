#pragma once
// The determinant behind MATRIX 9, through an LU decomposition with row exchanges whose LU form (with a
// pivot-record column) is left in the RESULT matrix.

#include "ground/state.h"

namespace Matrix_Fns {

/// MATRIX 9: the determinant of X's matrix as a real value, its LU form stored as the RESULT matrix; X
/// unchanged after a refusal.
Calculator::RegStruct mDeterminant(const Calculator::RegStruct& x);

/// The N-by-(N+1) LU form of a square a of at least 3 rows: L below the diagonal, U on and above it, the
/// pivot record in column N. Anything else sets "ERROR: [MATRIX] 9, function" / "Improper Matrix Argument."
/// and returns a. An error pending before the call is kept.
Calculator::Mtx mFn_LU(Calculator::Mtx a);

} // namespace Matrix_Fns
