#pragma once
// STO n: the X register into a storage register, the index register I, the register or matrix element
// that I addresses, or the element (R0, R1) of a matrix A to E.

#include "ground/program_line.h"

namespace Calculator {

/// STO n (step "44|n", argument in parVal): stores X whole into a register or I, or its real part into a
/// matrix element. On failure sets the pending error and changes nothing, not even the entry state.
void Key44();
/// STO of a plain register in a run of fast steps.
bool FastKey44(const DecodedStep& step, FastRun& run);

} // namespace Calculator
