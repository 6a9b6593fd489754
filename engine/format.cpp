#include "engine/format.h"

#include "ground/key_codes.h"
#include "ground/settings.h"
#include "ground/state.h"
#include "ground/text_util.h"
#include "numeric/guarded.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <string_view>

namespace Global_Methods {

namespace {

using namespace DecimalText;

// The display range: exponents from −99 to 99.
constexpr int kMinExponent = -99;
constexpr int kMaxExponent = 99;
// The overflow text has nDigits − 4 nines after "9" and the separator, leaving room for "E+99".
constexpr int kOverflowOverhead = 4;
// ENG takes its decimals from a run of eleven zeros.
constexpr int kEngMaxDecimals = 11;
constexpr size_t kOverflowFlag = 9;
constexpr int kExponentDigits = 2;
// Bounds that keep a damaged setting from asking for absurd precision.
constexpr int kMaxDecimalsSetting = Keys::kMaxDecimals;
constexpr int kMinDigitsSetting = 1;
constexpr int kMaxDigitsSetting = 16;
// Exact powers of ten that a literal represents as closely as a double can.
constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr double kPow10Neg[] = {1e0,  1e-1, 1e-2,  1e-3,  1e-4,  1e-5,  1e-6,  1e-7,
                                1e-8, 1e-9, 1e-10, 1e-11, 1e-12, 1e-13, 1e-14, 1e-15};

int decimalsSetting() {
    return static_cast<int>(std::clamp<int64_t>(Settings_Vars::nDecs, 0, kMaxDecimalsSetting));
}
int digitsSetting() {
    return static_cast<int>(
        std::clamp<int64_t>(Settings_Vars::nDigits, kMinDigitsSetting, kMaxDigitsSetting));
}

double pow10(int n) {
    if (n >= 0 && n < static_cast<int>(std::size(kPow10))) return kPow10[n];
    if (n < 0 && -n < static_cast<int>(std::size(kPow10Neg))) return kPow10Neg[-n];
    return std::pow(10.0, n);
}

// Text made with '.' and ',' gets the chosen separators, each character mapped once so they never mix.
std::string withSeparators(const std::string& text) {
    std::string out;
    out.reserve(text.size() + 4);
    for (char c : text) {
        if (c == '.')
            out += Settings_Vars::decSep;
        else if (c == ',')
            out += Settings_Vars::thSep;
        else
            out += c;
    }
    return out;
}

// "1234567.89" becomes "1,234,567.89".
std::string groupIntegerPart(const std::string& fixedText) {
    const size_t point = fixedText.find('.');
    return group3(fixedText.substr(0, point), ",") + fixedText.substr(point);
}

// Drops trailing zeros of the decimals; the point stays.
std::string dropTrailingZeros(std::string fixedText) {
    while (!fixedText.empty() && fixedText.back() == '0' && fixedText.find('.') != std::string::npos)
        fixedText.pop_back();
    return fixedText;
}

int integerDigitCount(double wholeNumber) {
    const int64_t n = Util::truncSat(std::fabs(wholeNumber));
    return n == 0 ? 1 : static_cast<int>(Util::intText(n).size());
}

// Nested views each hold one.
int viewFormattings = 0;

std::string overflowText(bool negative) {
    if (viewFormattings == 0) Calculator::bFlag[kOverflowFlag] = true;
    const int nines = std::max(0, digitsSetting() - kOverflowOverhead);
    return std::string(negative ? "-" : "+") + "9" + Settings_Vars::decSep +
           std::string(static_cast<size_t>(nines), '9') + "E+99";
}

} // namespace

ViewFormatting::ViewFormatting() {
    ++viewFormattings;
}

ViewFormatting::~ViewFormatting() {
    --viewFormattings;
}

std::string Display(double x) {
    if (std::isnan(x)) return overflowText(false);
    if (std::isinf(x)) return overflowText(x < 0);
    double m = std::fabs(x);
    // The exponent as the display would show it, after rounding to the full display width.
    const int e = m == 0 ? 0 : roundSignificant(shortest(m), digitsSetting()).exponent;
    if (e < kMinExponent)
        m = 0;
    else if (e > kMaxExponent)
        return overflowText(x < 0);
    std::string text;
    const std::string& mode = Settings_Vars::fixMode;
    if (mode == "SCI") {
        text = FormatSCI(m);
    } else if (mode == "ENG") {
        text = FormatENG(m);
    } else if (mode == "ALL") {
        text = FormatALL(m);
    } else {
        Settings_Vars::fixMode = "FIX";
        text = FormatFIX(m);
    }
    return (x < 0 ? "-" : "+") + text;
}

std::string FormatSCI(double m) {
    const Scientific s = roundSignificant(shortest(m), decimalsSetting() + 1);
    return withSeparators(s.digits.substr(0, 1) + "." + s.digits.substr(1) + "E" +
                          exponentText(s.exponent, kExponentDigits));
}

std::string FormatENG(double m) {
    const int decs = decimalsSetting();
    const Scientific keyed = shortest(m);
    Scientific mantissa = roundSignificant(keyed, decs + 1);
    // The exponent d of the rounded number falls to the multiple of three at or below it; the mantissa
    // takes one or two more integer digits and as many fewer decimals.
    int d = mantissa.exponent;
    int shift = d % 3;
    if (shift < 0) shift += 3;
    d -= shift;
    const int k = decs - shift;
    const int shown = std::clamp(k, 0, kEngMaxDecimals);
    // Beyond eleven decimals the mantissa is rounded again at its last shown digit, from the number itself
    // rather than from the first rounding.
    if (shown < k) mantissa = keyed;
    mantissa.exponent -= d;
    return withSeparators(groupIntegerPart(roundFixed(mantissa, shown)) + "E" +
                          exponentText(d, kExponentDigits));
}

std::string FormatFIX(double m) {
    const int decs = decimalsSetting();
    const int digits = digitsSetting();
    const double t = m != 0 ? pow10(-decs) : 0.0;
    if (m < t || m >= pow10(digits)) return FormatSCI(m);
    const int intDigits = integerDigitCount(intPart(m));
    const int n = std::max(0, std::min(decs, digits - intDigits));
    // Rounded from the number as keyed, so a half of the last shown digit rounds up and nothing below it.
    return withSeparators(groupIntegerPart(roundFixed(shortest(m), n)));
}

std::string FormatALL(double m) {
    const int decs = decimalsSetting();
    const int digits = digitsSetting();
    const double t = m != 0 ? pow10(-decs) : 0.0;
    if (m < t || m >= pow10(digits)) return FormatSCI(m);
    const Scientific keyed = shortest(m);
    const std::string first = dropTrailingZeros(roundFixed(keyed, decs));
    const int intDigits = static_cast<int>(first.find('.'));
    const int decimals = static_cast<int>(first.size()) - intDigits - 1;
    int shown = decimals;
    if (intDigits + decimals > digits) shown = std::max(0, digits - intDigits);
    return withSeparators(groupIntegerPart(dropTrailingZeros(roundFixed(keyed, shown))));
}

} // namespace Global_Methods
