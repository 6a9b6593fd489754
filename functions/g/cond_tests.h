#pragma once
// The conditional tests: x=0?, x≤y? and TEST n. A true test changes nothing; a false one skips the next
// program line (the current line moves on by one, in a run and from the keyboard alike).

#include "ground/program_line.h"

namespace Calculator {

/// x≤y? (step "43|10"): true when X.re ≤ Y.re; a matrix descriptor in X or Y is an error (no skip).
void Key4310();
/// x=0? (step "43|20"): true when X.re and X.im are both 0; a matrix descriptor in X is false.
void Key4320();
/// x≤y? and x=0? in a run of fast steps.
bool FastKey4310(const DecodedStep& step, FastRun& run);
bool FastKey4320(const DecodedStep& step, FastRun& run);
/// TEST n (step "43|30|" + digit): one of ten comparisons of X with 0 or with Y, chosen by parVal.
void Key4330();

} // namespace Calculator
