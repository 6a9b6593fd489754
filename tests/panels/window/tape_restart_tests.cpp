// The paper tape after a restart, in the real main window: a tape file left by an earlier run, with the
// longest error rows the engine prints, is shown at its newest row with every row whole or elided with a
// trace, at each size the window can take. The restart is also written into the build folder as a picture
// for a look by eye.

#include "panels/cell_list.h"
#include "panels/tape_container.h"
#include "tests/panels/window/panels_window_fixture.h"

#include "ground/settings.h"

#include <QAction>
#include <QFile>
#include <QPixmap>
#include <QScrollBar>
#include <QTest>

namespace {

namespace GV = Global_Variables;

/// Rows as an earlier run printed them: a number in SCI 9, the longest error rows, a program step and a
/// complex value, then ordinary rows, so that the tape needs its scroll bar at every size.
const std::vector<Panels::TextRow>& earlierRun() {
    static const std::vector<Panels::TextRow> rows = [] {
        std::vector<Panels::TextRow> r;
        for (int i = 1; i <= 40; ++i) {
            r.push_back({QString::number(i % 10), {}});
            r.push_back({QStringLiteral("[ENTER]"), QStringLiteral("+%1.000000000E+05").arg(i % 10)});
        }
        const Panels::TextRow tail[] = {
            {"[ 1/X ] =", "-8.888888888E-88"},
            {"ERROR: [ 1/x ] function.", ""},
            {"Argument Magnitude = 0.0", ""},
            {"ERROR: [STO] [ g ] Matrix element operation.", ""},
            {"Result Matrix can't be an argument.", ""},
            {"[ f ][ LBL ] [ A ]", ""},
            {"[ + ] =", QStringLiteral("+1.0000+i\u20222.0000")},
            {"X = +5.000000000E+05", "L"},
        };
        r.insert(r.end(), std::begin(tail), std::end(tail));
        return r;
    }();
    return rows;
}

class TapeRestart : public PanelsWindowTest::Window {
  protected:
    /// Starts the application over the tape file of an earlier run, at a scale, with the viewer or not,
    /// and with so many older rows before the earlier run's.
    Panels::TapeContainer* restart(double scale, bool viewer, int olderRows = 0) {
        QFile f(dir.filePath("PaperData.txt"));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        for (int i = 0; i < olderRows; ++i)
            f.write("[ENTER]\t+" + QByteArray::number(i) + ".000000000E+05\r\n");
        for (const auto& r : earlierRun())
            f.write((r.c0 + u'\t' + r.c1 + QStringLiteral("\r\n")).toUtf8());
        f.close();
        GV::scrScale = scale;
        LayerLinks::links().readSettings = [viewer] {
            GV::bWinTape = true;
            GV::bWinMem = viewer;
            Settings_Vars::fixMode = "SCI";
            Settings_Vars::nDecs = 9;
        };
        app = std::make_unique<App>();
        app->Event_Open();
        return Panels::TapeContainer::getInstance();
    }

    /// Every row the tape shows is whole or has its tooltip; the newest row is in view, whole; display
    /// texts of numbers fit.
    static void expectNewestRowsWhole(Panels::TapeContainer* tape) {
        Panels::CellList* list = tape->lbList();
        const int last = list->model()->rowCount() - 1;
        const QRect newest = list->visualRect(list->model()->index(last, 0));
        EXPECT_TRUE(list->viewport()->rect().contains(newest)) << "the newest row, whole";
        EXPECT_TRUE(list->verticalScrollBar()->isVisible());
        const QFontMetrics fm(list->font());
        const auto area = [&](int row, int col) {
            return Panels::CellDelegate::textArea(list->visualRect(list->model()->index(row, col))).width();
        };
        for (int row = 0; row <= last; ++row) {
            const Panels::TextRow& r = tape->rows()[static_cast<size_t>(row)];
            const bool cut =
                fm.horizontalAdvance(r.c0) > area(row, 0) || fm.horizontalAdvance(r.c1) > area(row, 1);
            EXPECT_EQ(cut, !tape->rowToolTip(row).isEmpty()) << r.c0.toStdString();
            // A real number's display text always shows whole; only a complex value's may be elided.
            if (!r.c1.contains(u'i')) {
                EXPECT_LE(fm.horizontalAdvance(r.c1), area(row, 1)) << r.c1.toStdString();
            }
        }
        EXPECT_FALSE(tape->rowToolTip(last - 4).isEmpty()) << "the longest error title is elided";
    }
};

TEST_F(TapeRestart, NewestRowsWholeAtEverySizeTheWindowCanTake) {
    Panels::TapeContainer* tape = restart(0.3, true);
    QApplication::processEvents();
    ASSERT_TRUE(tape->isVisible());
    expectNewestRowsWhole(tape);
    for (const char* viewer : {"shown", "hidden"}) {
        for (const char* size : {"mViewSmall", "mViewMedium", "mViewLarge", "mViewFull", "mViewSmall"}) {
            SCOPED_TRACE(testing::Message() << size << ", viewer " << viewer);
            item(size)->trigger();
            QApplication::processEvents();
            expectNewestRowsWhole(tape);
        }
        item("mViewMem")->trigger();
        QApplication::processEvents();
    }
}

TEST_F(TapeRestart, PictureAtScale03) {
    restart(0.3, false);
    QApplication::processEvents();
    expectNewestRowsWhole(Panels::TapeContainer::getInstance());
    EXPECT_TRUE(window()->grab().save(QCoreApplication::applicationDirPath() + "/tape-restart-0.3.png"));
}

TEST_F(TapeRestart, PictureAtScale05) {
    restart(0.5, true);
    QApplication::processEvents();
    expectNewestRowsWhole(Panels::TapeContainer::getInstance());
    EXPECT_TRUE(window()->grab().save(QCoreApplication::applicationDirPath() + "/tape-restart-0.5.png"));
}

// A tape long enough to hold up the first paint is read while the window comes up: a row printed before
// its rows are handed over follows them, and once they are there the tape shows its newest rows whole.
TEST_F(TapeRestart, ALongTapeIsReadWhileTheWindowComesUp) {
    constexpr int kOlderRows = 20000;
    Panels::TapeContainer* tape = restart(0.3, false, kOlderRows);
    ASSERT_TRUE(tape->loading()) << "no event has run since the opening";
    EXPECT_TRUE(tape->rows().empty());
    tape->addRow("[ + ] =", "+9.000000000E+05");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tape->loading(); }));
    QApplication::processEvents();
    ASSERT_EQ(tape->rows().size(), kOlderRows + earlierRun().size() + 1);
    EXPECT_EQ(tape->rows()[kOlderRows], earlierRun().front());
    EXPECT_EQ(tape->rows().back(), (Panels::TextRow{"[ + ] =", "+9.000000000E+05"}));
    EXPECT_TRUE(host.messages.empty());
    const QRect newest =
        tape->lbList()->visualRect(tape->lbList()->model()->index(int(tape->rows().size()) - 1, 0));
    EXPECT_TRUE(tape->lbList()->viewport()->rect().contains(newest)) << "the newest row, whole";
    EXPECT_TRUE(window()->grab().save(QCoreApplication::applicationDirPath() + "/tape-restart-long.png"));
}

} // namespace
