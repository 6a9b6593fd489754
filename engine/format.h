#pragma once
// Number text: the display text of a number in the current display format, and the full-precision saved
// text. Every digit comes from exact, locale-free decimal conversion; ties round half away from zero on
// the exact decimal value of the double.

#include <string>

namespace Global_Methods {

/// The display text of x in the current format: sign, digits, decSep, decimals, exponent in SCI/ENG.
/// Sets flag 9 on overflow (also for infinities and NaN) and repairs an unknown fixMode to "FIX".
std::string Display(double x);

/// m (at least 0) in FIX with nDecs decimals, cut to the display width; falls back to FormatSCI.
std::string FormatFIX(double m);
/// m (at least 0) in SCI: one digit, decSep, nDecs decimals, "E", exponent sign, two or more digits.
std::string FormatSCI(double m);
/// m (at least 0) in ENG: one to three integer digits, the exponent a multiple of 3.
std::string FormatENG(double m);
/// m (at least 0) with as many decimals as needed, at most nDecs and nDigits digits in all; falls back to
/// FormatSCI.
std::string FormatALL(double m);

/// The saved text of x: sign, one digit, ".", one to fifteen decimals, "E", exponent sign, two or more
/// digits (16 significant digits, never grouped, always "."). ±infinity is written as ±DBL_MAX rounded,
/// which reads back as ±DBL_MAX; NaN and −0 are written as "+0.0E+00".
std::string xStr(double x);

} // namespace Global_Methods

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

/// The exponent text: "+" or "-" and at least minDigits digits.
std::string exponentText(int e, int minDigits);

} // namespace DecimalText
