#include "panels/tape_container.h"

#include "panels/tape_file.h"
#include "tests/panels/panel_test_host.h"

#include "face/tool_button.h"

#include "engine/display.h"
#include "engine/entry.h"
#include "engine/globals.h"
#include "engine/settings.h"
#include "engine/stack.h"
#include "engine/state.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

namespace GV = Global_Variables;
using Panels::TextRow;

class TapePanel : public ::testing::Test {
  protected:
    void SetUp() override {
        TestSupport::ResetEngine();
        ASSERT_TRUE(dir.isValid());
        GV::AppFolder = dir.path().toStdString();
        host.tape = &tape;
        Ports::setHost(&host);
    }
    void TearDown() override {
        Ports::setHost(nullptr);
        GV::AppFolder.clear();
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
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("[GTO] 1 2\tline  break"));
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

TEST_F(TapePanel, LoadedTapeShowsItsTopAndANewRowScrollsIntoView) {
    QByteArray bytes;
    for (int i = 0; i < 200; ++i)
        bytes += QByteArray::number(i) + "\tx\r\n";
    writeFile(bytes);
    tape.resize(250, 720);
    tape.show();
    tape.Event_Open();
    QCoreApplication::processEvents();
    EXPECT_EQ(tape.lbList()->topRow(), 0);
    tape.addRow("new", "row");
    QCoreApplication::processEvents();
    const QRect last = tape.lbList()->visualRect(tape.lbList()->model()->index(200, 0));
    EXPECT_TRUE(tape.lbList()->viewport()->rect().contains(last)) << "the printed row is in view";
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
    EXPECT_NE(host.messages[0].find("kept as PaperData.txt.bak"), std::string::npos) << host.messages[0];
    EXPECT_EQ(readFile(dir.filePath("PaperData.txt.bak")), bad);
    EXPECT_EQ(readFile(file()), bad);
    EXPECT_EQ(tape.rows().size(), 2u);
    EXPECT_TRUE(GV::bPrint) << "the opening still completes";
    tape.addRow("after", "");
    ASSERT_TRUE(tape.Event_Close());
    EXPECT_EQ(readFile(dir.filePath("PaperData.txt.bak")), bad);
    EXPECT_TRUE(readFile(file()).endsWith("after\t\r\n"));

    // A clean reading afterwards keeps no further backup.
    Panels::TapeContainer next;
    host.messages.clear();
    ASSERT_TRUE(QFile::remove(dir.filePath("PaperData.txt.bak")));
    next.Event_Open();
    EXPECT_TRUE(host.messages.empty());
    ASSERT_TRUE(next.Event_Close());
    EXPECT_FALSE(QFile::exists(dir.filePath("PaperData.txt.bak")));
}

// When the damaged tape cannot be copied aside, the quit leaves it as it is and fails, for the quit's report.
TEST_F(TapePanel, ADamagedTapeThatCannotBeCopiedIsNeverReplaced) {
    const QByteArray bad("broken \xFF\r\n");
    writeFile(bad);
    ASSERT_TRUE(QDir().mkpath(dir.filePath("PaperData.txt.bak/occupied")));
    tape.Event_Open();
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.messages[0].find("will not be replaced at quit"), std::string::npos) << host.messages[0];
    tape.addRow("after", "");
    EXPECT_FALSE(tape.Event_Close());
    EXPECT_EQ(readFile(file()), bad);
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
    EXPECT_EQ(QFileInfo(dir.filePath("PaperData.txt.bak")).size(), Panels::kTapeFileMaxBytes + 1);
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
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("1\t+1.0000"));
    tape.addRow("2", "+2.0000");
    tape.buCopy_MouseDown();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("1\t+1.0000\r2\t+2.0000"));
    GV::bPrint = true;
    tape.buClear_MouseDown();
    EXPECT_TRUE(tape.rows().empty());
    EXPECT_TRUE(GV::bPrint);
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
    EXPECT_EQ(tape.lbList()->focusPolicy(), Qt::NoFocus);

    GV::bPrint = false;
    QTest::mouseClick(tape.buTrace(), Qt::LeftButton);
    EXPECT_TRUE(Settings_Vars::bTrace);
    EXPECT_FALSE(tape.buTrace()->down) << "released";
    EXPECT_EQ(PanelTest::soundNumbers(host), (std::vector<int64_t>{0, 1}));
}

} // namespace
