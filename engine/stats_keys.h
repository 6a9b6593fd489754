#pragma once
// Σ+: adds one data point to the statistics registers.

namespace Calculator {

/// Σ+ (step "49"): adds x (and y, unless LastFn holds "49") to R2..R7, leaves n in X, disables stack lift
/// and leaves the marker "49" in LastFn.
void Key49();

} // namespace Calculator
