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

void raiseNotANumber(std::string_view title) {
    Global_Variables::SetError(std::string(title), std::string(kNotANumberMsg));
}

} // namespace

bool GuardResult(RegStruct& r, std::string_view title) {
    if (r.isMatrix()) return true;
    if (std::isnan(r.re) || std::isnan(r.im)) {
        raiseNotANumber(title);
        return false;
    }
    const bool clampedRe = clampInfinity(r.re);
    const bool clampedIm = clampInfinity(r.im);
    if (clampedRe || clampedIm) bFlag[kOverflowFlag] = true;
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

} // namespace Calculator
