#include "face/key_input.h"

#include "ground/key_codes.h"
#include "ground/settings.h"

#include <QKeyEvent>

namespace KeyInput {

namespace {

constexpr int kLastKeyIndex = Keys::kKeyCount - 1;

std::optional<int> codeWithoutText(int key) {
    switch (key) {
    case Qt::Key_Escape: return 27;
    case Qt::Key_Delete: return 127;
    case Qt::Key_Left: return 28;
    case Qt::Key_Right: return 29;
    case Qt::Key_Up: return 30;
    case Qt::Key_Down: return 31;
    case Qt::Key_Home: return 1;
    case Qt::Key_End: return 4;
    case Qt::Key_PageUp: return 11;
    case Qt::Key_PageDown: return 12;
    case Qt::Key_Insert: return 5;
    case Qt::Key_Enter: return 3;
    case Qt::Key_Return: return 13;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Backtab: return 9;
    case Qt::Key_Backspace: return 8;
    default: return std::nullopt;
    }
}

bool isModifierKey(int key) {
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock: return true;
    default: return false;
    }
}

} // namespace

std::optional<int> charCode(const QKeyEvent& event) {
    if (isModifierKey(event.key())) return std::nullopt;
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return std::nullopt;
    // Keys whose text is a control character or none at all get their code from the key itself, so that
    // Return and keypad Enter, Tab and Backspace read alike on every platform.
    if (auto code = codeWithoutText(event.key())) return code;
    const QString text = event.text();
    if (text.isEmpty()) return std::nullopt;
    const QChar c = text.at(0);
    // Caps Lock is no calculator switch ("s" is STO, "S" is SIN): the platform's text has it applied, so a
    // letter takes its case from Shift alone, as though Caps Lock were off.
    if (c.isLetter() && c.toLower() != c.toUpper())
        return int(((event.modifiers() & Qt::ShiftModifier) ? c.toUpper() : c.toLower()).unicode());
    return int(c.unicode());
}

int normalise(int code) {
    if (code == ',' || code == ':' || code == ';') return '.';
    if (code < 8 || code == 10 || code == 11 || code == 12 || code == '=') return 13;
    return code;
}

std::optional<int> keyIndexFor(int normalisedCode) {
    const auto index = Settings_Vars::keyAsciiEquiv.find(normalisedCode);
    if (!index || *index < 0 || *index > kLastKeyIndex) return std::nullopt;
    return index;
}

} // namespace KeyInput
