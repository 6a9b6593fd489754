#pragma once
// USER-mode STO and RCL of A to E and (i): access the element (R0, R1), then advance R0 and R1 row by row;
// after the last element they return to (1, 1) and the next program line is skipped.

namespace Calculator {

/// USER STO (step "U|44|arg"): X's real part into the element, then advance; through (i) with a number in
/// I, X whole into that register.
void KeyU44();

/// USER RCL (step "U|45|arg"): the element into X as a real number (lifting the stack when lift is
/// enabled), then advance; through (i) with a number in I, that register whole into X.
void KeyU45();

} // namespace Calculator
