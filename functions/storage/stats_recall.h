#pragma once
// RCL of the statistics sums and STO of the random seed.

namespace Calculator {

/// RCL Sigma+ (step "45|49"): Sigma-x into X and Sigma-y into Y, lifting twice when lift is enabled, once
/// when not; leaves the Sigma+ marker "49" in LastFn.
void Key4549();
/// STO RAN# (step "44|36"): the random generator's seed becomes X's real part.
void Key4436();

} // namespace Calculator
