#pragma once
// The step listing: a stored program step code written as the names of its keys.

#include <string>
#include <string_view>

namespace Calculator {

/// The listing of a step code ("42|21|11" gives "[ f ][ LBL ] [ A ]"); the empty text gives the empty text,
/// an unknown code "Error". Total over any text; reads no state.
std::string PrgToKeySeq(std::string_view code);

} // namespace Calculator
