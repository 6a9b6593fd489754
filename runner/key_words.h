#pragma once
// The words of --keys as key presses: a key's name, or a number, which types its keys as they would be
// pressed ("-1.5E-3": 1 . 5 CHS EEX 3 CHS). A dotted register or label (".0") is a number too.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace KeyWords {

/// One press: the key's index on the keyboard, and the shift that gives the name its meaning (0 for none).
struct Press {
    int shift = 0;
    int index = -1;
    std::string name; ///< the word it came from
};

/// The key names a number word types, or nothing when the word is no number: an optional sign, digits with
/// at most one ".", and an optional exponent of "E" or "e", an optional sign and digits.
std::optional<std::vector<std::string>> NumberKeys(std::string_view word);

/// The presses of a --keys text, or the reason a word names no key.
std::optional<std::string> Presses(std::string_view keys, std::vector<Press>& out);

/// The keyboard index of a key code, or -1.
int KeyIndexOf(int code);

} // namespace KeyWords
