#include "panels/one_line_text.h"

#include <algorithm>

namespace Panels {

namespace {
bool isControl(QChar c) {
    return isControlChar(c.unicode());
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
