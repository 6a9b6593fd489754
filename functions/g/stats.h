#pragma once
// Means, standard deviations and Σ− over the statistics registers R2 (n) to R7 (Σxy).

namespace Calculator {

/// x̄ (step "43|0"): Y = Σy / n, X = Σx / n, pushed onto the stack.
void Key4300();
/// s (step "43|48"): the sample standard deviations, Y of y and X of x, pushed onto the stack.
void Key4348();
/// Σ− (step "43|49"): takes X (and Y, unless the previous step was Σ+) back out of the sums.
void Key4349();

/// Pushes two statistics results: lifts the stack twice when stack lift is enabled, else once, then writes
/// y and x into re of Y and X (their tags and imaginary parts are those the lift brought; a matrix
/// descriptor there becomes a real number).
void PushStatsPair(double y, double x);

} // namespace Calculator
