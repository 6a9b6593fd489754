/*
 * Makes text from outside fit to show in a message: Escape walks it character by character, copies
 * valid printable UTF-8 and spells out control characters and bad bytes.
 */
#include "runner/safe_text.h"

namespace SafeText {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

// The high half comes first: 0x1B gives "\x1B".
std::string hexByte(unsigned char b) {
    return std::string("\\x") + kHex[b >> 4] + kHex[b & 0xF];
}

// The length of the valid UTF-8 sequence at s[i], or 0 when none starts there.
size_t utf8Length(std::string_view s, size_t i) {
    // char may be signed, so without the cast bytes from 0x80 up could compare as negative.
    const auto at = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b = at(i);
    size_t n = 0;
    // The narrowed ranges refuse overlong forms (after E0 and F0) and values above U+10FFFF (after
    // F4).
    unsigned char lowest = 0x80, highest = 0xBF; // the range of the second byte
    if (b < 0x80) return 1;
    if (b >= 0xC2 && b <= 0xDF)
        n = 2;
    else if (b == 0xE0)
        n = 3, lowest = 0xA0;
    else if (b == 0xED)
        n = 3, highest = 0x9F; // no surrogates
    else if (b >= 0xE1 && b <= 0xEF)
        n = 3;
    else if (b == 0xF0)
        n = 4, lowest = 0x90;
    else if (b >= 0xF1 && b <= 0xF3)
        n = 4;
    else if (b == 0xF4)
        n = 4, highest = 0x8F;
    else
        return 0;
    // A sequence cut off by the end of the text is refused before its later bytes are read.
    if (i + n > s.size()) return 0;
    if (at(i + 1) < lowest || at(i + 1) > highest) return 0;
    for (size_t k = 2; k < n; ++k)
        if (at(i + k) < 0x80 || at(i + k) > 0xBF) return 0;
    return n;
}

} // namespace

std::string Escape(std::string_view text, size_t maxChars) {
    std::string out;
    size_t chars = 0;
    for (size_t i = 0; i < text.size();) {
        // Tested before a character is taken, so text of exactly maxChars gets no dots: with 3,
        // "abc" stays and "abcd" becomes "abc...". Source characters are counted, not the longer
        // escapes.
        if (chars == maxChars) {
            out += "...";
            break;
        }
        ++chars;
        const unsigned char b = static_cast<unsigned char>(text[i]);
        const size_t n = utf8Length(text, i);
        // Only one byte is skipped, so a valid character right after a bad byte is still found.
        if (n == 0) {
            out += hexByte(b);
            ++i;
        } else if (n == 1) {
            if (b == '\t')
                out += "\\t";
            else if (b == '\n')
                out += "\\n";
            else if (b == '\r')
                out += "\\r";
            else if (b == '\\')
                out += "\\\\";
            else if (b < 0x20 || b == 0x7F)
                out += hexByte(b);
            else
                out += static_cast<char>(b);
            ++i;
        } else if (n == 2 && b == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) {
            // The C1 controls, U+0080 to U+009F: a terminal takes some of them as escape sequences.
            out += std::string("\\u00") + kHex[static_cast<unsigned char>(text[i + 1]) >> 4] +
                   kHex[static_cast<unsigned char>(text[i + 1]) & 0xF];
            i += 2;
        } else {
            out.append(text.substr(i, n));
            i += n;
        }
    }
    return out;
}

} // namespace SafeText
