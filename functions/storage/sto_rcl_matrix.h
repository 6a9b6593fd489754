#pragma once
// Whole-matrix storage: STO MATRIX (copy or fill), RCL MATRIX (the descriptor) and RCL DIM (the counts).

namespace Calculator {

/// STO MATRIX (step "44|16|arg"): a descriptor in X copies its matrix into the named one; a number in X
/// sets every element of the named matrix to X's real part.
void Key4416();

/// RCL MATRIX (step "45|16|arg"): the named matrix's descriptor into X, lifting when lift is enabled.
void Key4516();

/// RCL DIM (step "45|23|arg", A to E, (i) or I): the row count into Y and the column count into X.
void Key4523();

} // namespace Calculator
