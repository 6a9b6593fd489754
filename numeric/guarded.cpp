#include "numeric/guarded.h"

#include "ground/decimal_text.h"
#include "ground/globals.h"
#include "ground/text_util.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

namespace Global_Methods {

namespace {

// Decimals after the leading digit when a value is rounded to 11 significant digits.
constexpr int kIntPartDecimals = 10;
// The most decimals roundTo keeps.
constexpr int64_t kMaxRoundDecimals = 12;

// The text is written and read back without a locale, so the decimal separator never matters here. A value
// that rounds beyond the double range (DBL_MAX to 11 digits) reads back as DBL_MAX.
double readBack(const char* first, const char* last) {
    return Util::val(std::string_view(first, static_cast<size_t>(last - first)));
}

} // namespace

double divideBy(double a, double b) {
    if (b == 0.0) {
        Global_Variables::bError = true;
        Global_Variables::errMsg = "Division by 0.0";
        return a;
    }
    return a / b;
}

double raiseTo(double a, double b) {
    if (a < 0.0 && b != std::floor(b)) {
        Global_Variables::bError = true;
        Global_Variables::errMsg = "Negative Number Raised to a Non-integer Exponent";
    } else if (a == 0.0 && b < 0.0) {
        Global_Variables::bError = true;
        Global_Variables::errMsg = "0.0 Raised to a Negative Exponent";
    } else if (a == 0.0 && b == 0.0) {
        Global_Variables::bError = true;
        Global_Variables::errMsg = "0.0 Raised to 0.0";
    }
    if (Global_Variables::bError) return a;
    return std::pow(a, b);
}

double intPartRounded(double x) {
    // Rounding to 11 significant digits absorbs the representation error of results meant to be whole.
    char buf[32];
    auto res =
        std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::scientific, kIntPartDecimals);
    const double rounded = readBack(buf, res.ptr);
    return Util::sgn(x) * std::floor(rounded);
}

double fracPart(double x) {
    return x - intPart(x);
}

double hypFn(double x, const std::string& name) {
    Global_Variables::errTitle = "ERROR: Illegal argument";
    if (name == "SIN") return std::sinh(x);
    if (name == "COS") return std::cosh(x);
    if (name == "TAN") return std::tanh(x);
    if (name == "ASIN") return std::asinh(x);
    if (name == "ACOS") {
        // Below 1 (negative values included) the inverse has no real value.
        if (x < 1.0) {
            Global_Variables::bError = true;
            Global_Variables::errMsg = "Arc-Hyp-Cosine of |X| < 1.0";
            return x;
        }
        return std::acosh(x);
    }
    if (name == "ATAN") {
        if (std::fabs(x) >= 1.0) {
            Global_Variables::bError = true;
            Global_Variables::errMsg = "Arc-Hyp-Tangent of |X| ≥ 1.0";
            return x;
        }
        return std::atanh(x);
    }
    Global_Variables::SetError("ERROR: Illegal function", "'" + name + "' " + "doesn't exist");
    return x;
}

double roundTo(double x, int64_t n) {
    if (!std::isfinite(x)) return x;
    const int decimals = static_cast<int>(std::clamp<int64_t>(n, 0, kMaxRoundDecimals));
    // The same rounding as the display's masks (half away from zero on the shortest decimal of x), so
    // that a value rounded to the decimals shown reads as the display showed it.
    const std::string text = DecimalText::roundFixed(DecimalText::shortest(std::fabs(x)), decimals);
    return Util::val(x < 0.0 ? "-" + text : text);
}

double sqRoot(double x) {
    if (x < 0.0) {
        Global_Variables::bError = true;
        Global_Variables::errMsg = "√ of a Negative Number";
        return x;
    }
    return std::sqrt(x);
}

} // namespace Global_Methods
