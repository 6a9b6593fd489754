#pragma once
// The display strings of run mode and program mode, the display text of a value and its saved form.

#include "engine/state.h"

#include <string>

namespace Calculator {

/// Builds dspLine from X: the display text of X laid out in nDigits + 1 cells (a matrix descriptor shows
/// its letter and counts).
void DisplayX();
/// Builds dspLine from the current program line: a blank, the line as three digits, and the step's key
/// codes right-aligned in seven cells. A line outside program memory is first set to 0.
void DisplayPrg();

} // namespace Calculator

namespace Global_Methods {

/// The display text of a value: "A 2, 3" for a descriptor (counts of the stored matrix), the display text
/// of re for a number, followed in complex mode by the sign of im, "i•" and the digits of im.
std::string DspReg(const Calculator::RegStruct& v);

/// The saved value form: tag, "|", xStr(re), "|", xStr(im).
std::string toUTF8(const Calculator::RegStruct& v);

} // namespace Global_Methods
