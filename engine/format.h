#pragma once
// Number text: the display text of a number in the current display format. Every digit comes from the
// exact, locale-free decimal conversion of ground/decimal_text.h, which also writes the saved text.

#include "ground/decimal_text.h"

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

} // namespace Global_Methods
