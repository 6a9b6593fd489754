/*
 * Holds a two-column table of texts, paints it from looks a callback supplies, and shows it in a
 * view with fixed row height. Cell writes gather in a dirty range until commit() turns them into
 * one signal, while changes of structure signal at once. The view listens to the structural
 * signals to decide whether its next layout may redraw just the appended rows. Painting and tips
 * share one way of choosing font, text area and elision, so a tip appears exactly when an eliding
 * cell shortened its text.
 */
#include "panels/cell_list.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextDocument>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace Panels {

namespace {
// text() returns a reference, so its answer for a place outside the table must outlive the call.
const QString kNoText;
constexpr int kTextMargin = 3; // blank space between a cell's edge and its text
} // namespace

TextTableModel::TextTableModel(QObject* parent) : QAbstractTableModel(parent) {}

int TextTableModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells have no children; a count here would make the table look
    // like a tree to Qt.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int TextTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumns;
}

QVariant TextTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    switch (role) {
    case Qt::DisplayRole: return text(index.row(), index.column());
    case Qt::TextAlignmentRole: return QVariant::fromValue(align_[static_cast<size_t>(index.column())]);
    case Qt::FontRole:
        // CellDelegate takes only the boldness from this font, so its default family and size do
        // not reach the screen.
        if (index.row() == boldRow_) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return {};
    default: return {};
    }
}

// The reference points into rows_, so it holds only until rows are added, removed or replaced.
const QString& TextTableModel::text(int row, int column) const {
    if (row < 0 || row >= static_cast<int>(rows_.size())) return kNoText;
    if (column == 0) return rows_[static_cast<size_t>(row)].c0;
    if (column == 1) return rows_[static_cast<size_t>(row)].c1;
    return kNoText;
}

void TextTableModel::setText(int row, int column, const QString& text) {
    // With the column checked here, the choice below may take anything but 0 as the second column.
    if (row < 0 || row >= static_cast<int>(rows_.size()) || column < 0 || column >= kColumns) return;
    auto& r = rows_[static_cast<size_t>(row)];
    QString& cell = column == 0 ? r.c0 : r.c1;
    if (cell == text) return;
    cell = text;
    // The dirty range is one span: writes to rows 7 and 3 give 3 to 7, and commit() announces the
    // rows between as well. An empty range is −1, which the maximum absorbs by itself but the
    // minimum must test for.
    dirtyFirst_ = dirtyFirst_ < 0 ? row : std::min(dirtyFirst_, row);
    dirtyLast_ = std::max(dirtyLast_, row);
}

void TextTableModel::commit() {
    if (dirtyFirst_ < 0) return;
    const int first = dirtyFirst_, last = dirtyLast_;
    // Emptied before the signal goes out, so cells written by a slot that answers it start a new
    // range instead of being forgotten.
    dirtyFirst_ = dirtyLast_ = -1;
    emit dataChanged(index(first, 0), index(last, kColumns - 1), {Qt::DisplayRole});
}

void TextTableModel::appendRow(TextRow row) {
    const int n = static_cast<int>(rows_.size());
    beginInsertRows({}, n, n);
    rows_.push_back(std::move(row));
    endInsertRows();
}

void TextTableModel::setRows(std::vector<TextRow> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    // A reset makes views read every cell again, so writes still waiting for commit() need no
    // signal of their own.
    dirtyFirst_ = dirtyLast_ = -1;
    // rowCount() already counts the new rows. The mark stays at its row number, whatever text is
    // now there, and is dropped only when that row no longer exists.
    if (markedRow_ >= rowCount()) markedRow_ = -1;
    endResetModel();
}

void TextTableModel::removeFirstRows(int n) {
    // Asking for more rows than there are removes them all. Zero, a negative n or an empty table
    // must stop here, since the removal signal needs a range with at least one row.
    n = std::min(n, rowCount());
    if (n <= 0) return;
    beginRemoveRows({}, 0, n - 1);
    rows_.erase(rows_.begin(), rows_.begin() + n);
    dirtyFirst_ = dirtyLast_ = -1;
    // Mark and bold follow their rows upwards: removing 2 rows moves a mark from 5 to 3, while a
    // mark on row 1 goes with its row and becomes −1.
    markedRow_ = markedRow_ >= n ? markedRow_ - n : -1;
    if (boldRow_ >= 0) boldRow_ = boldRow_ >= n ? boldRow_ - n : -1;
    endRemoveRows();
}

void TextTableModel::setAlignment(int column, Qt::Alignment alignment) {
    align_[static_cast<size_t>(column)] = alignment | Qt::AlignVCenter;
    if (!rows_.empty())
        emit dataChanged(index(0, column), index(rowCount() - 1, column), {Qt::TextAlignmentRole});
}

void TextTableModel::setBoldRow(int row) {
    boldRow_ = row;
    // The former bold row is not looked up; announcing the whole table covers both it and the new
    // one.
    if (!rows_.empty()) emit dataChanged(index(0, 0), index(rowCount() - 1, kColumns - 1), {Qt::FontRole});
}

void TextTableModel::setMarkedRow(int row) {
    // A row outside the table counts as no row, so it clears the mark.
    if (row < 0 || row >= rowCount()) row = -1;
    if (row == markedRow_) return;
    const int former = markedRow_;
    markedRow_ = row;
    // data() answers neither of these roles; the signal serves to get the rows painted again, when
    // the look callback can colour them anew. A −1 on either side is passed over.
    for (int r : {former, row})
        if (r >= 0)
            emit dataChanged(index(r, 0), index(r, kColumns - 1), {Qt::BackgroundRole, Qt::ForegroundRole});
}

// look is called for every painted cell and every tip, so it must not be empty, and whatever it
// captures must live as long as the delegate.
CellDelegate::CellDelegate(LookFn look, QObject* parent)
    : QStyledItemDelegate(parent), look_(std::move(look)) {}

// The base class paints nothing here, so selection shows only as far as the look expresses it. The
// painter is shared between cells: save() and restore() keep this cell's clip, pen and font from
// reaching the next.
void CellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const CellLook look = look_(index.row(), index.column(), selected);
    painter->save();
    painter->fillRect(option.rect, look.background);
    // Settled before the text, because eliding has to measure with the very font that draws.
    const QFont font = cellFont(look, option, index);
    painter->setFont(font);
    painter->setPen(look.text);
    const auto align = index.data(Qt::TextAlignmentRole).value<Qt::Alignment>();
    const QRect textRect = textArea(option.rect);
    const QString text = elided(look, font, index.data(Qt::DisplayRole).toString(), option.rect);
    painter->setClipRect(option.rect);
    painter->drawText(textRect, static_cast<int>(align), text);
    if (look.dottedRightEdge) {
        painter->setPen(QPen(Qt::black, 1, Qt::DotLine));
        // The right edge of a QRect is its last pixel column, so in a cell from 0 to 49 the line
        // falls on 49, inside the clip set above.
        painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
    }
    painter->restore();
}

QRect CellDelegate::textArea(const QRect& cell) {
    return cell.adjusted(kTextMargin, 0, -kTextMargin, 0);
}

QFont CellDelegate::cellFont(const CellLook& look, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    QFont font = look.font.value_or(option.font);
    // The model's weight wins over the look's, but data() gives a font for the bold row alone; on
    // other rows the look's own weight stands.
    if (const QVariant f = index.data(Qt::FontRole); f.isValid()) font.setBold(f.value<QFont>().bold());
    return font;
}

QString CellDelegate::elided(const CellLook& look, const QFont& font, const QString& text,
                             const QRect& cell) {
    if (!look.elide) return text;
    // A text that fits comes back unchanged, which cutTextTip() relies on when it compares.
    return QFontMetrics(font).elidedText(text, Qt::ElideRight, textArea(cell).width());
}

QString CellDelegate::shownText(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const CellLook look = look_(index.row(), index.column(), option.state.testFlag(QStyle::State_Selected));
    return elided(look, cellFont(look, option, index), index.data(Qt::DisplayRole).toString(), option.rect);
}

QString CellDelegate::cutTextTip(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const QString text = index.data(Qt::DisplayRole).toString();
    // Without an eliding look the two are always equal, so such a cell has no tip even if its text
    // runs past the edge.
    return shownText(option, index) == text ? QString() : text;
}

bool CellDelegate::helpEvent(QHelpEvent* e, QAbstractItemView* view, const QStyleOptionViewItem& option,
                             const QModelIndex& index) {
    if (e->type() != QEvent::ToolTip || !index.isValid())
        return QStyledItemDelegate::helpEvent(e, view, option, index);
    const QString tip = toolTipFor(option, index);
    if (tip.isEmpty()) {
        QToolTip::hideText();
        e->ignore();
    } else {
        // Given the cell's rectangle, Qt hides the tip once the pointer leaves that cell.
        QToolTip::showText(e->globalPos(), tip, view->viewport(), view->visualRect(index));
    }
    return true;
}

QString CellDelegate::toolTipFor(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const QString tip = cutTextTip(option, index);
    return tip.isEmpty() ? tip : textTip(tip);
}

QString textTip(const QString& text) {
    // A line from an edited file may look like markup; escaped, it shows as the text it is.
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpacePre) : text;
}

namespace {

// What a scroll bar shows: its handle and whether its arrows can scroll.
struct BarLook {
    QRect handle;
    bool scrolls = false, atStart = false, atEnd = false;
    bool operator==(const BarLook&) const = default;
};

// The option is filled by hand because the scroll bar's own method for it is protected. The handle
// is compared in pixels, so a range growing from 1000 to 1001 usually counts as no change.
BarLook lookOf(const QScrollBar* bar) {
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.subControls = QStyle::SC_All;
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    option.upsideDown = bar->invertedAppearance();
    return {bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar),
            bar->minimum() < bar->maximum(), bar->value() == bar->minimum(), bar->value() == bar->maximum()};
}

} // namespace

// The list keeps the model's address without owning it, so the model must outlive its use here.
CellList::CellList(TextTableModel* model, int rowHeight, QWidget* parent)
    : QTableView(parent), model_(model) {
    setModel(model);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // Lowered first, so that a small rowHeight is not raised to the style's own minimum.
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(rowHeight);
    horizontalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setStretchLastSection(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Makes the scroll value a row number, which setTopRow() depends on.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(false);
    setDropIndicatorShown(false);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);
    setContextMenuPolicy(Qt::NoContextMenu);
    // Typing must keep driving the calculator: a click on a list never takes the keyboard focus.
    setFocusPolicy(Qt::NoFocus);
    connect(model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int last) {
        // The signal comes after the rows are in, so an append ends at the new last row. Of
        // several appends before one layout the first is kept: rows 10 and then 11 leave 10.
        if (last == model_->rowCount() - 1) {
            if (appendedFrom_ < 0) appendedFrom_ = first;
        } else {
            relayoutWhole_ = true;
        }
    });
    const auto whole = [this] { relayoutWhole_ = true; };
    connect(model, &QAbstractItemModel::rowsRemoved, this, whole);
    connect(model, &QAbstractItemModel::rowsMoved, this, whole);
    connect(model, &QAbstractItemModel::columnsInserted, this, whole);
    connect(model, &QAbstractItemModel::columnsRemoved, this, whole);
    connect(model, &QAbstractItemModel::modelReset, this, whole);
    connect(model, &QAbstractItemModel::layoutChanged, this, whole);
}

void CellList::doItemsLayout() {
    const int from = appendedFrom_;
    const bool onlyAppended = from >= 0 && !relayoutWhole_;
    // Both notes are cleared before any work, so a change arriving during the layout counts for
    // the next one.
    appendedFrom_ = -1;
    relayoutWhole_ = false;
    if (!onlyAppended) {
        QTableView::doItemsLayout();
        return;
    }
    steadyBar([this] { updateGeometries(); });
    // Below the former last row only the new rows changed.
    const int y = visualRect(model_->index(from, 0)).top();
    // A cell's rectangle lacks its grid line, so the bottom is reckoned from the full row height.
    // With rows of 20, new rows at 200 and 220 end at 240; a viewport 230 high gets a strip of 30.
    const int end =
        visualRect(model_->index(model_->rowCount() - 1, 0)).top() + verticalHeader()->defaultSectionSize();
    if (y >= 0 && y < viewport()->height())
        viewport()->update(QRect(0, y, viewport()->width(), std::min(end, viewport()->height()) - y));
    else if (y < 0)
        viewport()->update();
}

void CellList::setFirstColumnWidth(int width) {
    // In a narrow viewport fitFirstColumn() can arrive at zero or less.
    horizontalHeader()->resizeSection(0, std::max(width, 1));
}

void CellList::setFirstColumnShare(double share) {
    firstShare_ = share;
    // Share and last width exclude each other, so setting one clears the other.
    // setFirstColumnWidth() clears neither: a rule still in force sets the width again at the next
    // resize.
    lastWidth_ = 0;
    fitFirstColumn();
}

void CellList::setLastColumnWidth(int width) {
    lastWidth_ = width;
    firstShare_ = 0.0;
    fitFirstColumn();
}

int CellList::columnWidthFor(const QFont& font, const QString& text) {
    // The cell a column paints is one grid line narrower than the column, and its text keeps a margin.
    // Eliding measures the text to a fraction of a pixel: the width is rounded up.
    constexpr int kGridLine = 1;
    constexpr int kProbe = 100;
    const QRect cell(0, 0, kProbe, 1);
    const int advance = static_cast<int>(std::ceil(QFontMetricsF(font).horizontalAdvance(text)));
    // The probe width cancels out and leaves the two margins: a text of 41.3 pixels gives 42 + 100
    // − 94 + 1 = 49.
    return advance + kProbe - CellDelegate::textArea(cell).width() + kGridLine;
}

// With neither rule set, the column keeps the width it has.
void CellList::fitFirstColumn() {
    if (firstShare_ > 0)
        setFirstColumnWidth(static_cast<int>(viewport()->width() * firstShare_));
    else if (lastWidth_ > 0)
        setFirstColumnWidth(viewport()->width() - lastWidth_);
}

// The inner width is known only once the list has laid out its viewport, which for a hidden list comes late.
bool CellList::viewportEvent(QEvent* e) {
    if (e->type() == QEvent::Resize) fitFirstColumn();
    return QTableView::viewportEvent(e);
}

// No selection state is filled in, so the look is asked as for an unselected cell.
QStyleOptionViewItem CellList::cellOption(int row, int column) {
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    // The cell as the table paints it (without its grid line).
    option.rect = visualRect(model_->index(row, column));
    return option;
}

QString CellList::cellToolTip(int row, int column) {
    auto* delegate = qobject_cast<CellDelegate*>(itemDelegate());
    if (!delegate) return {};
    // This is the plain text, without the escaping textTip() adds for display.
    return delegate->cutTextTip(cellOption(row, column), model_->index(row, column));
}

QString CellList::shownText(int row, int column) {
    auto* delegate = qobject_cast<CellDelegate*>(itemDelegate());
    if (!delegate) return model_->text(row, column);
    return delegate->shownText(cellOption(row, column), model_->index(row, column));
}

int CellList::topRow() const {
    // An empty list has no cell at the corner and gives row −1, reported as 0.
    const int row = indexAt(QPoint(0, 0)).row();
    return row < 0 ? 0 : row;
}

void CellList::setTopRow(int row) {
    // The scroll range follows the rows only at the next layout; bring it up to date first. Scrolling is by
    // whole rows, so the scroll value is the top row.
    steadyBar([this, row] {
        updateGeometries();
        // The bar limits the value to its range: with 10 rows and room for 4, asking for row 8
        // gives row 6 at the top.
        verticalScrollBar()->setValue(row);
    });
}

void CellList::steadyBar(const std::function<void()>& change) {
    // Qt repaints the bar at every change of its range or value, and the list and panel beneath it with
    // it; a row added to a long list changes both, but the handle, already as short as it gets, stays at
    // the end where it was drawn.
    QScrollBar* bar = verticalScrollBar();
    const BarLook before = lookOf(bar);
    // If updates are already off, whoever turned them off turns them on again. The attribute is
    // set directly because setUpdatesEnabled(true) would itself cause a repaint.
    const bool quiet = !bar->testAttribute(Qt::WA_UpdatesDisabled);
    if (quiet) bar->setAttribute(Qt::WA_UpdatesDisabled, true);
    change();
    if (quiet) bar->setAttribute(Qt::WA_UpdatesDisabled, false);
    // Asked for only after updates are back on, since update() does nothing while they are off.
    if (lookOf(bar) != before) bar->update();
}

void CellList::keepRowInView(int row) {
    if (row < 0 || row >= model_->rowCount()) return;
    // Rows added since the last layout are not yet in the scroll range, and scrollTo() could not
    // reach them.
    updateGeometries();
    scrollTo(model_->index(row, 0), QAbstractItemView::EnsureVisible);
}

bool CellList::routeClick(QMouseEvent* e) {
    if (!click_) return false;
    e->accept();
    const QModelIndex idx = indexAt(e->position().toPoint());
    if (idx.isValid()) click_(idx.row(), idx.column(), e->button());
    // Also true for a press on no row, which keeps the base class from changing the selection.
    return true;
}

void CellList::mousePressEvent(QMouseEvent* e) {
    if (!routeClick(e)) QTableView::mousePressEvent(e);
}

// The second press of a double click arrives here, not as a press: it is one more click.
void CellList::mouseDoubleClickEvent(QMouseEvent* e) {
    if (!routeClick(e)) QTableView::mouseDoubleClickEvent(e);
}

void CellList::wheelEvent(QWheelEvent* e) {
    if (wheelLocked_) {
        // Accepted, so the wheel does not pass on to the parent and scroll something there.
        e->accept();
        return;
    }
    QTableView::wheelEvent(e);
}

} // namespace Panels
