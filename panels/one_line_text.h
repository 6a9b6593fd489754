#pragma once
// Texts that come from files the user may have edited, made fit to stand on one line of a list.

#include <QString>

namespace Panels {

/// A control character (Unicode's Cc, which is exactly these two ranges), told apart without a look-up in
/// the character tables: a long tape's reading asks this of every character of every row.
constexpr bool isControlChar(char16_t u) {
    return u < 0x20 || (u >= 0x7F && u <= 0x9F);
}

/// The text with TAB, CR, LF and every other control character turned into a blank: it draws on one line in
/// its cell, and cannot break the tape file's lines or the clipboard text's columns.
QString oneLineText(QString text);

} // namespace Panels
