#pragma once
// CLx: clears X.

namespace Calculator {

/// CLx (step "43|35"): X's real part becomes 0 (a matrix descriptor becomes real zero); ends entry with stack
/// lift disabled; never fails.
void Key4335();

} // namespace Calculator
