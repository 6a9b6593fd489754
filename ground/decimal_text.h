#pragma once
// Locale-free decimal text of doubles: exact rounding to digits, and the full-precision saved text that
// files and matrix text use. Ties round half away from zero on the exact decimal value of the double.
// What the user sees is rounded from the shortest decimal instead (shortest, roundSignificant,
// roundFixed), so that a keyed 2.675 shows as 2.68 and not as its binary value 2.67499999….

#include <cstddef>
#include <string>

namespace DecimalText {

/// A finite m ≥ 0 rounded to sig significant digits: the digits (exactly sig of them) and the decimal
/// exponent of the first one. 0 gives sig zeros and exponent 0.
struct Scientific {
    std::string digits;
    int exponent = 0;
};
Scientific scientific(double m, int sig);

/// A finite m ≥ 0 rounded to `decimals` places: the integer digits (at least one) and exactly `decimals`
/// decimals, joined by '.' (the '.' is always there).
std::string fixed(double m, int decimals);

/// Digits grouped in threes from the right with sep between the groups ("1234567" gives "1,234,567").
std::string group3(const std::string& digits, const std::string& sep);

/// The shortest decimal that reads back as the finite m ≥ 0: its digits (no leading or trailing zero, "0"
/// for 0) and the decimal exponent of the first one. This is the number as keyed, not its binary
/// expansion: 2.675 gives "2675" and 0, although the double lies a hair below 2.675.
Scientific shortest(double m);

/// A decimal rounded half away from zero to sig significant digits (exactly sig digits; a carry raises the
/// exponent).
Scientific roundSignificant(const Scientific& d, int sig);

/// A decimal rounded half away from zero to `decimals` places, as fixed() writes it.
std::string roundFixed(const Scientific& d, int decimals);

/// The exponent text: "+" or "-" and at least minDigits digits.
std::string exponentText(int e, int minDigits);

} // namespace DecimalText

namespace Global_Methods {

/// The saved text of x: sign, one digit, ".", one to fifteen decimals, "E", exponent sign, two or more
/// digits (16 significant digits, never grouped, always "."). ±infinity is written as ±DBL_MAX rounded,
/// which reads back as ±DBL_MAX; NaN and −0 are written as "+0.0E+00".
std::string xStr(double x);

/// The longest saved text: sign, 16 digits, ".", "E", exponent sign and three digits.
inline constexpr size_t kXStrMax = 24;
/// Writes xStr(x) into out, which holds kXStrMax characters, and returns its length.
size_t xStrTo(char* out, double x);
/// Appends xStr(x) to out.
void appendXStr(std::string& out, double x);

} // namespace Global_Methods
