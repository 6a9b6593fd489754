#pragma once
// The executor's tables: which handler serves which stored step. Adding an operation is one line in
// step_tables.cpp.

#include <string_view>
#include <unordered_map>

namespace Calculator::StepTables {

using Handler = void (*)();
using Table = std::unordered_map<std::string_view, Handler>;
/// The digit-entry handler, called with the digit's text ("0".."9").
using DigitHandler = void (*)(std::string_view);

/// The key used in sto2()/rcl2() for the handler that serves every other argument.
inline constexpr std::string_view kAnyArgument = "*";

/// The handler of the one-field digit steps (nullptr while number entry is not linked in).
DigitHandler digit();
/// One-field steps other than the digits, by key code ("10", "36", ...).
const Table& oneField();
/// Two-field steps "42|k", by k.
const Table& f2();
/// Two-field steps "43|k", by k.
const Table& g2();
/// Two-field steps "44|a", by a; kAnyArgument serves the plain register forms.
const Table& sto2();
/// Two-field steps "45|a", by a; kAnyArgument serves the plain register forms.
const Table& rcl2();
/// Three-field steps "42|k|arg", by k.
const Table& f3();
/// Three-field steps "43|k|arg", by k.
const Table& g3();
/// Three-field steps "44|k|arg", by k.
const Table& sto3();
/// Three-field steps "45|k|arg", by k.
const Table& rcl3();
/// Three-field USER-mode steps "U|k|arg", by k.
const Table& user3();

} // namespace Calculator::StepTables
