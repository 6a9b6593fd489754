#pragma once
// Loop counters (DSE, ISG) and the exchange of X with a register, I or a matrix element.

#include "ground/program_line.h"

namespace Calculator {

/// X-exchange (step "42|4|" + argument): exchanges X with a register, I, (i) or a matrix element.
void Key4204();
/// DSE (step "42|5|" + argument): decrements the loop counter nnnnn.xxxyy and skips when it reaches xxx.
void Key4205();
/// ISG (step "42|6|" + argument): increments the loop counter and skips when it exceeds xxx.
void Key4206();
/// DSE and ISG of a counter in a plain register in a run of fast steps.
bool FastKey4205(const DecodedStep& step, FastRun& run);
bool FastKey4206(const DecodedStep& step, FastRun& run);

} // namespace Calculator
