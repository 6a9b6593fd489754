#include "panels/elided_field.h"

#include "panels/cell_list.h"

#include <QEvent>
#include <QStyle>
#include <QStyleOptionFrame>

namespace Panels {

namespace {
// The blank the line edit keeps on either side of its text, and the text cursor's width, which it keeps
// free even in a read-only field.
constexpr int kLineEditMargin = 2;
constexpr int kCursorWidth = 1;
} // namespace

ElidedField::ElidedField(QWidget* parent) : QLineEdit(parent) {}

void ElidedField::setWholeText(const QString& text) {
    whole_ = text;
    showWholeOrElided();
}

int ElidedField::textWidth() const {
    QStyleOptionFrame opt;
    initStyleOption(&opt);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &opt, this);
    const QMargins m = textMargins();
    return contents.width() - m.left() - m.right() - 2 * kLineEditMargin - kCursorWidth;
}

void ElidedField::showWholeOrElided() {
    const QString shown = fontMetrics().elidedText(whole_, Qt::ElideRight, textWidth());
    if (text() != shown) setText(shown);
    const QString tip = shown == whole_ ? QString() : textTip(whole_);
    if (toolTip() != tip) setToolTip(tip);
}

void ElidedField::resizeEvent(QResizeEvent* e) {
    QLineEdit::resizeEvent(e);
    showWholeOrElided();
}

void ElidedField::changeEvent(QEvent* e) {
    QLineEdit::changeEvent(e);
    if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange) showWholeOrElided();
}

} // namespace Panels
