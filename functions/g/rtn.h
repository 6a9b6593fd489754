#pragma once
// RTN: return from a subroutine, or end the run.

namespace Calculator {

/// RTN (step "43|32"; also the executor's return at an empty line inside a subroutine): pops the return
/// stack into the current line, or ends the run when it is empty or the line is below 1 (line −1).
void Key4332();

} // namespace Calculator
