#include "panels/tape_list.h"

#include <QBitArray>
#include <QHeaderView>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace Panels {

TapeList::TapeList(TextTableModel* model, int rowHeight, QWidget* parent)
    : CellList(model, rowHeight, parent), rowHeight_(std::max(rowHeight, 1)),
      noRows_(new TextTableModel(this)) {
    // The row header keeps no sections: nothing here asks it where a row is.
    verticalHeader()->setModel(noRows_);
    // The table laid itself out when it was given its model, with its headers still shown, and kept room
    // for them above and beside the rows; its own layout, once, now that they are hidden, gives it back.
    QTableView::updateGeometries();
    // The table lays its rows out again when its row header's count changes; with the header's count
    // fixed, the model's rows ask for it. Rows added at the end are laid out at once, so that the repaint
    // the scrolling to them brings is the only one: a layout left for later would draw them a second time.
    connect(model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int, int last) {
        scheduleDelayedItemsLayout();
        // At once, and in place of any layout still waiting.
        if (last == rowCount() - 1) executeDelayedItemsLayout();
    });
    const auto relayout = [this] { scheduleDelayedItemsLayout(); };
    connect(model, &QAbstractItemModel::rowsRemoved, this, relayout);
    connect(model, &QAbstractItemModel::modelReset, this, relayout);
}

int TapeList::rowCount() const {
    return model()->rowCount(rootIndex());
}

int TapeList::offsetForBar() const {
    const QScrollBar* bar = verticalScrollBar();
    if (bar->maximum() > 0 && bar->value() == bar->maximum())
        return std::max(0, rowCount() * rowHeight_ - viewport()->height());
    return bar->value() * rowHeight_;
}

void TapeList::followBar() {
    if (holds_ > 0) return;
    const int offset = offsetForBar();
    if (offset == offset_) return;
    const int dy = offset_ - offset;
    offset_ = offset;
    viewport()->scroll(0, dy);
}

int TapeList::rowAtY(int y) const {
    const int at = y + offset_;
    if (at < 0 || at >= rowCount() * rowHeight_) return -1;
    return at / rowHeight_;
}

void TapeList::setTopRow(int row) {
    // A new row at the end changes the range, which alone would scroll by part of a row, and then the value:
    // the rows are moved once, by the new row's height.
    changeSteadily([this, row] { CellList::setTopRow(row); });
}

void TapeList::changeSteadily(const std::function<void()>& change) {
    ++holds_;
    // The bar's own repaints wait for the end of the whole change: in its middle the handle may stand
    // where it ends up no longer.
    steadyBar(change);
    --holds_;
    followBar();
}

int TapeList::verticalOffset() const {
    return offset_;
}

void TapeList::updateGeometries() {
    // The hidden column header spans the rows' width, so that the last column stretches to it.
    const QRect vg = viewport()->geometry();
    horizontalHeader()->setGeometry(vg.left(), vg.top(), vg.width(), 0);
    QMetaObject::invokeMethod(horizontalHeader(), "updateGeometries");
    // Scrolled by whole rows: the bar counts the rows above the view's top, and ends where the rows that
    // fit in the view are the last ones.
    const int inView = std::max(1, viewport()->height() / rowHeight_);
    QScrollBar* bar = verticalScrollBar();
    bar->setRange(0, std::max(0, rowCount() - inView));
    bar->setPageStep(inView);
    bar->setSingleStep(1);
    followBar();
    QAbstractItemView::updateGeometries();
}

void TapeList::scrollContentsBy(int dx, int dy) {
    CellList::scrollContentsBy(dx, 0);
    if (dy != 0) followBar();
}

QRect TapeList::visualRect(const QModelIndex& index) const {
    if (!index.isValid() || index.model() != model() || index.parent() != rootIndex()) return {};
    const_cast<TapeList*>(this)->executeDelayedItemsLayout();
    return QRect(columnViewportPosition(index.column()), index.row() * rowHeight_ - offset_,
                 columnWidth(index.column()) - gridSize(), rowHeight_ - gridSize());
}

QModelIndex TapeList::indexAt(const QPoint& p) const {
    const_cast<TapeList*>(this)->executeDelayedItemsLayout();
    const int row = rowAtY(p.y());
    const int column = horizontalHeader()->logicalIndexAt(p.x());
    if (row < 0 || column < 0) return {};
    return model()->index(row, column, rootIndex());
}

void TapeList::scrollTo(const QModelIndex& index, ScrollHint hint) {
    if (!index.isValid() || index.model() != model() || index.parent() != rootIndex()) return;
    const int height = viewport()->height();
    const int top = index.row() * rowHeight_ - offset_;
    if (hint == EnsureVisible) {
        if (top < 0)
            hint = PositionAtTop;
        else if (top + rowHeight_ > height)
            hint = PositionAtBottom;
    }
    // The rows that fit above the row with it at the bottom, or in the upper half with it at the centre.
    const int above = hint == PositionAtBottom   ? height / rowHeight_ - 1
                      : hint == PositionAtCenter ? (height + rowHeight_) / 2 / rowHeight_ - 1
                                                 : 0;
    if (hint != EnsureVisible) verticalScrollBar()->setValue(index.row() - std::max(above, 0));
    update(index);
}

QModelIndex TapeList::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers) {
    const int rows = rowCount();
    if (rows == 0) return {};
    const QModelIndex current = currentIndex();
    const int row = current.isValid() ? current.row() : -1;
    const int column = current.isValid() ? current.column() : 0;
    const int page = verticalScrollBar()->pageStep();
    int to = row;
    switch (cursorAction) {
    case MoveUp:
    case MovePrevious: to = row - 1; break;
    case MoveDown:
    case MoveNext: to = row + 1; break;
    case MovePageUp: to = row - page; break;
    case MovePageDown: to = row + page; break;
    case MoveHome: to = 0; break;
    case MoveEnd: to = rows - 1; break;
    default: break;
    }
    return model()->index(std::clamp(to, 0, rows - 1), column, rootIndex());
}

void TapeList::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) {
    const QRect r = rect.normalized();
    const QModelIndex tl = indexAt(r.topLeft()), br = indexAt(r.bottomRight());
    if (!selectionModel() || !tl.isValid() || !br.isValid()) return;
    if (!(model()->flags(tl) & Qt::ItemIsEnabled) || !(model()->flags(br) & Qt::ItemIsEnabled)) return;
    selectionModel()->select(QItemSelection(tl, br), command);
}

QRegion TapeList::visualRegionForSelection(const QItemSelection& selection) const {
    QRegion region;
    const QRect shown = viewport()->rect();
    for (const QItemSelectionRange& range : selection) {
        if (range.parent() != rootIndex() || !range.isValid()) continue;
        const int top = range.top() * rowHeight_ - offset_;
        const int bottom = (range.bottom() + 1) * rowHeight_ - offset_;
        const int left = columnViewportPosition(range.left());
        const int right = columnViewportPosition(range.right()) + columnWidth(range.right());
        const QRect rect(QPoint(left, top), QPoint(right - 1, bottom - 1));
        if (shown.intersects(rect)) region += rect;
    }
    return region;
}

void TapeList::drawCell(QPainter& painter, QStyleOptionViewItem& cell, const QModelIndex& index) const {
    if (selectionModel() && selectionModel()->isSelected(index)) cell.state |= QStyle::State_Selected;
    if (cell.state & QStyle::State_Enabled) {
        const bool enabled = model()->flags(index) & Qt::ItemIsEnabled;
        if (!enabled) cell.state &= ~QStyle::State_Enabled;
        cell.palette.setCurrentColorGroup(enabled ? QPalette::Normal : QPalette::Disabled);
    }
    if (index == currentIndex() && (hasFocus() || viewport()->hasFocus()))
        cell.state |= QStyle::State_HasFocus;
    style()->drawPrimitive(QStyle::PE_PanelItemViewRow, &cell, &painter, this);
    itemDelegateForIndex(index)->paint(&painter, cell, index);
}

void TapeList::paintEvent(QPaintEvent* e) {
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    QPainter painter(viewport());
    const int rows = rowCount();
    const QHeaderView* columns = horizontalHeader();
    if (rows == 0 || columns->count() == 0 || !itemDelegate()) return;
    // Like the table: the cells the dirty area touches, each once, none below the last row.
    const int rowsEnd = rows * rowHeight_ - offset_ - 1;
    const int columnsEnd = columns->length() - columns->offset() - 1;
    const int firstShown = std::max(rowAtY(0), 0);
    const int lastShown = rowAtY(viewport()->height()) < 0 ? rows - 1 : rowAtY(viewport()->height());
    const int columnCount = columns->count();
    QBitArray drawn((lastShown - firstShown + 1) * columnCount);
    for (QRect dirty : e->region()) {
        dirty.setBottom(std::min(dirty.bottom(), rowsEnd));
        dirty.setRight(std::min(dirty.right(), columnsEnd));
        if (!dirty.isValid()) continue;
        int left = columns->visualIndexAt(dirty.left()), right = columns->visualIndexAt(dirty.right());
        if (left < 0) left = 0;
        if (right < 0) right = columnCount - 1;
        const int top = rowAtY(dirty.top());
        const int bottom = rowAtY(dirty.bottom()) < 0 ? rows - 1 : rowAtY(dirty.bottom());
        if (top < 0 || bottom < top) continue;
        for (int row = top; row <= bottom; ++row) {
            for (int visual = left; visual <= right; ++visual) {
                const int bit = (row - firstShown) * columnCount + visual;
                if (bit < 0 || bit >= drawn.size() || drawn.testBit(bit)) continue;
                drawn.setBit(bit);
                const int column = columns->logicalIndex(visual);
                if (columns->isSectionHidden(column)) continue;
                const QModelIndex index = model()->index(row, column, rootIndex());
                QStyleOptionViewItem cell = option;
                cell.rect = QRect(columnViewportPosition(column), row * rowHeight_ - offset_,
                                  columnWidth(column) - gridSize(), rowHeight_ - gridSize());
                drawCell(painter, cell, index);
            }
        }
    }
}

} // namespace Panels
