#pragma once
// The tape's rows: a cell list whose rows, all of one height and none hidden, stand where their number puts
// them. The table's own row header keeps a section for every row and adds all their heights up again after
// each new row, which on a long tape was most of what a printed row cost; here a row's place is its number
// times the row height, whatever the tape's length.

#include "panels/cell_list.h"

namespace Panels {

class TapeList : public CellList {
    Q_OBJECT
  public:
    /// A list of the model's rows, rowHeight pixels each, scrolled by whole rows.
    TapeList(TextTableModel* model, int rowHeight, QWidget* parent);

    QRect visualRect(const QModelIndex& index) const override;
    QModelIndex indexAt(const QPoint& p) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    /// CellList::setTopRow, with what the viewport shows moved once, to where the new range and row put it.
    void setTopRow(int row);
    /// Runs a change that may add rows and scroll: the rows move once, at its end, to where the scroll bar
    /// then puts them, and the bar is repainted only if it looks different after it.
    void changeSteadily(const std::function<void()>& change);

  protected:
    void paintEvent(QPaintEvent* e) override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    int verticalOffset() const override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection& selection) const override;
    bool isIndexHidden(const QModelIndex&) const override { return false; }

  private:
    int rowCount() const;
    /// Where the rows start above the viewport's top for the scroll bar's value: a whole number of rows,
    /// or, at the bar's end, as far as puts the last row at the bottom.
    int offsetForBar() const;
    /// Moves what the viewport shows to the bar's offset.
    void followBar();
    /// The row at a height in the viewport, or -1 outside the rows.
    int rowAtY(int y) const;
    /// Draws one cell as the table draws it: the row's panel, then the delegate.
    void drawCell(QPainter& painter, QStyleOptionViewItem& cell, const QModelIndex& index) const;
    int gridSize() const { return showGrid() ? 1 : 0; }

    int rowHeight_;
    int offset_ = 0; // the offset the viewport's pixels show
    int holds_ = 0;  // while a change moves the range and the value
    TextTableModel* noRows_;
};

} // namespace Panels
