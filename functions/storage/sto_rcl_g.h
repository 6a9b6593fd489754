#pragma once
// STO g and RCL g: the element of a matrix addressed by the row number in Y and the column number in X.

namespace Calculator {

/// STO g (step "44|43|arg"): Z's real part into element (Y, X) of A to E or of I's matrix, then drops the
/// stack twice.
void Key4443();

/// RCL g (step "45|43|arg"): drops the stack once and puts element (Y, X) into X as a real number.
void Key4543();

} // namespace Calculator
