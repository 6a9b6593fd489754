#pragma once
// RCL n: recalls a register, I, a register addressed through I, or a matrix element into X.

#include "ground/program_line.h"

namespace Calculator {

/// RCL n (step "45|" + argument): lifts the stack when lift is enabled and recalls the value the argument
/// in parVal names, whole (tag, real and imaginary part). A bad argument sets the pending error and
/// changes nothing else.
void Key45();
/// RCL of a plain register in a run of fast steps.
bool FastKey45(const DecodedStep& step, FastRun& run);

} // namespace Calculator
