#pragma once
// Number entry: the keys that build a number in X and the display of a number while it is keyed.

#include <string_view>

namespace Calculator {

/// A digit key, digit "0" to "9" (step "0".."9"): starts a new entry or appends to the live one; a digit
/// beyond the mantissa limit is refused with the error sound.
void Key0_9(std::string_view digit);
/// The decimal point (step "48"): starts an entry "+0." or appends "." once; refused after "E" or a second
/// ".".
void Key48();
/// EEX (step "26"): starts an entry "+1.E+00" or appends "E+00" once.
void Key26();
/// CHS (step "16"): negates a matrix, changes the sign of the entry or its exponent, or negates X.
void Key16();
/// The back-arrow key: clears the overflow flag, deletes a program line in program mode, or removes the
/// last character of the entry (CLx when nothing is left to delete).
void DelDigit();
/// Builds the display string from the entry text.
void DisplayEdit();

} // namespace Calculator
