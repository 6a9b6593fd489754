/*
 * Turns the settings' code-to-key table into tooltip text in one pass over its pairs, reaching the
 * widgets solely through the caller's callback.
 */
#include "face/key_tooltips.h"

#include "ground/settings.h"

#include <QWidget>

namespace KeyTooltips {

namespace {
constexpr int kKeyCount = 39;
constexpr int kFirstPrintable = 33; // '!'
constexpr int kLastPrintable = 126; // '~'
} // namespace

std::optional<QString> keyName(int charCode) {
    switch (charCode) {
    case 8: return QStringLiteral("\u2190");
    case 9: return QStringLiteral("Tab");
    case 10: return QStringLiteral("LF");
    case 12: return QStringLiteral("FF");
    case 13: return QStringLiteral("\u2B90");
    case 27: return QStringLiteral("ESC");
    case 32: return QStringLiteral("space");
    case 127: return QStringLiteral("DEL");
    default: break;
    }
    // The range stops short of 32 and 127, which have no visible glyph and are named above; 65
    // gives "A", while 11 falls through to nothing.
    if (charCode >= kFirstPrintable && charCode <= kLastPrintable) return QString(QChar(charCode));
    return std::nullopt;
}

void UpdHelpTagKeyEq(const std::function<QWidget*(int keyIndex)>& keyWidget) {
    for (const auto& [code, index] : Settings_Vars::keyAsciiEquiv.pairs()) {
        const auto name = keyName(code);
        // A hand-edited settings file may name a key that does not exist.
        if (!name || index < 0 || index >= kKeyCount) continue;
        // A null widget is passed over, so the callback may answer for just some of the keys.
        if (QWidget* key = keyWidget(index)) key->setToolTip(*name);
    }
}

} // namespace KeyTooltips
