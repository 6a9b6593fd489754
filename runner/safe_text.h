#pragma once
// Text from a file or an argument made safe to print in a message: control characters, NUL and bytes that
// are no UTF-8 written as escapes, and long text cut.

#include <cstddef>
#include <string>
#include <string_view>

namespace SafeText {

/// How many characters of a quoted line or name a message keeps.
inline constexpr size_t kQuotedChars = 80;

/// text with every control character (C0, DEL, C1), every NUL and every byte that is no part of valid
/// UTF-8 written as "\t", "\n", "\r", "\xNN" or "\u009B", a backslash as "\\"; cut after maxChars
/// characters of the text, "..." marking the cut.
std::string Escape(std::string_view text, size_t maxChars);

} // namespace SafeText
