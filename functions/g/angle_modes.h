#pragma once
// Angle modes and the rectangular-to-polar conversion.

namespace Calculator {

/// DEG (step "43|7"): angle mode degrees; stack lift unchanged.
void Key4307();
/// RAD (step "43|8"): angle mode radians; stack lift unchanged.
void Key4308();
/// GRAD (step "43|9"): angle mode grads; stack lift unchanged.
void Key4309();
/// ->P (step "43|1"): x in X and y in Y become the radius in X and the angle in Y; in complex mode X alone.
void Key4301();

} // namespace Calculator
