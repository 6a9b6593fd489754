#pragma once
// LBL, PSE and the clears: CLEAR PRGM, CLEAR REG and CLEAR PREFIX.

#include "ground/program_line.h"

namespace Calculator {

/// LBL (step "42|21|" + label): marks a line; executed, it only ends entry and prints the label.
void Key4221();
/// LBL in a run of fast steps.
bool FastKey4221(const DecodedStep& step, FastRun& run);
/// PSE (step "42|31"): pauses a running program (the face resumes it); otherwise only ends entry.
void Key4231();
/// CLEAR PRGM (never stored): empties program memory in program mode; in both modes goes to line 0.
void Key4233();
/// CLEAR REG (step "42|34"): registers 0..99 and I become real zero.
void Key4234();
/// CLEAR PREFIX (never stored): leaves the full mantissa of X in dspLine while the key is held and
/// empties the pending sequence, the Σ+ marker included.
void Key4235();

} // namespace Calculator
