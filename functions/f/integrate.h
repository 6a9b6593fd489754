#pragma once
// Numerical integration of the user's function between the real parts of Y and X (Romberg's method).

namespace Calculator {

/// ∫y,x (f × label, step "42|20|" + label): X = the integral, Y = twice the last change of the best value,
/// Z and T the old X and Y. The tolerance follows the display format, with one more decimal (at most 10)
/// while the operation runs; the current line, the return stack, the decimals and tape printing are as
/// before the call.
void Key4220();

} // namespace Calculator
