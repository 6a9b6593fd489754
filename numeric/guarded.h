#pragma once
// Guarded real functions: plain double arithmetic whose argument faults become a pending error
// (Global_Variables::bError and the message lines) instead of an infinity, a NaN or an exception.

#include "ground/text_util.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace Global_Methods {

/// a / b; when b is 0, sets the pending error "Division by 0.0" (errMsg only) and returns a.
double divideBy(double a, double b);

/// a raised to b (a negative base with a whole exponent keeps its sign). Refuses a negative base with a
/// fractional exponent, 0 to a negative power and 0 to the power 0 (errMsg only), returning a; an error
/// already pending also returns a.
double raiseTo(double a, double b);

/// intPart of a finite x by the text round trip.
double intPartRounded(double x);

/// The integer part of x after rounding |x| to 11 significant digits, with the sign of x (2.9999999999999996
/// gives 3, −2.5 gives −2). Never fails.
inline double intPart(double x) {
    if (!std::isfinite(x)) return x;
    // Rounding to 11 significant digits moves a value below 10^10 by at most 0.05, so a fraction below 0.9
    // cannot carry into the next integer and the integer part is the truncation. This spares the text
    // round trip for the whole numbers programs count with (loop counters, indexes), inline: a loop
    // counter is read at every pass.
    constexpr double kExactBelow = 1e10;
    constexpr double kNoCarryBelow = 0.9;
    const double a = std::fabs(x);
    if (a < kExactBelow) {
        const double whole = std::trunc(a);
        if (a - whole < kNoCarryBelow) return Util::sgn(x) * whole;
    }
    return intPartRounded(x);
}

/// x − intPart(x), computed on x itself. Never fails.
double fracPart(double x);

/// The hyperbolic function named "SIN", "COS", "TAN", "ASIN", "ACOS" or "ATAN" of x. Writes errTitle on
/// every call; a refused argument or an unknown name sets the pending error and returns x.
double hypFn(double x, const std::string& name);

/// x rounded to min(n, 12) decimals (n ≤ 0 gives a whole number), keeping the sign of x; halves of the
/// shortest decimal of x round away from zero, as the display rounds. Never fails.
double roundTo(double x, int64_t n);

/// The square root of x; a negative x sets the pending error (errMsg only) and returns x.
double sqRoot(double x);

} // namespace Global_Methods
