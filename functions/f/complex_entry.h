#pragma once
// Building and inspecting complex numbers: I, (i) and Re⇄Im.

namespace Calculator {

/// (i) (never stored as a step): shows X's imaginary part while the key is held.
void Key4224();
/// I (step "42|25"): X = Y + i·X, the stack drops; switches complex mode on.
void Key4225();
/// Re⇄Im (step "42|30"): exchanges the real and imaginary parts of X; switches complex mode on.
void Key4230();

} // namespace Calculator
