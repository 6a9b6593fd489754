#pragma once
// The one rule for storing computed values: a result that is not finite is never stored silently.

#include "ground/state.h"

#include <cmath>
#include <string_view>

namespace Calculator {

/// The second error line raised when a computation gives "not a number".
inline constexpr std::string_view kNotANumberMsg = "Result is not a number.";

/// GuardResult's work for a value that is no matrix and not finite in both parts.
bool GuardNonFinite(RegStruct& r, std::string_view title);

/// Makes a computed value fit to store. Call it only while no error is pending, right before storing r.
/// A matrix descriptor passes unchanged. NaN in re or im: sets the pending error (title, "Result is not a
/// number."), leaves r alone and returns false (store nothing). ±infinity in re or im becomes ±DBL_MAX and
/// sets the overflow flag 9 (the value then shows as overflow). Returns true when r may be stored.
inline bool GuardResult(RegStruct& r, std::string_view title) {
    // A finite number, the common case of every step, passes without a call.
    if (r.isMatrix() || (std::isfinite(r.re) && std::isfinite(r.im))) return true;
    return GuardNonFinite(r, title);
}

/// The same rule for a single number: NaN sets the pending error and returns false, ±infinity becomes
/// ±DBL_MAX with the overflow flag 9 set.
bool GuardValue(double& x, std::string_view title);

/// The same rule for a value that is already stored and had no error to report it (a point that SOLVE or
/// integration wrote into the stack for the function): ±infinity becomes ±DBL_MAX with the overflow flag 9
/// set, and NaN, a point that is no number, becomes +DBL_MAX the same way. A matrix descriptor passes
/// unchanged.
void GuardStored(RegStruct& r);

} // namespace Calculator
