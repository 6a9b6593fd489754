#include "settings/key_field.h"

#include "face/key_input.h"
#include "settings/key_equiv_container.h"

#include <QKeyEvent>

namespace {

// Low enough for the band under a key row, with a text still read at a glance ("SPACE" fits the width).
constexpr int kWidth = 45, kHeight = 15;
constexpr int kFontPixels = 12;

} // namespace

KeyField::KeyField(int index, KeyEquivContainer* editor, QWidget* parent)
    : QLineEdit(parent), index_(index), editor_(editor) {
    resize(kWidth, kHeight);
    setFrame(false);
    setAlignment(Qt::AlignCenter);
    QFont f = font();
    f.setPixelSize(kFontPixels);
    f.setBold(true);
    setFont(f);
    setStyleSheet("QLineEdit { background: rgb(255, 255, 169); color: rgb(1, 1, 1); border: none; }");
    setAttribute(Qt::WA_MacShowFocusRect, false);
    setFocusPolicy(Qt::StrongFocus);
    // Read-only to Qt's own editing: no paste, cut, drop, undo or input method reaches the text; the keys
    // typed here are handled below and the editor writes the text.
    setReadOnly(true);
    setAcceptDrops(false);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setText("Del");
}

bool KeyField::event(QEvent* e) {
    // Tab would move the focus before keyPressEvent sees it; here it is a computer key like any other.
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
            keyPressEvent(k);
            return true;
        }
    }
    // A key this field takes is not a shortcut of the window while the field has the focus.
    if (e->type() == QEvent::ShortcutOverride) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (!k->text().isEmpty() && KeyInput::charCode(*k)) {
            e->accept();
            return true;
        }
    }
    return QLineEdit::event(e);
}

void KeyField::keyPressEvent(QKeyEvent* e) {
    // Every key stops here: none is typed into the text or goes on to the window (Return would press
    // Close, Escape would close it). Modifier presses and keys that carry no text assign nothing.
    e->accept();
    if (e->text().isEmpty()) return;
    if (const auto code = KeyInput::charCode(*e)) editor_->efT_KeyDown(this, *code);
}

void KeyField::inputMethodEvent(QInputMethodEvent* e) {
    e->ignore();
}

void KeyField::mousePressEvent(QMouseEvent* e) {
    editor_->efT_MouseDown(this);
    QLineEdit::mousePressEvent(e);
    // The press places the text cursor; the whole text stays selected, as the selection shows the field is
    // the one being edited.
    selectAll();
}

void KeyField::enterEvent(QEnterEvent* e) {
    setCursor(Qt::PointingHandCursor);
    QLineEdit::enterEvent(e);
}

void KeyField::leaveEvent(QEvent* e) {
    setCursor(Qt::ArrowCursor);
    QLineEdit::leaveEvent(e);
}
