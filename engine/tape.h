#pragma once
// The tape rows operations print while tape printing is on.

#include <string_view>

namespace Calculator {

/// A tape row (keystroke text, display text) when tape printing is on.
void PrintRow(std::string_view keys, std::string_view display);
/// A tape row with the display text of X when tape printing is on.
void PrintX(std::string_view keys);

} // namespace Calculator
