#pragma once
// The names of the calculator's keys as people write them: the listing's names, the labels printed on
// the keys and the plain ASCII spellings a keyboard has, in one table. The listing reader and the
// command-line runner both read it.

#include "ground/key_codes.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace KeyNames {

/// The key codes of the two shift keys.
inline constexpr int kF = Keys::kF;
inline constexpr int kG = Keys::kG;

/// One name: the key it names, and the shift that gives the key this meaning (0 for none).
struct KeyName {
    std::string_view name;
    int shift = 0; ///< 0, kF or kG
    int key = 0;   ///< the key code, 0 to 49
};

/// Every name of the table.
std::span<const KeyName> Table();

/// The entry of a name; ASCII letters match in either case. nullptr when the table has no such name.
const KeyName* Find(std::string_view name);

/// True when two names are the same, ASCII letters in either case.
bool SameName(std::string_view a, std::string_view b);

/// The names of a text, in order: blanks and the listing's brackets separate them; "CLEAR" or "Clear"
/// joins the word after it ("Clear REG"), and "( i )" is one name.
std::vector<std::string> Split(std::string_view text);

} // namespace KeyNames
