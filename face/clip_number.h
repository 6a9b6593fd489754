#pragma once
// The one reader and writer of numbers on the clipboard, shared by the display's pop-up menu, the Edit menu
// and the memory viewer, so that every Copy and Paste of the application agrees.

#include <QString>

#include <optional>

namespace ClipNumber {

/// The shortest text that reads back to exactly v, always with "." and no grouping, whatever the locale
/// ("0.1", "-2", "1e+300"). A non-finite v gives the text of the largest finite value of its sign.
QString copyText(double v);

/// The one finite number that text holds, or nothing. The trimmed text is read as a plain C-locale number
/// first, then in the user's locale, then with the calculator's decimal separator in place of ".", then
/// grouped in threes by the calculator's thousands separator ("1,234.5", or "1.234,5" with ","). Empty
/// text, "inf", "nan", garbage and trailing junk give nothing.
std::optional<double> parse(const QString& text);

} // namespace ClipNumber
