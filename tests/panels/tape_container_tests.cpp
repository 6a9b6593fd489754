#include "panels/tape_container.h"

#include "dispatch/calculator_reset.h"
#include "dispatch/undo_history.h"
#include "panels/tape_file.h"
#include "persist/files/stored_file.h"
#include "persist/format/file_limits.h"
#include "tests/panels/panel_test_host.h"

#include "face/tool_button.h"

#include "engine/display.h"
#include "engine/entry.h"
#include "engine/format.h"
#include "engine/stack.h"
#include "face/gui_vars.h"
#include "ground/globals.h"
#include "ground/settings.h"
#include "ground/state.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocumentFragment>
#include <QToolTip>
#include <QWheelEvent>

#include <map>

#include <gtest/gtest.h>

namespace {

namespace C = Calculator;
namespace GV = Global_Variables;
using Panels::TextRow;

class TapePanel : public ::testing::Test {
  protected:
    void SetUp() override {
        CalculatorReset::reset(CalculatorReset::Scope::Factory);
        ASSERT_TRUE(dir.isValid());
        Gui_Vars::AppFolder = dir.path().toStdString();
        host.tape = &tape;
        Ports::setHost(&host);
    }
    void TearDown() override {
        Ports::setHost(nullptr);
        Gui_Vars::AppFolder.clear();
    }
    QString file() const { return dir.filePath("PaperData.txt"); }
    void writeFile(const QByteArray& bytes) {
        QFile f(file());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray readFile(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    static QByteArray numberedRows(int n) {
        QByteArray bytes;
        for (int i = 0; i < n; ++i)
            bytes += QByteArray::number(i) + "\tx\r\n";
        return bytes;
    }
    /// Whether the row is in view from its top to its bottom.
    bool rowWhole(int row) const {
        const QRect r = tape.lbList()->visualRect(tape.lbList()->model()->index(row, 0));
        return tape.lbList()->viewport()->rect().contains(r);
    }
    /// A tape of 5,000 rows, opened, shown at its end and painted.
    void showLongTape() {
        writeFile(numberedRows(5000));
        tape.Event_Open();
        tape.resize(250, 720);
        tape.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&tape));
        QCoreApplication::processEvents();
    }
    /// Turns the mouse wheel over the rows by notches (positive: towards the top).
    void wheel(int notches) {
        QWidget* vp = tape.lbList()->viewport();
        const QPointF at(vp->width() / 2.0, vp->height() / 2.0);
        QWheelEvent e(at, vp->mapToGlobal(at), {}, {0, notches * QWheelEvent::DefaultDeltasPerStep},
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(vp, &e);
    }

    QTemporaryDir dir;
    PanelTest::Host host;
    Panels::TapeContainer tape;
};

TEST_F(TapePanel, OpeningLoadsTheFileAndSetsPrintingFromTraceMode) {
    writeFile("1\t+1.0000\r\n[ENTER]\t+1.0000\r\n");
    Settings_Vars::bTrace = true;
    QSignalSpy checked(&tape, &Panels::TapeContainer::viewTapeChecked);
    tape.Event_Open();
    EXPECT_EQ(tape.rows(), (std::vector<TextRow>{{"1", "+1.0000"}, {"[ENTER]", "+1.0000"}}));
    EXPECT_TRUE(GV::bPrint);
    EXPECT_TRUE(tape.traceSelected());
    ASSERT_EQ(checked.count(), 1);
    EXPECT_TRUE(checked[0][0].toBool());
    EXPECT_TRUE(host.sounds.empty()) << "loaded rows play no sound";
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(TapePanel, ClosingWritesTheRowsAndSwitchesPrintingOff) {
    tape.Event_Open();
    GV::bPrint = true;
    tape.addRow("[ f ][ LBL ] [ A ]", "");
    tape.addRow("", "");
    QSignalSpy checked(&tape, &Panels::TapeContainer::viewTapeChecked);
    EXPECT_TRUE(tape.Event_Close());
    EXPECT_EQ(readFile(file()), QByteArray("[ f ][ LBL ] [ A ]\t\r\n\t\r\n"));
    EXPECT_FALSE(GV::bPrint);
    ASSERT_EQ(checked.count(), 1);
    EXPECT_FALSE(checked[0][0].toBool());

    tape.removeAllRows();
    EXPECT_TRUE(tape.Event_Close());
    EXPECT_EQ(readFile(file()).size(), 0);
}

// Without the control-character cleaning a TAB or line end inside a row would split it in the file and in
// the clipboard text.
TEST_F(TapePanel, RowTextsNeverBreakTheFileOrTheClipboard) {
    tape.Event_Open();
    tape.addRow("[GTO] 1\t2", "line\r\nbreak");
    ASSERT_TRUE(tape.Event_Close());
    Panels::TapeContainer again;
    again.Event_Open();
    EXPECT_EQ(again.rows(), (std::vector<TextRow>{{"[GTO] 1 2", "line  break"}}));
    again.buCopy_MouseDown();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("[GTO] 1 2\tline  break\n"));
}

TEST_F(TapePanel, EngineRowsReachTheTapeWithTheirSound) {
    tape.Event_Open();
    GV::bPrint = true;
    Calculator::Key0_9("5");
    Calculator::Key36();
    ASSERT_FALSE(tape.rows().empty());
    EXPECT_EQ(tape.rows().back(), (TextRow{"[ENTER]", "+5.0000"}));
    EXPECT_EQ(PanelTest::soundNumbers(host).back(), 6);
}

// The opening happens while the tape is hidden; the main window sizes and shows it afterwards, and may
// resize it at any time. Each time the newest row must be in view, whole.
TEST_F(TapePanel, TapeOpensAtItsNewestRowAndKeepsItThroughResizes) {
    writeFile(numberedRows(200));
    tape.Event_Open();
    tape.resize(250, 720);
    tape.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(rowWhole(199)) << "after the restart";
    for (const int height : {350, 1400, 420, 560}) {
        tape.resize(250, height);
        QCoreApplication::processEvents();
        EXPECT_TRUE(rowWhole(199)) << "at height " << height;
    }
    tape.addRow("new", "row");
    QCoreApplication::processEvents();
    EXPECT_TRUE(rowWhole(200)) << "the printed row";
}

// Counts the paint events of the tape's widgets and the area they cover.
class PaintCount : public QObject {
  public:
    int paints = 0;
    std::map<const QObject*, int> rows; // the painted height, by widget

  protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint) {
            ++paints;
            rows[o] += static_cast<QPaintEvent*>(e)->region().boundingRect().height();
        }
        return false;
    }
};

// A row printed on a long tape shown at its end repaints the new row and what scrolled up to make room
// for it, never the rows already drawn nor the scroll bar, whose handle stays where it is: the same work
// however long the tape. Where the rows shown are all drawn again, a long tape costs a long repaint.
TEST_F(TapePanel, ARowPrintedOnALongTapeRepaintsOnlyTheNewRow) {
    ASSERT_NO_FATAL_FAILURE(showLongTape());
    QWidget* rows = tape.lbList()->viewport();
    QScrollBar* bar = tape.lbList()->verticalScrollBar();
    PaintCount count;
    for (QWidget* w : tape.findChildren<QWidget*>())
        w->installEventFilter(&count);
    for (int i = 0; i < 3; ++i) {
        tape.addRow(QStringLiteral("row %1").arg(i), "+1.0000");
        QCoreApplication::processEvents();
        EXPECT_TRUE(rowWhole(5000 + i));
    }
    EXPECT_EQ(count.rows[bar], 0) << "the scroll bar's handle never moved";
    // Each new row repaints at most its own height and one row beside it.
    EXPECT_LE(count.rows[rows], 3 * 2 * 20);
    EXPECT_GT(count.rows[rows], 0);
    // What the rows show is what a full repaint shows.
    const QImage shown = rows->grab().toImage();
    rows->repaint();
    EXPECT_EQ(rows->grab().toImage(), shown);

    // A short tape's handle grows shorter with each row: the bar repaints.
    tape.removeAllRows();
    for (int i = 0; i < 40; ++i)
        tape.addRow("r", "x");
    QCoreApplication::processEvents();
    count.rows.clear();
    tape.addRow("r", "x");
    QCoreApplication::processEvents();
    EXPECT_GT(count.rows[bar], 0);
}

// A click selects the row under it, drawn in the selection's colours across both columns, on a long tape
// scrolled to its end as on a short one; the next click moves the selection, and the former row is drawn as
// before.
TEST_F(TapePanel, AClickedRowIsSelectedAndDrawnSelected) {
    ASSERT_NO_FATAL_FAILURE(showLongTape());
    Panels::CellList* list = tape.lbList();
    QWidget* rows = list->viewport();
    const QImage unselected = rows->grab().toImage();
    const QColor highlight = QGuiApplication::palette().color(QPalette::Highlight);
    const auto colourAt = [&](int row, int column) {
        const QRect cell = list->visualRect(list->model()->index(row, column));
        return rows->grab().toImage().pixelColor(cell.left() + 1, cell.top() + 1);
    };
    for (const int row : {4990, 4998, 4999}) {
        SCOPED_TRACE(row);
        QTest::mouseClick(rows, Qt::LeftButton, {}, list->visualRect(list->model()->index(row, 1)).center());
        ASSERT_TRUE(list->selectionModel()->isRowSelected(row, {}));
        EXPECT_EQ(list->selectionModel()->selectedIndexes().size(), 2);
        QCoreApplication::processEvents();
        EXPECT_EQ(colourAt(row, 0), highlight);
        EXPECT_EQ(colourAt(row, 1), highlight);
        EXPECT_NE(colourAt(row - 1, 0), highlight);
    }
    list->selectionModel()->clearSelection();
    QCoreApplication::processEvents();
    EXPECT_EQ(rows->grab().toImage(), unselected);
}

// A user reading old rows keeps them in view while rows are printed and the window is resized; scrolling
// back to the end makes the tape follow the new rows again.
TEST_F(TapePanel, ScrolledUpTapeStaysUntilTheUserScrollsBackToTheEnd) {
    writeFile(numberedRows(200));
    tape.resize(250, 720);
    tape.show();
    tape.Event_Open();
    QCoreApplication::processEvents();
    wheel(+5); // five notches up
    const int top = tape.lbList()->topRow();
    ASSERT_LT(top, 200 - 30);
    EXPECT_FALSE(tape.followsNewestRow());
    tape.addRow("new", "row");
    tape.resize(250, 560);
    QCoreApplication::processEvents();
    EXPECT_EQ(tape.lbList()->topRow(), top);
    EXPECT_FALSE(rowWhole(200));

    wheel(+1);
    wheel(-1);
    EXPECT_FALSE(tape.followsNewestRow()) << "still short of the end";
    tape.lbList()->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_TRUE(tape.followsNewestRow());
    tape.addRow("newer", "row");
    QCoreApplication::processEvents();
    EXPECT_TRUE(rowWhole(201));
}

// Rows printed while the tape is hidden are in view once it is shown.
TEST_F(TapePanel, RowsPrintedWhileHiddenAreInViewWhenShown) {
    tape.resize(250, 720);
    tape.Event_Open();
    for (int i = 0; i < 200; ++i)
        tape.addRow(QString::number(i), "x");
    tape.show();
    QCoreApplication::processEvents();
    const QRect last = tape.lbList()->visualRect(tape.lbList()->model()->index(199, 0));
    EXPECT_TRUE(tape.lbList()->viewport()->rect().contains(last));
}

// The heights the main window gives the tape: the face's height at the menu's sizes and a drag's, and with
// the viewer under the face the face's height and the viewer's together.
constexpr int kTapeHeights[] = {350, 420, 560, 700, 720, 860, 1000, 1400, 1700};

/// The text a tooltip shows.
QString shown(const QString& tip) {
    return QTextDocumentFragment::fromHtml(tip).toPlainText();
}

// The display column holds the widest display text of the number format at every height, with and without
// the scroll bar. A keystroke text wider than its column, such as the longest error rows, ends in "…"; its
// tooltip gives the whole row, and a row shown whole has none.
TEST_F(TapePanel, DisplayTextsFitAndLongKeystrokeTextsAreElidedAtEveryHeight) {
    Settings_Vars::fixMode = "SCI";
    Settings_Vars::nDecs = 9;
    const QString displays[] = {QString::fromStdString(Global_Methods::Display(5e5)),
                                QString::fromStdString(Global_Methods::Display(-8.888888888e-88))};
    ASSERT_EQ(displays[1], QStringLiteral("-8.888888888E-88"));
    const QString errors[] = {QStringLiteral("ERROR: [STO] [ g ] Matrix element operation."),
                              QStringLiteral("Result Matrix can't be an argument."),
                              QStringLiteral("ERROR: [ 1/x ] function.")};
    tape.Event_Open();
    tape.show();
    Panels::CellList* list = tape.lbList();
    const QFontMetrics fm(list->font());
    for (const int filler : {0, 200}) {
        tape.removeAllRows();
        for (const QString& d : displays)
            tape.addRow(QStringLiteral("[ENTER]"), d);
        for (const QString& e : errors)
            tape.addRow(e, QString());
        for (int i = 0; i < filler; ++i)
            tape.addRow(QStringLiteral("1"), QString());
        for (const int height : kTapeHeights) {
            SCOPED_TRACE(testing::Message() << filler << " more rows, height " << height);
            tape.resize(250, height);
            QCoreApplication::processEvents();
            ASSERT_EQ(list->verticalScrollBar()->isVisible(), filler > 0);
            const int inner = list->viewport()->width();
            EXPECT_LE(list->columnWidth(0), static_cast<int>(inner * 0.5));
            EXPECT_GE(list->columnWidth(0), static_cast<int>(inner * 0.25));
            for (int r = 0; r < 2; ++r) {
                const QRect text =
                    Panels::CellDelegate::textArea(list->visualRect(list->model()->index(r, 1)));
                EXPECT_LE(fm.horizontalAdvance(displays[r]), text.width()) << displays[r].toStdString();
                EXPECT_TRUE(tape.rowToolTip(r).isEmpty());
            }
            for (int r = 2; r < 5; ++r)
                EXPECT_EQ(shown(tape.rowToolTip(r)), errors[r - 2]);
        }
    }
    tape.addRow(errors[0], QStringLiteral("+1.0000"));
    EXPECT_EQ(shown(tape.rowToolTip(205)), errors[0] + QStringLiteral("\n+1.0000"));
}

// The keystroke column is as wide as its widest text, from a quarter of the rows' width up to half of it:
// the keys of a matrix store show whole, an error's title is cut at half. The file's rows count as the
// printed ones do, and an emptied tape gives the column back its quarter.
TEST_F(TapePanel, KeystrokeColumnFitsItsWidestTextUpToHalfTheRows) {
    writeFile("[ENTER]\t+1.0000\r\n");
    tape.Event_Open();
    tape.resize(250, 420);
    tape.show();
    QCoreApplication::processEvents();
    Panels::CellList* list = tape.lbList();
    const int inner = list->viewport()->width();
    const int quarter = static_cast<int>(inner * 0.25), half = static_cast<int>(inner * 0.5);
    const auto need = [&](const QString& t) { return Panels::CellList::columnWidthFor(list->font(), t); };
    ASSERT_LT(need("[ENTER]"), quarter);
    EXPECT_EQ(list->columnWidth(0), quarter);

    const QString keys[] = {QStringLiteral("[STO ] A(1,1)"), QStringLiteral("[ RCL ][MATRIX] 1")};
    for (const QString& k : keys) {
        SCOPED_TRACE(k.toStdString());
        ASSERT_GT(need(k), quarter);
        ASSERT_LE(need(k), half);
        tape.addRow(k, QStringLiteral("+1.0000"));
        // As wide as the text drawn whole, or a pixel or two more (its letters' advances before kerning).
        const int widest = std::max(need(keys[0]), need(k));
        EXPECT_GE(list->columnWidth(0), widest);
        EXPECT_LE(list->columnWidth(0), widest + 2);
        EXPECT_EQ(list->shownText(static_cast<int>(tape.rows().size()) - 1, 0), k) << "shown whole";
    }
    const QString error = QStringLiteral("ERROR: [STO] [ g ] Matrix element operation.");
    tape.addRow(error, QString());
    EXPECT_EQ(list->columnWidth(0), half);
    EXPECT_TRUE(list->shownText(static_cast<int>(tape.rows().size()) - 1, 0).endsWith(u'\u2026'));

    tape.Event_Close();
    tape.Event_Open(); // the same rows, from the file
    QCoreApplication::processEvents();
    EXPECT_EQ(list->columnWidth(0), half);
    tape.buClear_MouseDown();
    EXPECT_EQ(list->columnWidth(0), quarter);
}

// The divider between the columns is dragged with the mouse; the width the user gives the keystroke column
// stays through new rows, other heights and a scroll bar, until a double click on the divider fits it again.
// A press on the divider selects no row.
TEST_F(TapePanel, DividerDragsTheKeystrokeColumnAndItsWidthStaysForTheRun) {
    tape.Event_Open();
    tape.resize(250, 420);
    tape.show();
    tape.addRow(QStringLiteral("[ENTER]"), QStringLiteral("+1.0000"));
    QCoreApplication::processEvents();
    Panels::CellList* list = tape.lbList();
    QWidget* rows = list->viewport();
    const int fitted = list->columnWidth(0);
    const int y = list->visualRect(list->model()->index(0, 0)).center().y();

    QTest::mouseMove(rows, QPoint(fitted + 1, y));
    EXPECT_EQ(rows->cursor().shape(), Qt::SplitHCursor);
    QTest::mouseMove(rows, QPoint(fitted + 20, y));
    EXPECT_NE(rows->cursor().shape(), Qt::SplitHCursor);

    QTest::mousePress(rows, Qt::LeftButton, {}, QPoint(fitted + 1, y));
    QTest::mouseMove(rows, QPoint(fitted + 41, y));
    QTest::mouseRelease(rows, Qt::LeftButton, {}, QPoint(fitted + 41, y));
    const int dragged = fitted + 40;
    EXPECT_EQ(list->columnWidth(0), dragged);
    EXPECT_FALSE(list->selectionModel()->hasSelection());

    tape.addRow(QStringLiteral("ERROR: [STO] [ g ] Matrix element operation."), QString());
    for (int i = 0; i < 60; ++i)
        tape.addRow(QStringLiteral("1"), QString());
    tape.resize(250, 700);
    QCoreApplication::processEvents();
    ASSERT_TRUE(list->verticalScrollBar()->isVisible());
    EXPECT_EQ(list->columnWidth(0), dragged);

    QTest::mouseDClick(rows, Qt::LeftButton, {}, QPoint(dragged, y));
    EXPECT_EQ(list->columnWidth(0), static_cast<int>(rows->width() * 0.5)) << "fitted to the error's title";
}

// What the user sees: the row drawn with its keystroke text elided, and the tooltip of a hovered row.
TEST_F(TapePanel, ElidedRowIsDrawnWithAnEllipsisAndHoverShowsItWhole) {
    const QString title = QStringLiteral("ERROR: [STO] [ g ] Matrix element operation.");
    tape.Event_Open();
    tape.resize(250, 420);
    tape.show();
    tape.addRow(title, QString());
    tape.addRow(QStringLiteral("[ENTER]"), QStringLiteral("+1.0000"));
    QCoreApplication::processEvents();
    Panels::CellList* list = tape.lbList();
    const QRect cell = list->visualRect(list->model()->index(0, 0));
    const QImage drawn = list->viewport()->grab().toImage();
    const QString elided =
        QFontMetrics(list->font())
            .elidedText(title, Qt::ElideRight, Panels::CellDelegate::textArea(cell).width());
    ASSERT_TRUE(elided.endsWith(u'\u2026'));
    list->textModel()->setText(0, 0, elided);
    list->textModel()->commit();
    EXPECT_EQ(drawn, list->viewport()->grab().toImage()) << "the delegate draws the elided text";
    list->textModel()->setText(0, 0, title);
    list->textModel()->commit();

    const auto hover = [&](int row) {
        const QPoint at = list->visualRect(list->model()->index(row, 0)).center();
        QHelpEvent e(QEvent::ToolTip, at, list->viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(list->viewport(), &e);
    };
    hover(0);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), tape.rowToolTip(0));
    EXPECT_EQ(shown(QToolTip::text()), title);
    hover(1);
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000)) << "a whole row has no tooltip";
}

// The close shows no box of its own: the quit reports every failure once all files have been tried.
TEST_F(TapePanel, FailedWriteReturnsFalseAndKeepsPrinting) {
    tape.Event_Open();
    GV::bPrint = true;
    ASSERT_TRUE(QDir().mkpath(file() + "/blocked")); // a folder where the file should be
    EXPECT_FALSE(tape.Event_Close());
    EXPECT_TRUE(host.messages.empty());
    EXPECT_TRUE(GV::bPrint);
}

// A tape that was never opened has not been read: its close leaves the file as it is.
TEST_F(TapePanel, ATapeNeverOpenedLeavesItsFileAlone) {
    writeFile("1\t+1.0000\r\n");
    tape.addRow("new", "row");
    EXPECT_TRUE(tape.Event_Close());
    EXPECT_EQ(readFile(file()), QByteArray("1\t+1.0000\r\n"));
}

// A tape that could not be read whole is reported, shown as far as it decodes, and copied aside at once, so
// that neither the quit's new tape nor a kill before the quit can lose the unread part.
TEST_F(TapePanel, UnreadableTapeIsReportedAndKeptAsBackup) {
    const QByteArray bad("ok\tyes\r\nbroken \xFF\xFE\tno\r\n");
    writeFile(bad);
    Settings_Vars::bTrace = true;
    tape.Event_Open();
    ASSERT_EQ(host.messages.size(), 1u);
    const QStringList copies = StoredFile::datedCopies(dir.path(), "PaperData.txt", "bak");
    ASSERT_EQ(copies.size(), 1);
    const QString bak = dir.filePath(copies[0]);
    EXPECT_NE(host.messages[0].find("kept as " + copies[0].toStdString()), std::string::npos)
        << host.messages[0];
    EXPECT_EQ(readFile(bak), bad);
    EXPECT_EQ(readFile(file()), bad);
    EXPECT_EQ(tape.rows().size(), 2u);
    EXPECT_TRUE(GV::bPrint) << "the opening still completes";
    tape.addRow("after", "");
    ASSERT_TRUE(tape.Event_Close());
    EXPECT_EQ(readFile(bak), bad);
    EXPECT_TRUE(readFile(file()).endsWith("after\t\r\n"));

    // A clean reading afterwards keeps no further backup.
    Panels::TapeContainer next;
    host.messages.clear();
    next.Event_Open();
    EXPECT_TRUE(host.messages.empty());
    ASSERT_TRUE(next.Event_Close());
    EXPECT_EQ(StoredFile::datedCopies(dir.path(), "PaperData.txt", "bak"), copies);
}

// A row the reading had to cut (a display text of 5,000 characters) is said once, and the file as read is
// kept aside before the quit writes the cut row over it.
TEST_F(TapePanel, ACutRowIsSaidOnceAndTheFileIsKeptAsBackup) {
    const QByteArray read = "ok\tyes\r\nkey\t" + QByteArray(5000, 'd') + "\r\n";
    writeFile(read);
    tape.Event_Open();
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.messages[0].find("one of its rows was cut"), std::string::npos) << host.messages[0];
    const QStringList copies = StoredFile::datedCopies(dir.path(), "PaperData.txt", "bak");
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(readFile(dir.filePath(copies[0])), read);
    ASSERT_TRUE(tape.Event_Close());
    EXPECT_LT(readFile(file()).size(), read.size()) << "the quit writes the row as shown";
    EXPECT_EQ(readFile(dir.filePath(copies[0])), read);
}

// When the damaged tape cannot be copied aside (a link to a device has no bytes of its own to copy), no
// copy is made, the quit leaves it as it is and fails, for the quit's report.
TEST_F(TapePanel, ADamagedTapeThatCannotBeCopiedIsNeverReplaced) {
    ASSERT_TRUE(QFile::link("/dev/zero", file()));
    tape.Event_Open();
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.messages[0].find(
                  "could not be copied (it is not a regular file) and will not be replaced at quit"),
              std::string::npos)
        << host.messages[0];
    tape.addRow("after", "");
    EXPECT_FALSE(tape.Event_Close());
    EXPECT_EQ(tape.saveError(), "it could not be copied aside at the start");
    EXPECT_EQ(QFileInfo(file()).symLinkTarget(), "/dev/zero");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
              QStringList{"PaperData.txt"});
}

// The undo of a Clear counts the rows it keeps as they take memory, whether they were read from the file
// (where a row's two texts may share one block) or printed: a count of a shared block twice would make the
// history drop older steps for room it does not use.
TEST_F(TapePanel, TheUndoOfAClearCountsTheRowsItKeepsOnce) {
    QByteArray bytes;
    std::vector<TextRow> printed;
    for (int i = 0; i < 2000; ++i) {
        bytes += "[ f ][ LBL ] [ A ]\t+" + QByteArray::number(i) + ".0000\r\n";
        printed.push_back({QString::fromLatin1("[ f ][ LBL ] [ A ]"), QStringLiteral("+%1.0000").arg(i)});
    }
    writeFile(bytes);
    auto clearedBytes = [&] {
        UndoHistory::clear();
        const size_t before = UndoHistory::bytesHeld();
        tape.buClear_MouseDown();
        return UndoHistory::bytesHeld() - before;
    };
    tape.Event_Open();
    const size_t read = clearedBytes();
    tape.setRows(printed);
    const size_t made = clearedBytes();
    // Each text has room for its ending null; one block holds both texts and both nulls.
    EXPECT_LE(read, made + printed.size() * 2 * sizeof(QChar));
    EXPECT_GE(read, made / 2 + made / 4) << "the texts are all counted";
}

// A long tape file is read meanwhile and its rows handed over by the event loop: the tape then holds what
// the opening at once gives it, shown at its newest row, with the same one box for a damaged file, and the
// quit writes the same file.
TEST_F(TapePanel, ATapeReadMeanwhileEndsAsOneReadAtOnce) {
    const QByteArray rows = numberedRows(20000);
    const struct {
        const char* name;
        QByteArray bytes;
    } files[] = {
        {"a clean tape", rows},
        {"bytes that are not UTF-8", rows + "broken \xFF\tno\r\n"},
        {"a row cut", rows + "key\t" + QByteArray(5000, 'd') + "\r\n"},
    };
    tape.resize(250, 720);
    tape.show();
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        struct Opened {
            std::vector<TextRow> rows;
            std::vector<std::string> messages;
            QByteArray written;
        };
        // Each opening in a folder of its own, with the copy a damaged file leaves named as its box names it.
        auto open = [&](Panels::TapeContainer& panel, Panels::TapeContainer::Reading reading) {
            QTemporaryDir folder;
            Gui_Vars::AppFolder = folder.path().toStdString();
            QFile out(folder.filePath("PaperData.txt"));
            EXPECT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(f.bytes);
            out.close();
            host.messages.clear();
            QSignalSpy loaded(&panel, &Panels::TapeContainer::rowsLoaded);
            panel.Event_Open(reading);
            if (reading == Panels::TapeContainer::Reading::Meanwhile) {
                EXPECT_TRUE(panel.loading());
                EXPECT_TRUE(panel.rows().empty());
                EXPECT_TRUE(host.messages.empty()) << "the box comes with the rows";
                EXPECT_TRUE(loaded.wait());
                QCoreApplication::processEvents();
                EXPECT_EQ(loaded.count(), 1);
                EXPECT_TRUE(rowWhole(int(panel.rows().size()) - 1)) << "shown at its newest row";
            }
            Opened o{panel.rows(), host.messages, {}};
            for (const QString& copy : StoredFile::datedCopies(folder.path(), "PaperData.txt", "bak"))
                for (std::string& m : o.messages)
                    m.replace(m.find(copy.toStdString()), size_t(copy.size()), "<copy>");
            EXPECT_TRUE(panel.Event_Close());
            o.written = readFile(folder.filePath("PaperData.txt"));
            Gui_Vars::AppFolder = dir.path().toStdString();
            return o;
        };
        Panels::TapeContainer atOnce;
        const Opened now = open(atOnce, Panels::TapeContainer::Reading::Now);
        const Opened meanwhile = open(tape, Panels::TapeContainer::Reading::Meanwhile);
        EXPECT_EQ(meanwhile.rows.size(), now.rows.size());
        EXPECT_TRUE(meanwhile.rows == now.rows);
        EXPECT_EQ(meanwhile.messages, now.messages);
        EXPECT_EQ(meanwhile.written, now.written);
    }
}

// Rows printed while the file is still being read come after its rows: on the tape, in the clipboard and in
// the file the quit writes. A Clear meanwhile clears the file's rows too, and its undo gives them all back.
TEST_F(TapePanel, RowsPrintedWhileTheTapeIsReadComeAfterItsRows) {
    const QByteArray rows = numberedRows(20000);
    writeFile(rows);
    tape.Event_Open(Panels::TapeContainer::Reading::Meanwhile);
    ASSERT_TRUE(tape.loading());
    tape.addRow("[ f ][ LBL ] [ A ]", "");
    GV::bPrint = true;
    C::Key0_9("5");
    C::Key36();
    QSignalSpy loaded(&tape, &Panels::TapeContainer::rowsLoaded);
    ASSERT_TRUE(loaded.wait());
    const std::vector<TextRow> printed = {
        {"[ f ][ LBL ] [ A ]", ""}, {"", "+5.0000"}, {"[ENTER]", "+5.0000"}};
    ASSERT_EQ(tape.rows().size(), 20000 + printed.size());
    EXPECT_EQ(tape.rows()[19999], (TextRow{"19999", "x"}));
    EXPECT_TRUE(std::equal(printed.begin(), printed.end(), tape.rows().begin() + 20000));
    ASSERT_TRUE(tape.Event_Close());
    const QByteArray written = rows + Panels::serializeTape(printed);
    EXPECT_EQ(readFile(file()), written);

    tape.Event_Open(Panels::TapeContainer::Reading::Meanwhile);
    ASSERT_TRUE(tape.loading());
    tape.addRow("[ SIN ]", "+0.0000");
    tape.buCopy_MouseDown();
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QString::fromLatin1(written + "[ SIN ]\t+0.0000\r\n").replace("\r\n", "\n"));

    tape.Event_Open(Panels::TapeContainer::Reading::Meanwhile);
    tape.addRow("[ COS ]", "+1.0000");
    UndoHistory::clear();
    QTest::mouseClick(tape.buClear(), Qt::LeftButton);
    EXPECT_FALSE(tape.loading());
    EXPECT_TRUE(tape.rows().empty());
    QCoreApplication::processEvents(); // the reading's own hand-over comes too late to change anything
    EXPECT_TRUE(tape.rows().empty());
    ASSERT_TRUE(UndoHistory::undo());
    ASSERT_EQ(tape.rows().size(), 20000 + printed.size() + 1)
        << "the file's rows and the one printed meanwhile";
    EXPECT_EQ(tape.rows().back(), (TextRow{"[ COS ]", "+1.0000"}));
}

// A quit before the reading has ended loses no row: the close waits for it and writes the file's rows and
// those printed since. A reading stopped because a quit waits leaves the file as it is, unless rows were
// printed meanwhile: the file is then read whole, and they follow its rows. A panel that goes meanwhile
// stops its reading.
TEST_F(TapePanel, AQuitBeforeTheTapeIsReadLosesNoRow) {
    // More rows than the reading reads between two looks for a quit.
    const QByteArray rows = numberedRows(40000);
    const QByteArray printed = "[ENTER]\t+1.0000\r\n";
    const struct {
        const char* name;
        bool quitWaits;
        bool print;
    } cases[] = {
        {"nothing printed", false, false},
        {"a row printed", false, true},
        {"a quit waits, nothing printed", true, false},
        {"a quit waits, a row printed", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(rows);
        if (c.quitWaits) host.quitCheck = [] { return true; };
        tape.Event_Open(Panels::TapeContainer::Reading::Meanwhile);
        if (c.print) tape.addRow("[ENTER]", "+1.0000");
        EXPECT_TRUE(tape.Event_Close());
        host.quitCheck = nullptr;
        EXPECT_EQ(readFile(file()), c.print ? rows + printed : rows);
        EXPECT_TRUE(host.messages.empty());
    }

    writeFile(rows);
    {
        Panels::TapeContainer gone;
        gone.Event_Open(Panels::TapeContainer::Reading::Meanwhile);
        gone.addRow("[ENTER]", "+1.0000");
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(readFile(file()), rows);
}

TEST_F(TapePanel, TooLargeTapeIsNotLoadedAndNotOverwritten) {
    {
        QFile f(file());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(Panels::kTapeFileMaxBytes + 1));
    }
    tape.Event_Open();
    EXPECT_EQ(host.messages.size(), 1u);
    EXPECT_TRUE(tape.rows().empty());
    ASSERT_TRUE(tape.Event_Close());
    const QStringList copies = StoredFile::datedCopies(dir.path(), "PaperData.txt", "bak");
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(QFileInfo(dir.filePath(copies[0])).size(), Panels::kTapeFileMaxBytes + 1);
}

// A full tape drops its oldest rows as new ones come and says so once; what it writes at quit is within its
// limits and reads back as the same rows, with no message.
TEST_F(TapePanel, AFullTapeDropsItsOldestRowsAndSaysSoOnce) {
    tape.Event_Open();
    const QString text(4000, u'x');
    const int rows = int(FileLimits::kTapeMaxBytes / (text.size() + 3)) + 50;
    for (int i = 0; i < rows; ++i)
        tape.addRow(QString::number(i) + text, "+1.0000");
    QCoreApplication::processEvents(); // the box waits for the printing operation to end
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.messages[0].find("The paper tape is full"), std::string::npos) << host.messages[0];
    EXPECT_EQ(tape.rows().back().c0, QString::number(rows - 1) + text);
    EXPECT_LT(tape.rows().size(), size_t(rows));
    EXPECT_GT(Panels::serializeTape(tape.rows()).size(), FileLimits::kTapeMaxBytes * 8 / 10)
        << "only the oldest rows go";
    for (int i = 0; i < 100; ++i)
        tape.addRow(QString::number(rows + i) + text, "");
    QCoreApplication::processEvents();
    EXPECT_EQ(host.messages.size(), 1u) << "said once a run";
    const std::vector<TextRow> kept = tape.rows();
    EXPECT_LE(Panels::serializeTape(kept).size(), FileLimits::kTapeMaxBytes);

    ASSERT_TRUE(tape.Event_Close());
    Panels::TapeContainer next;
    host.messages.clear();
    next.Event_Open();
    EXPECT_TRUE(host.messages.empty());
    EXPECT_TRUE(next.rows() == kept);
}

// A row longer than the file's reader keeps is cut where the reader would cut it, so that the tape shows
// what comes back.
TEST_F(TapePanel, AnOverlongRowIsKeptAsTheFileGivesItBack) {
    tape.Event_Open();
    tape.addRow(QString(3000, u'k'), QString(3000, u'd'));
    ASSERT_TRUE(tape.Event_Close());
    const std::vector<TextRow> shown = tape.rows();
    EXPECT_EQ(Panels::loadTapeFile(file()).rows, shown);
    EXPECT_LE(shown[0].c0.size() + shown[0].c1.size() + 1, Panels::kTapeRowMaxChars);
}

TEST_F(TapePanel, PrintEndsEntryAndPrintsXWhateverPrintingSays) {
    tape.Event_Open();
    Calculator::Key0_9("1");
    Calculator::Key0_9("2");
    ASSERT_TRUE(Calculator::bEdit);
    EXPECT_TRUE(tape.buPrintDsp_MouseDown());
    EXPECT_FALSE(Calculator::bEdit);
    EXPECT_EQ(tape.rows(), (std::vector<TextRow>{{"X = +12.0000", "L"}}));
    EXPECT_EQ(PanelTest::soundNumbers(host), (std::vector<int64_t>{6, 6}));
}

TEST_F(TapePanel, PrintInProgramModePrintsTheLineAndLeavesEntryAlone) {
    tape.Event_Open();
    Calculator::bPrgMode = true;
    Calculator::PrgLst[1] = "42|21|11";
    Calculator::prgLine = 1;
    Calculator::DisplayPrg();
    const std::string line = Calculator::dspLine;
    Calculator::bEdit = true;
    tape.buPrintDsp_MouseDown();
    EXPECT_TRUE(Calculator::bEdit);
    EXPECT_EQ(tape.rows(), (std::vector<TextRow>{{QString::fromStdString(line), "L"}}));
}

TEST_F(TapePanel, TraceSwitchesTraceModeAndPrintingTogether) {
    Settings_Vars::bTrace = true;
    tape.Event_Open();
    GV::bPrint = false; // the tape was hidden at start-up
    tape.buTrace_MouseDown();
    EXPECT_FALSE(Settings_Vars::bTrace);
    EXPECT_FALSE(GV::bPrint);
    EXPECT_FALSE(tape.traceSelected());
    tape.buTrace_MouseDown();
    EXPECT_TRUE(Settings_Vars::bTrace);
    EXPECT_TRUE(GV::bPrint);
    EXPECT_TRUE(tape.traceSelected());
    EXPECT_EQ(PanelTest::soundNumbers(host), (std::vector<int64_t>{0, 0}));
}

TEST_F(TapePanel, CopyAndClear) {
    tape.Event_Open();
    tape.buCopy_MouseDown();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString());
    tape.addRow("1", "+1.0000");
    tape.buCopy_MouseDown();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("1\t+1.0000\n"));
    tape.addRow("2", "+2.0000");
    tape.buCopy_MouseDown();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("1\t+1.0000\n2\t+2.0000\n"));
    GV::bPrint = true;
    tape.buClear_MouseDown();
    EXPECT_TRUE(tape.rows().empty());
    EXPECT_TRUE(GV::bPrint);
}

// Clear is one undo step: its undo puts the rows back before those printed since, its redo clears again.
// A Clear of an empty tape changes nothing and leaves the step before it to undo.
TEST_F(TapePanel, ClearIsOneUndoStep) {
    tape.Event_Open();
    tape.show();
    UndoHistory::clear();
    QTest::mouseClick(tape.buClear(), Qt::LeftButton);
    EXPECT_FALSE(UndoHistory::canUndo()) << "clearing an empty tape is no step";
    C::Key0_9("7");
    tape.addRow("7", "");
    tape.addRow("[ENTER]", "+7.0000");
    const std::vector<TextRow> before = tape.rows();
    QTest::mouseClick(tape.buClear(), Qt::LeftButton);
    EXPECT_TRUE(tape.rows().empty());
    EXPECT_EQ(UndoHistory::undoText(), "Undo Clear Tape");
    tape.addRow("[ SIN ]", "+0.1219");
    ASSERT_TRUE(UndoHistory::undo());
    std::vector<TextRow> expected = before;
    expected.push_back({"[ SIN ]", "+0.1219"});
    EXPECT_EQ(tape.rows(), expected);
    EXPECT_TRUE(C::bEdit) << "the number being keyed is the calculator's own";
    EXPECT_EQ(UndoHistory::redoText(), "Redo Clear Tape");
    ASSERT_TRUE(UndoHistory::redo());
    EXPECT_TRUE(tape.rows().empty());
}

// The buttons are pressed with the mouse as the user does; they never take the keyboard focus.
TEST_F(TapePanel, ButtonsStandAtTheBottomAndTakeNoFocus) {
    tape.resize(250, 720);
    tape.show();
    tape.Event_Open();
    const struct {
        buToolMaster* b;
        QRect rect;
        const char* title;
    } cases[] = {{tape.buPrintDsp(), {10, 680, 50, 30}, "Print"},
                 {tape.buTrace(), {70, 680, 50, 30}, "Trace"},
                 {tape.buCopy(), {130, 680, 50, 30}, "Copy"},
                 {tape.buClear(), {190, 680, 50, 30}, "Clear"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(c.b->geometry(), c.rect);
        EXPECT_EQ(c.b->TitleNormal, QString::fromLatin1(c.title));
        EXPECT_EQ(c.b->focusPolicy(), Qt::NoFocus);
        EXPECT_EQ(c.b->frameColor, QColor(150, 150, 150));
    }
    EXPECT_EQ(tape.lbList()->geometry(), QRect(5, 20, 240, 650));
    // The rows take the list's whole area: no room is kept for the hidden headers.
    EXPECT_EQ(tape.lbList()->viewport()->geometry().top(), tape.lbList()->contentsRect().top());
    EXPECT_EQ(tape.lbList()->focusPolicy(), Qt::NoFocus);

    GV::bPrint = false;
    QTest::mouseClick(tape.buTrace(), Qt::LeftButton);
    EXPECT_TRUE(Settings_Vars::bTrace);
    EXPECT_FALSE(tape.buTrace()->down) << "released";
    EXPECT_EQ(PanelTest::soundNumbers(host), (std::vector<int64_t>{0, 1}));
}

} // namespace
