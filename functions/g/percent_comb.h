#pragma once
// Percentages and combinations; the combination and permutation keys share their argument rules.

#include "ground/state.h"

namespace Calculator {

/// % (step "43|14"): X = Y*X/100, Y kept.
void Key4314();
/// Percent change (step "43|15"): X = 100*(X - Y)/Y, Y kept.
void Key4315();
/// Cy,x (step "43|40"): combinations of Y items taken X at a time, or Zp -> Zc of the matrix in X.
void Key4340();

/// Cy,x and Py,x differ only in these.
struct CountKey {
    const char* title;                        ///< the error title of the number form
    const char* label;                        ///< the tape label of the number form
    const char* matrixLabel;                  ///< the tape label of the matrix form
    RegStruct (*transform)(const RegStruct&); ///< the matrix form's conversion of the matrix in X
    bool combinations; ///< C(y, x): divides by x!, caps at 1E100 and stores a new real; else P(y, x)
                       ///< caps at 9.999999999E+99 and keeps Y's tag and imaginary part
};

/// Runs Cy,x or Py,x: the matrix form with a descriptor in X, else the six argument checks (the last
/// failing one's message shown), the count from the log-gamma functions, LAST X, the result into Y and the
/// drop, an overflow storing the cap with its error.
void RunCountKey(const CountKey& key);

} // namespace Calculator
