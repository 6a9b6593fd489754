#include "panels/one_line_text.h"

#include <algorithm>

namespace Panels {

namespace {
// The control characters (Unicode's Cc, which is exactly these two ranges), told apart without a look-up
// in the character tables: a long tape's reading asks for every character of every row.
bool isControl(QChar c) {
    const char16_t u = c.unicode();
    return u < 0x20 || (u >= 0x7F && u <= 0x9F);
}
} // namespace

QString oneLineText(QString text) {
    // Only a text with a control character in it is written to (a write copies a shared text).
    const qsizetype first = std::find_if(text.cbegin(), text.cend(), isControl) - text.cbegin();
    for (qsizetype i = first; i < text.size(); ++i)
        if (isControl(text.at(i))) text[i] = u' ';
    return text;
}

} // namespace Panels
