/*
 * Applies one rule to computed values before or after they are stored: an infinity is clamped to
 * the largest double and raises the overflow flag, while NaN either raises the pending error or,
 * for a value already stored, is clamped too.
 */
#include "engine/result_guard.h"

#include "ground/globals.h"

#include <cfloat>
#include <cmath>
#include <string>

namespace Calculator {

namespace {

constexpr int kOverflowFlag = 9;

// ±infinity becomes ±DBL_MAX; true when it did.
bool clampInfinity(double& x) {
    if (!std::isinf(x)) return false;
    x = std::signbit(x) ? -DBL_MAX : DBL_MAX;
    return true;
}

// Both parts of r: an infinity becomes ±DBL_MAX and sets the overflow flag.
void clampParts(RegStruct& r) {
    // Two separate calls, so that the imaginary part is clamped even when the real part already
    // was.
    const bool clampedRe = clampInfinity(r.re);
    const bool clampedIm = clampInfinity(r.im);
    if (clampedRe || clampedIm) bFlag[kOverflowFlag] = true;
}

void raiseNotANumber(std::string_view title) {
    Global_Variables::SetError(std::string(title), std::string(kNotANumberMsg));
}

} // namespace

bool GuardNonFinite(RegStruct& r, std::string_view title) {
    // Both parts are tested before either is clamped, so a refused r is unchanged.
    if (std::isnan(r.re) || std::isnan(r.im)) {
        raiseNotANumber(title);
        return false;
    }
    clampParts(r);
    return true;
}

bool GuardValue(double& x, std::string_view title) {
    if (std::isnan(x)) {
        raiseNotANumber(title);
        return false;
    }
    if (clampInfinity(x)) bFlag[kOverflowFlag] = true;
    return true;
}

void GuardStored(RegStruct& r) {
    if (r.isMatrix()) return;
    // NaN is turned into +infinity first, so the clamp below handles it and sets the flag.
    for (double* v : {&r.re, &r.im})
        if (std::isnan(*v)) *v = HUGE_VAL;
    clampParts(r);
}

} // namespace Calculator
