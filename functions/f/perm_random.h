#pragma once
// Permutations and random numbers.

namespace Calculator {

/// Py,x (step "42|40"): permutations of Y items taken X at a time, or Zc -> Zp of the matrix in X.
void Key4240();
/// RAN# (step "42|36"): lifts when lift is enabled and puts the next random number into X.
void Key4236();

} // namespace Calculator
