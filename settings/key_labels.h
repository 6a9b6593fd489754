#pragma once
// The key-label table of the keyboard-equivalent editor: every character code the editor can show or
// accept, with the short text its fields and the face keys' tooltips show for it.

#include <QString>

#include <map>

namespace KeyLabels {

/// The table, in ascending order of code: Return-like codes 1, 2, 3, 11 and 13 show "⮐", 8 and 127 "←",
/// 9 "TAB", 10 "LF", 12 "FF", 27 "ESC", 32 "SPACE", and 33 to 126 the character itself.
std::map<int, QString> build();

} // namespace KeyLabels
