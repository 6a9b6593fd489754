#pragma once
// Locale-free text helpers shared by the engine: splitting, leading-number reading, safe integer casts.

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace Util {

/// Splits s at every sep, keeping empty pieces ("a||b" gives 3 pieces, "" gives one empty piece).
std::vector<std::string_view> split(std::string_view s, char sep);

/// The leading number of s: optional blanks, optional sign, digits, optional "." and digits, optional
/// exponent. Trailing text is ignored; no number gives 0; "inf", "nan" and hex read as 0. Always ".".
/// A value beyond the double range reads as ±DBL_MAX, one below it as ±0.
double val(std::string_view s);

/// True for '0' to '9'.
inline bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

/// val(s) truncated toward zero (saturating). Key codes and arguments of one or two plain digits, which a
/// running program reads at every step, are read without the general reader.
int64_t codeValue(std::string_view s);

/// x truncated toward zero, saturated to the int64 range; NaN gives 0. Never undefined behaviour.
inline int64_t truncSat(double x) {
    if (std::isnan(x)) return 0;
    constexpr double kLimit = 9223372036854775808.0; // 2^63
    if (x >= kLimit) return std::numeric_limits<int64_t>::max();
    if (x <= -kLimit) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(x);
}

/// −1, 0 or 1.
inline double sgn(double x) {
    return x > 0 ? 1.0 : (x < 0 ? -1.0 : 0.0);
}

/// An integer as plain decimal text ("-12").
std::string intText(int64_t n);

/// n with at least three digits and leading zeros ("007"; −1 gives "-001").
std::string fmt000(int64_t n);

/// setText for a t longer than s.
void growText(std::string& s, std::string_view t);
/// s = t for a short text such as an error title, which a program step writes every time it runs: the
/// characters are copied over those already there, without the general assignment's checks.
inline void setText(std::string& s, std::string_view t) {
    if (t.size() > s.size()) [[unlikely]] {
        // An emptied title (a key's computation empties it first) grows into the room it kept.
        if (s.empty()) {
            s.append(t.data(), t.size());
            return;
        }
        return growText(s, t);
    }
    s.erase(t.size());
    std::char_traits<char>::move(s.data(), t.data(), t.size()); // t may view s
}

} // namespace Util
