#include "ground/decimal_text.h"

#include "ground/text_util.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <string_view>

namespace DecimalText {

namespace {

// Digits produced beyond the rounding place; only a guard reading "5" and all zeros can hide a value just
// below the half, and then the exact expansion decides.
constexpr int kGuardDigits = 20;
// A double's exact decimal expansion has at most 767 significant digits and 1074 fraction digits.
constexpr int kExactSignificant = 770;
constexpr int kExactFraction = 1080;
// The longest fixed text: 309 integer digits, the point and the exact fraction.
constexpr size_t kBufferSize = 1500;
// Precision asked for by callers is kept far below what the buffer holds.
constexpr int kMaxRequestedDigits = 60;

// Adds one unit in the last place of a digit string; true when it carried out of the first digit.
bool incrementDigits(std::string& d) {
    for (size_t i = d.size(); i-- > 0;) {
        if (d[i] == '9') {
            d[i] = '0';
        } else {
            ++d[i];
            return false;
        }
    }
    return true;
}

bool isHalfExactly(std::string_view tail) {
    return !tail.empty() && tail[0] == '5' && tail.find_first_not_of('0', 1) == std::string_view::npos;
}

// The mantissa digits and exponent of to_chars' scientific text "d.ddde+XX" (or "de+XX").
void splitScientific(std::string_view text, std::string& digits, int& exponent) {
    const size_t e = text.find('e');
    digits.clear();
    for (char c : text.substr(0, e))
        if (c != '.') digits.push_back(c);
    exponent = 0;
    std::string_view exp = text.substr(e + 1);
    if (!exp.empty() && exp[0] == '+') exp.remove_prefix(1);
    std::from_chars(exp.data(), exp.data() + exp.size(), exponent);
}

std::string_view toChars(char* buf, double m, std::chars_format fmt, int precision) {
    auto res = std::to_chars(buf, buf + kBufferSize, m, fmt, precision);
    return std::string_view(buf, static_cast<size_t>(res.ptr - buf));
}

} // namespace

Scientific scientific(double m, int sig) {
    sig = std::clamp(sig, 1, kMaxRequestedDigits);
    Scientific out;
    if (m == 0 || !std::isfinite(m)) {
        out.digits.assign(static_cast<size_t>(sig), '0');
        return out;
    }
    char buf[kBufferSize];
    std::string all;
    splitScientific(toChars(buf, m, std::chars_format::scientific, sig - 1 + kGuardDigits), all,
                    out.exponent);
    out.digits = all.substr(0, static_cast<size_t>(sig));
    std::string_view tail = std::string_view(all).substr(static_cast<size_t>(sig));
    bool up = !tail.empty() && tail[0] >= '5';
    if (isHalfExactly(tail)) {
        // The guard digits may have been rounded up from just below the half: look at the exact value.
        std::string exact;
        int exactExponent = 0;
        splitScientific(toChars(buf, m, std::chars_format::scientific, kExactSignificant), exact,
                        exactExponent);
        up = exact[static_cast<size_t>(sig)] >= '5';
    }
    if (up && incrementDigits(out.digits)) {
        out.digits[0] = '1';
        ++out.exponent;
    }
    return out;
}

std::string fixed(double m, int decimals) {
    decimals = std::clamp(decimals, 0, kMaxRequestedDigits);
    if (!std::isfinite(m)) m = 0;
    char buf[kBufferSize];
    std::string_view text = toChars(buf, m, std::chars_format::fixed, decimals + kGuardDigits);
    const size_t point = text.find('.');
    std::string digits(text.substr(0, point));
    const size_t intCount = digits.size();
    std::string_view frac = text.substr(point + 1);
    digits.append(frac.substr(0, static_cast<size_t>(decimals)));
    std::string_view tail = frac.substr(static_cast<size_t>(decimals));
    bool up = !tail.empty() && tail[0] >= '5';
    if (isHalfExactly(tail)) {
        std::string_view exact = toChars(buf, m, std::chars_format::fixed, kExactFraction);
        up = exact[exact.find('.') + 1 + static_cast<size_t>(decimals)] >= '5';
    }
    size_t intDigits = intCount;
    if (up && incrementDigits(digits)) {
        digits.insert(digits.begin(), '1');
        ++intDigits;
    }
    return digits.substr(0, intDigits) + "." + digits.substr(intDigits);
}

Scientific shortest(double m) {
    Scientific out;
    if (m == 0 || !std::isfinite(m)) {
        out.digits = "0";
        return out;
    }
    char buf[kBufferSize];
    // Without a precision to_chars writes the fewest digits that read back as m.
    auto res = std::to_chars(buf, buf + kBufferSize, std::fabs(m), std::chars_format::scientific);
    splitScientific(std::string_view(buf, static_cast<size_t>(res.ptr - buf)), out.digits, out.exponent);
    while (out.digits.size() > 1 && out.digits.back() == '0')
        out.digits.pop_back();
    return out;
}

Scientific roundSignificant(const Scientific& d, int sig) {
    sig = std::clamp(sig, 1, kMaxRequestedDigits);
    Scientific out;
    if (d.digits.find_first_not_of('0') == std::string::npos) {
        out.digits.assign(static_cast<size_t>(sig), '0');
        return out;
    }
    const auto n = static_cast<size_t>(sig);
    out.digits = d.digits.substr(0, n);
    out.digits.resize(n, '0');
    out.exponent = d.exponent;
    if (d.digits.size() > n && d.digits[n] >= '5' && incrementDigits(out.digits)) {
        out.digits[0] = '1';
        ++out.exponent;
    }
    return out;
}

std::string roundFixed(const Scientific& d, int decimals) {
    decimals = std::clamp(decimals, 0, kMaxRequestedDigits);
    const bool zero = d.digits.find_first_not_of('0') == std::string::npos;
    const int exponent = zero ? 0 : d.exponent;
    // The digit of the power of ten p, 0 outside the digits held.
    auto digitAt = [&](int p) {
        const int i = exponent - p;
        return !zero && i >= 0 && i < static_cast<int>(d.digits.size()) ? d.digits[static_cast<size_t>(i)]
                                                                        : '0';
    };
    const int top = std::max(exponent, 0);
    std::string digits;
    for (int p = top; p >= -decimals; --p)
        digits.push_back(digitAt(p));
    size_t intDigits = static_cast<size_t>(top) + 1;
    if (digitAt(-decimals - 1) >= '5' && incrementDigits(digits)) {
        digits.insert(digits.begin(), '1');
        ++intDigits;
    }
    return digits.substr(0, intDigits) + "." + digits.substr(intDigits);
}

std::string group3(const std::string& digits, const std::string& sep) {
    std::string out;
    const size_t n = digits.size();
    for (size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += sep;
        out += digits[i];
    }
    return out;
}

std::string exponentText(int e, int minDigits) {
    std::string digits = Util::intText(e < 0 ? -static_cast<int64_t>(e) : e);
    if (static_cast<int>(digits.size()) < minDigits)
        digits.insert(0, static_cast<size_t>(minDigits) - digits.size(), '0');
    return (e < 0 ? "-" : "+") + digits;
}

} // namespace DecimalText

namespace Global_Methods {

namespace {

constexpr int kSaveDigits = 16;
constexpr int kExponentDigits = 2;

} // namespace

std::string xStr(double x) {
    constexpr const char* kZero = "+0.0E+00";
    if (std::isnan(x)) return kZero;
    // An infinity is saved as the largest finite value, which reads back as itself.
    if (std::isinf(x)) x = std::copysign(DBL_MAX, x);
    if (x == 0) return kZero;
    const DecimalText::Scientific s = DecimalText::scientific(std::fabs(x), kSaveDigits);
    std::string decimals = s.digits.substr(1);
    while (decimals.size() > 1 && decimals.back() == '0')
        decimals.pop_back();
    return std::string(x < 0 ? "-" : "+") + s.digits[0] + "." + decimals + "E" +
           DecimalText::exponentText(s.exponent, kExponentDigits);
}

} // namespace Global_Methods
