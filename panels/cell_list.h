#pragma once
// The multi-column lists of the two panels: a table of texts, a view that reports cell clicks to its panel
// instead of selecting by itself, and a delegate that asks the panel how each cell looks.

#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <QStyledItemDelegate>
#include <QTableView>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace Panels {

/// One list row: the texts of its two columns.
struct TextRow {
    QString c0;
    QString c1;
    bool operator==(const TextRow&) const = default;
};

/// A two-column table of texts. Cell writes that change nothing emit nothing; the writes of one refresh are
/// announced together by commit(), so the view repaints only the rows that changed.
class TextTableModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    static constexpr int kColumns = 2;

    /// An empty table.
    explicit TextTableModel(QObject* parent = nullptr);

    /// The number of rows.
    int rowCount(const QModelIndex& parent = {}) const override;
    /// Always two.
    int columnCount(const QModelIndex& parent = {}) const override;
    /// A cell's text, its column's alignment and, on the bold row, a bold font.
    QVariant data(const QModelIndex& index, int role) const override;

    /// The text of a cell (an empty text outside the table).
    const QString& text(int row, int column) const;
    /// All rows, top first.
    const std::vector<TextRow>& rows() const { return rows_; }
    /// Writes a cell; the change is announced at the next commit().
    void setText(int row, int column, const QString& text);
    /// Announces the cells written since the last commit in one change signal.
    void commit();
    /// Appends one row at the end.
    void appendRow(TextRow row);
    /// Replaces every row at once.
    void setRows(std::vector<TextRow> rows);
    /// Removes the first n rows.
    void removeFirstRows(int n);
    /// Removes every row.
    void clear() { setRows({}); }
    /// The alignment of a column's texts.
    void setAlignment(int column, Qt::Alignment alignment);
    /// Draws one row's texts in bold (none when row is negative).
    void setBoldRow(int row);
    /// Marks one row (none when row is negative); the rows that gain or lose the mark are announced at once,
    /// each on its own, so the view repaints those two rows and no others.
    void setMarkedRow(int row);
    /// The marked row, or −1.
    int markedRow() const { return markedRow_; }

  private:
    std::vector<TextRow> rows_;
    std::array<Qt::Alignment, kColumns> align_{Qt::AlignLeft | Qt::AlignVCenter,
                                               Qt::AlignLeft | Qt::AlignVCenter};
    int boldRow_ = -1;
    int markedRow_ = -1;
    int dirtyFirst_ = -1;
    int dirtyLast_ = -1;
};

/// How one cell is drawn.
struct CellLook {
    QColor background;
    QColor text;
    std::optional<QFont> font; // the list's font when empty
    bool dottedRightEdge = false;
    bool elide = false; // a text wider than its cell ends in "…" instead of being cut off
};

/// Paints every cell from the look its panel gives for the row and column.
class CellDelegate : public QStyledItemDelegate {
    Q_OBJECT
  public:
    using LookFn = std::function<CellLook(int row, int column, bool selected)>;
    /// A delegate asking look for every cell.
    CellDelegate(LookFn look, QObject* parent);
    /// Fills the cell and draws its text in the look's colours, in the column's alignment.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    /// Where a cell's text is drawn: the cell less a small margin on either side.
    static QRect textArea(const QRect& cell);
    /// The text as the cell in option.rect draws it: whole, or, with an eliding look, cut at its end
    /// with "…" when it is wider than the cell.
    QString shownText(const QStyleOptionViewItem& option, const QModelIndex& index) const;
    /// The cell's whole text when it is drawn elided, else the empty text.
    QString cutTextTip(const QStyleOptionViewItem& option, const QModelIndex& index) const;
    /// Hovering a cell shows toolTipFor() its cell, and no tip when that is empty.
    bool helpEvent(QHelpEvent* e, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

  protected:
    /// The tip of a hovered cell: an elided cell's whole text.
    virtual QString toolTipFor(const QStyleOptionViewItem& option, const QModelIndex& index) const;

  private:
    QFont cellFont(const CellLook& look, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    /// text as a cell of that look and font draws it in cell.
    static QString elided(const CellLook& look, const QFont& font, const QString& text, const QRect& cell);

    LookFn look_;
};

/// A list with fixed row height and no headers. With a click handler set, a press on a cell goes to the
/// handler (row, column, the button pressed) and the list selects nothing by itself; a press on no row is
/// ignored.
class CellList : public QTableView {
    Q_OBJECT
  public:
    /// A list of the model's rows, rowHeight pixels each.
    CellList(TextTableModel* model, int rowHeight, QWidget* parent);

    /// The list's rows.
    TextTableModel* textModel() const { return model_; }
    /// Sends cell presses to fn instead of the list's own selection.
    void setCellClick(std::function<void(int row, int column, Qt::MouseButton button)> fn) {
        click_ = std::move(fn);
    }
    /// Swallows the mouse wheel, so the list never scrolls by it.
    void setWheelLocked(bool locked) { wheelLocked_ = locked; }
    /// The first column's width; the second takes the rest.
    void setFirstColumnWidth(int width);
    /// The first column takes this share of the list's inner width, whenever that width changes.
    void setFirstColumnShare(double share);
    /// The last column keeps this width and the first takes the rest of the inner width, whenever that
    /// width changes.
    void setLastColumnWidth(int width);
    /// The width a column needs to draw text whole in font.
    static int columnWidthFor(const QFont& font, const QString& text);
    /// The cell's whole text when it is drawn elided (its tooltip), else the empty text.
    QString cellToolTip(int row, int column);
    /// The text as the cell draws it.
    QString shownText(int row, int column);
    /// The top visible row.
    int topRow() const;
    /// Makes row the top visible row, or scrolls as far as the rows allow.
    void setTopRow(int row);
    /// Scrolls as little as needed to show row whole; a row already in view scrolls nothing.
    void keepRowInView(int row);

    /// The layout after a change of the rows. When rows were only added at the end since the last one,
    /// nothing shown moves: the scroll range grows and only the new rows, where they are in view, are
    /// drawn (a tape's new row costs the same however long the tape), instead of the whole list.
    void doItemsLayout() override;

  protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    bool viewportEvent(QEvent* e) override;

    /// Runs a change of the scroll range or position, and repaints the scroll bar only if it looks
    /// different after it.
    void steadyBar(const std::function<void()>& change);

  private:
    bool routeClick(QMouseEvent* e);
    // The first row added at the end since the last layout (−1: none), and whether anything else changed.
    int appendedFrom_ = -1;
    bool relayoutWhole_ = false;

    TextTableModel* model_;
    std::function<void(int, int, Qt::MouseButton)> click_;
    QStyleOptionViewItem cellOption(int row, int column);
    void fitFirstColumn();

    bool wheelLocked_ = false;
    double firstShare_ = 0.0;
    int lastWidth_ = 0;
};

/// A tooltip that shows text as it is, on one line: plain text stays plain (a tooltip label wraps rich
/// text), and only a text that the label would take for markup is escaped.
QString textTip(const QString& text);

/// A colour of the calculator's own colour type.
template <typename Rgb> QColor toQColor(const Rgb& c) {
    return QColor(c.r, c.g, c.b);
}

} // namespace Panels
