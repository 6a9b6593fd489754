/*
 * Filters the mouse events of a list's viewport and turns a drag of the column edge into widths,
 * which it hands to a callback without resizing anything itself. A left press near the edge starts
 * the drag, moves report widths, and the release ends it; these events never reach the list, while
 * others pass through.
 */
#include "panels/column_divider.h"

#include "panels/cell_list.h"

#include <QMouseEvent>

#include <cstdlib>

namespace Panels {

// As a child of the list, the divider is destroyed with it.
ColumnDivider::ColumnDivider(CellList* list, std::function<void(int)> dragged)
    : QObject(list), list_(list), dragged_(std::move(dragged)) {
    // The cursor follows the pointer before any button is pressed.
    list_->viewport()->setMouseTracking(true);
    list_->viewport()->installEventFilter(this);
}

bool ColumnDivider::onDivider(int x) const {
    return std::abs(x - list_->columnWidth(0)) <= kGrip;
}

void ColumnDivider::showResizeCursor(bool show) {
    if (show == cursorShown_) return;
    cursorShown_ = show;
    if (show)
        list_->viewport()->setCursor(Qt::SplitHCursor);
    else
        list_->viewport()->unsetCursor();
}

bool ColumnDivider::eventFilter(QObject* watched, QEvent* e) {
    if (watched != list_->viewport()) return false;
    switch (e->type()) {
    case QEvent::MouseMove: {
        const int x = static_cast<QMouseEvent*>(e)->position().toPoint().x();
        if (dragging_) {
            // Taking off the grab offset keeps the edge from jumping: grabbed at 102 on a column
            // of 100, a move to 150 reports 148.
            dragged_(x - grabOffset_);
            return true;
        }
        showResizeCursor(onDivider(x));
        return false;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto* m = static_cast<QMouseEvent*>(e);
        const int x = m->position().toPoint().x();
        if (m->button() != Qt::LeftButton || !onDivider(x)) return false;
        // No drag starts here, so the release that follows goes on to the list.
        if (e->type() == QEvent::MouseButtonDblClick) {
            dragged_(kFitted);
            return true;
        }
        // A press on the divider moves it and selects no row.
        dragging_ = true;
        grabOffset_ = x - list_->columnWidth(0);
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (!dragging_) return false;
        dragging_ = false;
        showResizeCursor(onDivider(static_cast<QMouseEvent*>(e)->position().toPoint().x()));
        return true;
    case QEvent::Leave:
        // During a drag the resize cursor stays, even outside the list.
        if (!dragging_) showResizeCursor(false);
        return false;
    default: return false;
    }
}

} // namespace Panels
