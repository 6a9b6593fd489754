#pragma once
// The polar-to-rectangular conversion of the f layer.

namespace Calculator {

/// ->R (step "42|1"): the radius in X and the angle in Y (angle mode) become x in X and y in Y; in complex
/// mode X = r + i*theta alone is converted.
void Key4201();

} // namespace Calculator
