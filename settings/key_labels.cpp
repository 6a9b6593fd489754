/*
 * Builds a fresh label table on each call: codes needing a name or arrow are listed, the rest
 * generated.
 */
#include "settings/key_labels.h"

namespace KeyLabels {

std::map<int, QString> build() {
    const QString returnMark(QChar(0x2B90));
    const QString backArrow(QChar(0x2190));
    constexpr int kFirstPrintable = 33, kLastPrintable = 126, kDelete = 127;
    std::map<int, QString> labels{
        {1, returnMark},  {2, returnMark}, {3, returnMark},  {8, backArrow},
        {9, "TAB"},       {10, "LF"},      {11, returnMark}, {12, "FF"},
        {13, returnMark}, {27, "ESC"},     {32, "SPACE"},    {kDelete, backArrow},
    };
    // Codes 32 and 127 stay outside the loop, keeping their listed labels; 65 gets "A".
    for (int code = kFirstPrintable; code <= kLastPrintable; ++code)
        labels.emplace(code, QString(QChar(code)));
    return labels;
}

} // namespace KeyLabels
