/*
 * Each paint reads the stored colour, so a colour change only schedules a repaint.
 */
#include "panels/filled_rect.h"

#include <QPainter>

namespace Panels {

FilledRect::FilledRect(QColor fill, QWidget* parent) : QWidget(parent), fill_(fill) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void FilledRect::setFill(QColor fill) {
    fill_ = fill;
    update();
}

void FilledRect::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), fill_);
    p.setPen(Qt::black);
    // The outline reaches one pixel past the size given, so a width of 290 needs 289.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace Panels
