#pragma once
// Register arithmetic: STO ÷ × − + n (target = target op X) and RCL ÷ × − + n (X = X op target). Neither
// family moves the stack, writes LAST X or echoes an entry; an error changes nothing but the pending error.

#include "ground/program_line.h"

namespace Calculator {

/// STO ÷ n (step "44|10|" + argument).
void Key4410();
/// STO × n (step "44|20|" + argument).
void Key4420();
/// STO − n (step "44|30|" + argument).
void Key4430();
/// STO + n (step "44|40|" + argument).
void Key4440();
/// STO ÷ × − + and RCL ÷ × − + of a plain register in a run of fast steps.
bool FastKey4410(const DecodedStep& step, FastRun& run);
bool FastKey4420(const DecodedStep& step, FastRun& run);
bool FastKey4430(const DecodedStep& step, FastRun& run);
bool FastKey4440(const DecodedStep& step, FastRun& run);
bool FastKey4510(const DecodedStep& step, FastRun& run);
bool FastKey4520(const DecodedStep& step, FastRun& run);
bool FastKey4530(const DecodedStep& step, FastRun& run);
bool FastKey4540(const DecodedStep& step, FastRun& run);
/// RCL ÷ n (step "45|10|" + argument).
void Key4510();
/// RCL × n (step "45|20|" + argument).
void Key4520();
/// RCL − n (step "45|30|" + argument).
void Key4530();
/// RCL + n (step "45|40|" + argument).
void Key4540();

} // namespace Calculator
