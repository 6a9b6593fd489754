#include "ground/decimal_text.h"

#include "ground/text_util.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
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
constexpr std::string_view kZero = "+0.0E+00";
// One more digit than is saved: a value of exactly this many digits, the last a 5, is a tie.
constexpr uint64_t kTieLow = 10'000'000'000'000'000;   // 10^16
constexpr uint64_t kTieHigh = 100'000'000'000'000'000; // 10^17
// 5^k < 10^17 only up to this k.
constexpr int kMaxTieBits = 24;

/// A finite m > 0 whose exact value has just 17 significant digits, the last a 5: m = digits · 10^-k.
struct Tie {
    uint64_t digits = 0; // 0: no tie
    int k = 0;
};

/// Whether the 16-digit rounding of a finite m > 0 is a tie, which to_chars breaks to even and the saved
/// text away from zero. Such an m is m'·2^-k with m' odd and k ≥ 1, and its exact decimal m'·5^k·10^-k has
/// 17 digits only while 5^k < 10^17: the test is a product of integers.
Tie tieOf(double m) {
    constexpr int kFractionBits = DBL_MANT_DIG - 1;
    constexpr int kExponentBias = DBL_MAX_EXP - 1 + kFractionBits; // m = mantissa · 2^(biased − this)
    const auto bits = std::bit_cast<uint64_t>(m);
    const auto biased = static_cast<int>(bits >> kFractionBits);
    // A subnormal has a thousand binary places and more: no tie.
    if (biased == 0) return {};
    uint64_t mantissa = (bits & ((uint64_t{1} << kFractionBits) - 1)) | (uint64_t{1} << kFractionBits);
    int k = kExponentBias - biased;
    const int shift = std::min(std::countr_zero(mantissa), std::max(k, 0));
    mantissa >>= shift;
    k -= shift;
    if (k < 1 || k > kMaxTieBits) return {};
    uint64_t five = 1;
    for (int i = 0; i < k; ++i)
        five *= 5;
    if (mantissa > (kTieHigh - 1) / five) return {};
    const uint64_t n = mantissa * five;
    if (n < kTieLow) return {};
    return {n, k};
}

/// Writes the saved text of digits[0, n) (n ≤ 16, the first not 0) whose first digit has the decimal
/// exponent e: "d.ddd" without the trailing zeros of the decimals (one is kept), "E", the exponent's sign
/// and at least two digits. Returns the end.
char* putSaved(char* p, const char* digits, size_t n, int e) {
    while (n > 1 && digits[n - 1] == '0')
        --n;
    *p++ = digits[0];
    *p++ = '.';
    if (n == 1)
        *p++ = '0';
    else
        p = std::copy(digits + 1, digits + n, p);
    *p++ = 'E';
    *p++ = e < 0 ? '-' : '+';
    const int a = e < 0 ? -e : e;
    if (a < 10) *p++ = '0';
    return std::to_chars(p, p + 3, a).ptr;
}

/// The digits of to_chars' scientific text ("d.ddde+XX", "de-XX") into digits, and the exponent; returns
/// their number.
size_t splitDigits(const char* text, const char* end, char* digits, int& e) {
    const auto* mark = static_cast<const char*>(std::memchr(text, 'e', static_cast<size_t>(end - text)));
    digits[0] = text[0];
    size_t n = 1;
    if (mark - text > 1) {
        n = static_cast<size_t>(mark - text) - 1;
        std::memcpy(digits + 1, text + 2, n - 1);
    }
    // The exponent: a sign and two or three digits.
    const bool negative = mark[1] == '-';
    int a = 0;
    for (const char* c = mark + 2; c < end; ++c)
        a = a * 10 + (*c - '0');
    e = negative ? -a : a;
    return n;
}

/// Whether a unit in the last place of m, a normal or subnormal double > 0, is below 0.9 units of the
/// sixteenth digit of a decimal whose first digit has the exponent e: the double's rounding interval is
/// then narrower than half the spacing of sixteen-digit decimals, and the shortest decimal in it, padded,
/// is the nearest of them.
bool narrowerThanSixteenDigits(double m, int e) {
    constexpr double kLog10Of2 = 0.30102999566398120;
    constexpr double kMargin = 0.05; // log10(1 / 0.9) is 0.046
    const auto biased = static_cast<int>(std::bit_cast<uint64_t>(m) >> (DBL_MANT_DIG - 1));
    const int ulpExponent = (biased == 0 ? 1 : biased) - (DBL_MAX_EXP - 1) - (DBL_MANT_DIG - 1);
    return ulpExponent * kLog10Of2 + kMargin < e - (kSaveDigits - 1);
}

/// Whether digits[0, n) is a power of ten: a double just below it (1e23 is 9.99…e22) has the exponent below
/// the decimal's, and sixteen digits of its own.
bool isPowerOfTen(const char* digits, size_t n) {
    return n == 1 && digits[0] == '1';
}

/// Adds one unit at digits[n − 1]; a carry out of the first digit gives "100…" and raises e.
void roundUp(char* digits, size_t n, int& e) {
    for (size_t i = n; i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return;
        }
        digits[i] = '0';
    }
    digits[0] = '1';
    ++e;
}

} // namespace

size_t xStrTo(char* out, double x) {
    if (std::isnan(x)) x = 0;
    // An infinity is saved as the largest finite value, which reads back as itself.
    if (std::isinf(x)) x = std::copysign(DBL_MAX, x);
    if (x == 0) return static_cast<size_t>(std::copy(kZero.begin(), kZero.end(), out) - out);
    char* p = out;
    *p++ = x < 0 ? '-' : '+';
    const double m = std::fabs(x);
    // Room for to_chars' longest scientific text, "d." + 16 digits + "e-308".
    constexpr size_t kTextRoom = 32;
    char text[kTextRoom];
    char digits[kSaveDigits + 1];
    int e = 0;
    if (const Tie tie = tieOf(m); tie.digits != 0) {
        // Away from zero.
        std::to_chars(digits, digits + kSaveDigits + 1, tie.digits);
        e = kSaveDigits - tie.k;
        roundUp(digits, kSaveDigits, e);
        return static_cast<size_t>(putSaved(p, digits, kSaveDigits, e) - out);
    }
    // The shortest decimal that reads back as m serves where it is the sixteen-digit rounding: with
    // sixteen digits, or fewer in an interval narrower than their spacing (it is then the nearest), or
    // with seventeen whose last is no 5 (rounding them again cannot go the other way). Elsewhere the
    // exact rounding decides, which costs several times more.
    const char* end = std::to_chars(text, text + kTextRoom, m, std::chars_format::scientific).ptr;
    size_t n = splitDigits(text, end, digits, e);
    if (n == kSaveDigits + 1 && digits[kSaveDigits] != '5') {
        if (digits[kSaveDigits] > '5') roundUp(digits, kSaveDigits, e);
        n = kSaveDigits;
    } else if (n > kSaveDigits ||
               (n < kSaveDigits && (isPowerOfTen(digits, n) || !narrowerThanSixteenDigits(m, e)))) {
        end = std::to_chars(text, text + kTextRoom, m, std::chars_format::scientific, kSaveDigits - 1).ptr;
        n = splitDigits(text, end, digits, e);
    }
    return static_cast<size_t>(putSaved(p, digits, n, e) - out);
}

std::string xStr(double x) {
    char buf[kXStrMax];
    return std::string(buf, xStrTo(buf, x));
}

void appendXStr(std::string& out, double x) {
    char buf[kXStrMax];
    out.append(buf, xStrTo(buf, x));
}

} // namespace Global_Methods
