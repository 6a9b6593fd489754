#pragma once
// The paper tape beside the face: the rows the operations print while tape printing is on, kept between runs
// in the tape file, with the Print, Trace, Copy and Clear buttons below them.

#include "panels/tape_file.h"
#include "panels/tape_list.h"

#include <QLabel>
#include <QWidget>

#include <array>
#include <memory>
#include <string_view>
#include <vector>

namespace Panels {

class FilledRect;
class KeyTextWidths;

} // namespace Panels

class buToolMaster;

namespace Panels {

class TapeContainer : public QWidget {
    Q_OBJECT
  public:
    /// Design size of the panel; the main window gives it its real height.
    static constexpr int kDesignWidth = 250;
    static constexpr int kDesignHeight = 500;

    /// The tape with its controls at their design places, hidden, not yet opened.
    explicit TapeContainer(QWidget* parent = nullptr);
    ~TapeContainer() override;

    /// The one tape panel of the application, created on first use.
    static TapeContainer* getInstance();

    /// How the opening reads the tape file: at once, or, for a file long enough to hold up the first paint,
    /// on a thread of its own while the window comes up.
    enum class Reading { Now, Meanwhile };
    /// The opening, once when the main window embeds the panel: loads the tape file, shown at its newest
    /// row, and sets tape printing and the Trace button from trace mode. A tape file that cannot be read is
    /// copied aside and reported. Read Meanwhile, the rows come once the event loop hands them over
    /// (rowsLoaded): a row printed before that lands after them, and whatever needs the whole tape (the
    /// close, Copy, Clear, setRows) takes them over at once.
    void Event_Open(Reading reading = Reading::Now);
    /// Whether the opening's rows are still being read.
    bool loading() const { return loading_ != nullptr; }
    /// The closing at quit: writes the tape file, once the opening has read it, and switches tape printing
    /// off. A failed write leaves the former file whole and returns false, for the caller to report
    /// (kTapeSaveError with saveError()); so does a damaged file that the opening could not copy aside, which
    /// stays as it is.
    bool Event_Close();
    /// Why the last Event_Close failed.
    const QString& saveError() const { return saveError_; }

    /// Repaints the rows in the current display colour (after a brightness change).
    void Event_Paint();
    /// Appends a row, and brings it into view unless the user has scrolled up to read older rows (where the
    /// host's printKey lands; the engine's TapeContainer::PrintKey has already played the tape sound).
    /// Control characters become blanks. A full tape drops its oldest rows to make room, and says so once a
    /// run.
    void addRow(const QString& keys, const QString& display);
    /// addRow for the engine's UTF-8 texts: what the host's printKey calls.
    void printKey(std::string_view keys, std::string_view display);
    /// Removes every row.
    void removeAllRows();
    /// Removes every row as part of the open undo action (the Clear button, Edit > Reset Calculator): its
    /// undo puts them back before the rows printed since, its redo removes all rows again.
    void removeAllRowsUndoably();
    /// Makes the tape of these rows, oldest first, shown at its newest row; beyond the tape's limits the
    /// oldest are dropped.
    void setRows(std::vector<TextRow> rows);
    /// The rows, oldest first (none of the file's while it is still being read).
    const std::vector<TextRow>& rows() const { return model_->rows(); }
    /// The tooltip of a row shown elided: the row's two texts whole, on two lines. Empty for a row that
    /// shows whole.
    QString rowToolTip(int row) const;
    /// Whether the tape follows its newest row: true until the user scrolls away from the end, and again
    /// once they scroll back to it.
    bool followsNewestRow() const { return followEnd_; }

    /// The press handlers of the four buttons; each returns true (the press is handled).
    bool buPrintDsp_MouseDown();
    bool buTrace_MouseDown();
    bool buCopy_MouseDown();
    bool buClear_MouseDown();
    /// Whether the Trace button shows trace mode.
    bool traceSelected() const;

    /// The tape file's path in the data folder.
    static QString tapeFilePath();

    /// The controls, by their names.
    CellList* lbList() const { return lbList_; }
    buToolMaster* buPrintDsp() const { return buPrintDsp_; }
    buToolMaster* buTrace() const { return buTrace_; }
    buToolMaster* buCopy() const { return buCopy_; }
    buToolMaster* buClear() const { return buClear_; }

  signals:
    /// The check mark of View > Paper Tape: set by the opening, removed by the closing.
    void viewTapeChecked(bool checked);
    /// The rows read meanwhile have been handed to the tape.
    void rowsLoaded();

  protected:
    void resizeEvent(QResizeEvent*) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    buToolMaster* makeButton(const QString& title, const QString& speak, bool greenWhenSelected,
                             bool (TapeContainer::*onPress)());
    void layoutControls();
    /// The display column's width for the widest display text of the current number format.
    int displayColumnNeed() const;
    /// The keystroke column takes the width the user dragged it to, or else the width of its widest text
    /// within its shares, leaving the display column room for its widest text.
    void fitColumns();
    /// The widest the keystroke column is ever fitted to: texts are measured up to it.
    int keyColumnMost() const;
    /// Widens the keystroke column's need for a new row's text.
    void noteKeyText(const QString& text);
    /// The keystroke column's need for all rows.
    void measureKeyColumn();
    /// Scrolls to the last row.
    void showNewestRow();
    /// Appends a row already made one line and cut as the file would cut it.
    void appendRow(TextRow row);
    /// Reads the tape file on a thread of its own.
    void startLoading(const QString& path);
    /// Whether the load error of an opening taken over is said in a box: not at the close, where a quit is
    /// under way (the damaged file has been copied aside all the same).
    enum class Tell { Box, Nothing };
    /// Waits for the rows read meanwhile, if any, and takes them over.
    void finishLoading(Tell tell = Tell::Box);
    /// Gives the tape the rows of an opening, with the rows printed while it was read after them, and
    /// decides what the close does with the file.
    void takeOpening(TapeOpening opening, Tell tell);

    struct Loading;
    std::unique_ptr<Loading> loading_;
    std::vector<TextRow> printedWhileLoading_;
    int loadings_ = 0; // tells a late hand-over of an earlier reading from the current one
    TextTableModel* model_;
    FilledRect* bckRect_;
    TapeList* lbList_;
    QLabel* lblKeystroke_;
    QLabel* lblDisplay_;
    buToolMaster* buClear_;
    buToolMaster* buCopy_;
    buToolMaster* buPrintDsp_;
    buToolMaster* buTrace_;
    // What the close does with the tape file: nothing before the opening has read it, and nothing but a
    // failure when the opening could not copy a damaged file aside.
    enum class AtClose { LeaveAlone, Write, KeepAndFail } atClose_ = AtClose::LeaveAlone;
    bool followEnd_ = true;
    std::unique_ptr<KeyTextWidths> keyTexts_;
    // The display column's need, for the widest texts of the number format in the font it was measured in.
    mutable struct {
        std::array<QString, 2> texts;
        QFont font;
        int width = 0;
    } displayNeed_;
    int keyColumnNeed_ = 0; // the width the widest keystroke text needs, up to keyColumnMost()
    int keyWidth_ = -1;     // the width the user dragged the keystroke column to; -1: fitted
    qint64 bytes_ = 0;      // the tape file's size for the rows
    bool toldFull_ = false;
    QString saveError_;
};

} // namespace Panels
