#include "app/key_input_field.h"

#include "engine/face_services.h"
#include "engine/format.h"
#include "face/key_input.h"
#include "ground/ports.h"
#include "ground/state.h"

#include <QKeyEvent>

namespace {

constexpr int64_t kReleaseClick = 1;
constexpr int64_t kErrorSound = -1;

// One physical key: its scan code where the platform gives one, else its Qt key (distinct bit ranges).
quint64 physicalKey(const QKeyEvent& e) {
    constexpr quint64 kQtKeyTag = quint64(1) << 32;
    return e.nativeScanCode() != 0 ? quint64(e.nativeScanCode()) : kQtKeyTag | quint64(uint(e.key()));
}

} // namespace

KeyInputField::KeyInputField(QWidget* parent, KeyCall down, KeyCall up)
    : QWidget(parent), down_(std::move(down)), up_(std::move(up)) {
    setObjectName("efKeyInput");
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled, false);
}

std::string KeyInputField::spokenX() {
    const Calculator::RegStruct& x = Calculator::Stk[Calculator::kX];
    if (x.isMatrix()) return std::string("Matrix ") + x.letter();
    // Saying X is no operation: it leaves the overflow flag as it is.
    const Global_Methods::ViewFormatting speaking;
    return Global_Methods::Display(x.re);
}

void KeyInputField::efKeyInput_KeyDown(const QKeyEvent& e) {
    const auto code = KeyInput::charCode(e);
    if (!code) return;
    const quint64 key = physicalKey(e);
    if (*code == KeyInput::kSpace) {
        // Spoken whether or not spoken feedback is on: the space bar exists to ask for it.
        Ports::host().speak(spokenX());
        held_[key] = {Space, -1};
        return;
    }
    const auto index = KeyInput::keyIndexFor(KeyInput::normalise(*code));
    if (!index) {
        held_[key] = {Miss, -1};
        Global_Methods::PlaySound(kErrorSound);
        return;
    }
    held_[key] = {Pressed, *index};
    if (down_) down_(*index);
}

void KeyInputField::efKeyInput_KeyUp(const QKeyEvent& e) {
    const auto it = held_.find(physicalKey(e));
    // A release whose press never reached the field (a menu shortcut took it, or the key was down before
    // the field had the focus) belongs to no calculator key.
    if (it == held_.end()) return;
    const Outcome outcome = *it;
    held_.erase(it);
    Global_Methods::PlaySound(kReleaseClick);
    if (outcome.kind == Space) return;
    if (outcome.kind == Miss) {
        Global_Methods::PlaySound(kErrorSound);
        return;
    }
    if (up_) up_(outcome.index);
}

bool KeyInputField::event(QEvent* e) {
    // Tab is a calculator key here, not a move of the focus.
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
            keyPressEvent(k);
            return true;
        }
    }
    return QWidget::event(e);
}

void KeyInputField::keyPressEvent(QKeyEvent* e) {
    // A calculator key never repeats: a held key is one press, so the platform's repeats of it are dropped
    // (a repeat would key digit after digit, or store element after element while a held display is up).
    // The platform sends each repeat as a release and a press at the same moment; when it fails to mark
    // them as a repeat (it guesses from what it has already read), that moment still tells them apart
    // from a real press, which no hand makes in the millisecond of its release.
    const bool repeat = e->isAutoRepeat() || (lastRelease_.time != 0 && lastRelease_.time == e->timestamp() &&
                                              lastRelease_.key == physicalKey(*e));
    if (!repeat) efKeyInput_KeyDown(*e);
    e->accept();
}

void KeyInputField::keyReleaseEvent(QKeyEvent* e) {
    // The releases paired with the repeats are dropped too; the one release comes when the key is let go.
    if (!e->isAutoRepeat()) {
        lastRelease_ = {physicalKey(*e), e->timestamp()};
        efKeyInput_KeyUp(*e);
    }
    e->accept();
}
