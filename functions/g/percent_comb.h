#pragma once
// Percentages and combinations; the combination and permutation keys share their argument rules.

#include <string_view>

namespace Calculator {

/// % (step "43|14"): X = Y*X/100, Y kept.
void Key4314();
/// Percent change (step "43|15"): X = 100*(X - Y)/Y, Y kept.
void Key4315();
/// Cy,x (step "43|40"): combinations of Y items taken X at a time, or Zp -> Zc of the matrix in X.
void Key4340();

/// The six argument checks of Cy,x and Py,x in their order, each failing one overwriting the message under
/// `title`; true when all pass. Reads X and Y.
bool CheckCountArguments(std::string_view title);

/// The result of Cy,x or Py,x from its log-value L: e^L rounded, or `capped` with the overflow error under
/// the title already written when L exceeds ln(10^100). An L that is no number gives NaN (for the caller's
/// result guard).
double CountFromLog(double logValue, double capped);

} // namespace Calculator
