#pragma once
// The g layer's stack operations: pi, R-up and LAST X recall (CLx lives in clear_x.h).

namespace Calculator {

/// Pi (step "43|26"): lifts when lift is enabled and puts 3.141592653589793 into X.
void Key4326();
/// R-up (step "43|33"): rolls the stack up (X, Y, Z, T = old T, X, Y, Z).
void Key4333();
/// LSTx (step "43|36"): lifts when lift is enabled and recalls LAST X into X.
void Key4336();

} // namespace Calculator
