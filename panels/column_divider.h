#pragma once
// The divider between a list's two columns, dragged with the mouse: over it the pointer shows the column
// resize cursor, a drag reports each new width of the first column, and a double click asks for the width
// the list would choose by itself.

#include <QObject>

#include <functional>

namespace Panels {

class CellList;

class ColumnDivider : public QObject {
  public:
    /// Watches the list's rows; dragged is called with each width the drag gives the first column, or with
    /// kFitted on a double click.
    ColumnDivider(CellList* list, std::function<void(int width)> dragged);

    /// The width a double click on the divider asks for: whatever the list's owner fits by itself.
    static constexpr int kFitted = -1;
    /// How far from the divider, on either side, a press takes it.
    static constexpr int kGrip = 3;

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    bool onDivider(int x) const;
    void showResizeCursor(bool show);

    CellList* list_;
    std::function<void(int)> dragged_;
    bool dragging_ = false;
    int grabOffset_ = 0; // where in the divider the press took it
    bool cursorShown_ = false;
};

} // namespace Panels
