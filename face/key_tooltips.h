#pragma once
// The tooltips of the face's 39 keys: each names the computer key that presses it, from the
// keyboard-equivalent table.

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace KeyTooltips {

/// The name a tooltip shows for a character code: "←" (8), "Tab", "LF", "FF", "⮐" (13), "ESC", "space",
/// the character itself for 33..126, "DEL" (127); nothing for every other code.
std::optional<QString> keyName(int charCode);

/// Walks the keyboard-equivalent table in its order and sets the tooltip of the key each named code presses
/// to the code's name; `keyWidget` gives the key control of a key index 0..38. Codes without a name and
/// entries whose key index names no key are skipped; no tooltip is cleared; when two codes press one key
/// the one met later stands.
void UpdHelpTagKeyEq(const std::function<QWidget*(int keyIndex)>& keyWidget);

} // namespace KeyTooltips
