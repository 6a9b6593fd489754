#pragma once
// The one translation of the computer keyboard into the calculator's character codes, shared by the main
// window's key field and the keyboard-equivalent editor, so that a key assigned in the editor is the key the
// main window finds.

#include <optional>

class QKeyEvent;

namespace KeyInput {

/// The space bar's code: it speaks X and is never looked up or assigned.
inline constexpr int kSpace = 32;

/// The character code of a key event: the code of its text's first character, or for keys without text a
/// control code of their own (Escape 27, Delete 127, Left/Right/Up/Down 28..31, Home 1, End 4, Page Up 11,
/// Page Down 12, Insert 5, keypad Enter 3). A letter is read as though Caps Lock were off: capital with
/// Shift, small without. Nothing for modifier-only keys, for chords with Ctrl, Alt or Meta held (those belong
/// to menu shortcuts) and for keys with neither text nor a code of their own.
std::optional<int> charCode(const QKeyEvent& event);

/// The code that is looked up: "," ":" ";" become "."; every code below 8, and 10, 11, 12 and "=" become
/// Return (13); every other code is itself.
int normalise(int code);

/// The calculator key (0..38) of a normalised code in the keyboard-equivalent table, or nothing (no entry,
/// or an entry outside 0..38).
std::optional<int> keyIndexFor(int normalisedCode);

} // namespace KeyInput
