#pragma once
// Texts that come from files the user may have edited, made fit to stand on one line of a list.

#include <QString>

namespace Panels {

/// The text with TAB, CR, LF and every other control character turned into a blank: it draws on one line in
/// its cell, and cannot break the tape file's lines or the clipboard text's columns.
QString oneLineText(QString text);

} // namespace Panels
