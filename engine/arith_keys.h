#pragma once
// The unshifted arithmetic keys: the two-operand keys and the one-operand function keys.

#include "ground/program_line.h"

namespace Calculator {

/// ÷ (step "10"): X = Y ÷ X, the stack drops.
void Key10();
/// × (step "20"): X = Y × X, the stack drops.
void Key20();
/// − (step "30"): X = Y − X, the stack drops.
void Key30();
/// + (step "40"): X = Y + X, the stack drops.
void Key40();
/// ÷ × − + in a run of fast steps.
bool FastKey10(const DecodedStep& step, FastRun& run);
bool FastKey20(const DecodedStep& step, FastRun& run);
bool FastKey30(const DecodedStep& step, FastRun& run);
bool FastKey40(const DecodedStep& step, FastRun& run);
/// yˣ (step "14"): X = Y to the power X, the stack drops; a matrix descriptor is a type error.
void Key14();
/// √x (step "11").
void Key11();
/// eˣ (step "12").
void Key12();
/// 10ˣ (step "13").
void Key13();
/// 1/x (step "15"); a matrix descriptor is inverted.
void Key15();
/// SIN (step "23").
void Key23();
/// COS (step "24").
void Key24();
/// TAN (step "25").
void Key25();

} // namespace Calculator
