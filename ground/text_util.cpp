/*
 * Cuts text into pieces, reads numbers from it and writes integers back as text, with no state
 * kept between calls. val finds the extent of the leading number itself, has from_chars convert
 * it, and consults decimalMagnitude just when the result is out of range. codeValue goes through
 * val and truncSat unless a short digit path applies, fmt000 pads what intText gives, and growText
 * is the lengthening branch of the header's setText.
 */
#include "ground/text_util.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <limits>

namespace Util {

// The pieces are views into s, not copies, so the characters behind s must outlive the result.
std::vector<std::string_view> split(std::string_view s, char sep) {
    std::vector<std::string_view> out;
    size_t start = 0;
    for (;;) {
        size_t pos = s.find(sep, start);
        if (pos == std::string_view::npos) {
            out.push_back(s.substr(start));
            return out;
        }
        out.push_back(s.substr(start, pos - start));
        start = pos + 1;
    }
}

namespace {

// The power of ten of the leading non-zero digit of a number text (digits, optional "." and digits,
// optional exponent), saturated far beyond the double range; 0 for a text without a non-zero digit.
int64_t decimalMagnitude(std::string_view num) {
    constexpr int64_t kFar = 1'000'000; // well past any double exponent
    int64_t leading = -1, index = 0;
    size_t i = 0;
    for (; i < num.size() && (isDigit(num[i]) || num[i] == '.'); ++i) {
        if (num[i] == '.') continue;
        // index counts digits and skips the point, so leading is a position among the digits
        // alone.
        if (leading < 0 && num[i] != '0') leading = index;
        ++index;
    }
    if (leading < 0) return 0;
    const size_t point = num.substr(0, i).find('.');
    const int64_t intDigits = point == std::string_view::npos ? index : static_cast<int64_t>(point);
    int64_t exponent = 0;
    if (i < num.size() && (num[i] == 'E' || num[i] == 'e')) {
        ++i;
        const bool negative = i < num.size() && num[i] == '-';
        if (i < num.size() && (num[i] == '+' || num[i] == '-')) ++i;
        // Capping at every step keeps an exponent of any length from overflowing int64_t.
        for (; i < num.size() && isDigit(num[i]); ++i)
            exponent = std::min(kFar, exponent * 10 + (num[i] - '0'));
        if (negative) exponent = -exponent;
    }
    // For "0.0025", intDigits is 1 and leading is 3, giving 1 - 3 - 1 = -3, as in 2.5E-3.
    return intDigits - leading - 1 + exponent;
}
} // namespace

double val(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    const size_t start = i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    const size_t numStart = i;
    size_t digits = 0;
    while (i < s.size() && isDigit(s[i]))
        ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(s[i]))
            ++i, ++digits;
    }
    if (digits == 0) return 0.0;
    size_t end = i;
    // The exponent counts only if a digit follows it: "2E+" leaves end before the E and reads as
    // 2.
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e')) {
        size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        if (j < s.size() && isDigit(s[j])) {
            while (j < s.size() && isDigit(s[j]))
                ++j;
            end = j;
        }
    }
    (void)start;
    double value = 0.0;
    // from_chars rejects a leading "+", so the range starts after the sign, which is applied on
    // return.
    const char* first = s.data() + numStart;
    const char* last = s.data() + end;
    auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::general);
    if (ec == std::errc::result_out_of_range) {
        // from_chars leaves value untouched on a range error: tell overflow from underflow by magnitude.
        value =
            decimalMagnitude(std::string_view(first, static_cast<size_t>(last - first))) > 0 ? DBL_MAX : 0.0;
    } else if (ec != std::errc{}) {
        value = 0.0;
    }
    (void)ptr;
    return negative ? -value : value;
}

int64_t codeValue(std::string_view s) {
    if (s.size() == 1 && isDigit(s[0])) return s[0] - '0';
    if (s.size() == 2 && isDigit(s[0]) && isDigit(s[1])) return (s[0] - '0') * 10 + (s[1] - '0');
    return truncSat(val(s));
}

// t must be at least as long as s, or the unsigned t.size() - have wraps around. For "abc" and
// "hello", "hel" is overwritten and "lo" appended.
void growText(std::string& s, std::string_view t) {
    const size_t have = s.size();
    std::char_traits<char>::copy(s.data(), t.data(), have);
    s.append(t.data() + have, t.size() - have);
}

std::string intText(int64_t n) {
    // The longest int64_t text has 20 characters, so the conversion cannot run out of room.
    char buf[24];
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, n);
    (void)ec;
    return std::string(buf, ptr);
}

std::string fmt000(int64_t n) {
    // The digits of the magnitude without negating n: −INT64_MIN does not exist.
    std::string digits = intText(n);
    // The minus comes off before padding, so the zeros land between sign and digits.
    if (n < 0) digits.erase(0, 1);
    if (digits.size() < 3) digits = std::string(3 - digits.size(), '0') + digits;
    return n < 0 ? "-" + digits : digits;
}

} // namespace Util
