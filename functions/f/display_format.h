#pragma once
// FIX, SCI and ENG: the display format and its decimals, from a digit or from I.

namespace Calculator {

/// FIX (step "42|7|" + digit or "25" for I).
void Key4207();
/// SCI (step "42|8|" + digit or "25").
void Key4208();
/// ENG (step "42|9|" + digit or "25").
void Key4209();

} // namespace Calculator
