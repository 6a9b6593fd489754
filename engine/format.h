#pragma once
// Number text: the display text of a number in the current display format. Every format rounds the
// shortest decimal that reads back as the number (ground/decimal_text.h, locale-free) half away from zero
// at its last shown digit, so the digits shown are those of the number as keyed.

#include "ground/decimal_text.h"

#include <string>

namespace Global_Methods {

/// The display text of x in the current format: sign, digits, decSep, decimals, exponent in SCI/ENG.
/// Sets flag 9 on overflow (also for infinities and NaN), unless a ViewFormatting lives, and repairs an
/// unknown fixMode to "FIX".
std::string Display(double x);

/// While one lives, Display leaves flag 9 as it is: a view (the memory viewer, speech) shows values
/// without changing the calculator. Only the operations and the display of X set the flag.
class ViewFormatting {
  public:
    ViewFormatting();
    ~ViewFormatting();
    ViewFormatting(const ViewFormatting&) = delete;
    ViewFormatting& operator=(const ViewFormatting&) = delete;
};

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
