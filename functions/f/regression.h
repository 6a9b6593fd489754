#pragma once
// Linear regression over the statistics registers R2 (n) to R7 (Σxy), and CLEAR Σ.

namespace Calculator {

/// CLEAR Σ (step "42|32"): R2 to R7, I and X to T become real zero.
void Key4232();
/// ŷ,r (step "42|48"): X = the estimate ŷ for the x in X, Y = the correlation coefficient r.
void Key4248();
/// L.R. (step "42|49"): X = the y-intercept, Y = the slope, pushed onto the stack.
void Key4249();

} // namespace Calculator
