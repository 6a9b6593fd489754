#pragma once
// The gamma function and its natural logarithm for real arguments. No routine reports an error: poles and
// arguments out of range give the infinite, zero or NaN results of the floating-point operations.

namespace Gamma {

/// Γ(x): Stirling's formula above 33 in magnitude (reflection for negative x), else the recurrence into
/// [2, 3) and a rational approximation.
double GammaFn(double x);

/// ln Γ(x) for x ≥ 0; x itself for x < 0.
double GammaLN(double x);

/// Γ(x) by Stirling's formula with a five-term correction, for x above 33.
double GammaStirF(double x);

} // namespace Gamma
