// The layers joined to the shell: each one that is part of the build answers the shell's calls.

#include "app/layer_wiring.h"

#include "tests/app/data_folder_shell.h"

#include <QTest>

#include "app/key_input_field.h"
#include "app/qt_host.h"
#include "ground/settings.h"

#include <QDir>
#include <QFile>

#include "face/calc_container.h"
#include "ground/state.h"
#include "panels/cell_list.h"
#include "panels/memory_container.h"
#include "panels/tape_container.h"
#include "persist/files/file_actions.h"
#include "settings/settings_window.h"

namespace {

// Files go to a data folder of the test's own, never into the user's own one, nor into a folder that
// tests running at the same time share (Qt's test folders are one per user).
class LayerWiringTest : public ShellTest::DataFolderShell {};

TEST_F(LayerWiringTest, FileSettingsOpensTheSettingsWindow) {
    open();
    item("mFileSettings")->trigger();
    SettingsWindow* w = SettingsWindow::instance();
    EXPECT_TRUE(w->isVisible());
    w->close();
}

TEST_F(LayerWiringTest, TapeAndViewerAreTheRealPanels) {
    open();
    auto* tape = Panels::TapeContainer::getInstance();
    auto* viewer = Panels::MemoryContainer::getInstance();
    EXPECT_EQ(tape->parentWidget(), window()->centralWidget());
    EXPECT_EQ(viewer->parentWidget(), window()->centralWidget());
    item("mViewTape")->trigger();
    item("mViewMem")->trigger();
    EXPECT_TRUE(tape->isVisible());
    EXPECT_TRUE(item("mViewTape")->isChecked());
    EXPECT_EQ(viewer->geometry(), QRect(0, 420, 720, 300));
    // The engine's tape rows land on the tape; Reset empties it.
    QtHost qt;
    const size_t before = tape->rows().size();
    qt.printKey("[ SIN ]", "0.0000");
    EXPECT_EQ(tape->rows().size(), before + 1);
    item("mEditReset")->trigger();
    EXPECT_TRUE(tape->rows().empty());
}

TEST_F(LayerWiringTest, QuitSavesTheSettingsIntoTheDataFolder) {
    open();
    const QString settings = File_Actions::DataFolderPath() + "/Settings.txt";
    QFile::remove(settings);
    Settings_Vars::nDecs = 6;
    app->requestQuit();
    QFile f(settings);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("\"DECS\":6"));
}

} // namespace

namespace {

// Undo and Redo in the running window: the program comes back on the screen, the tape's rows come back
// after a reset, and the items follow the state, also while a program runs.
class UndoInTheWindow : public LayerWiringTest {
  protected:
    void key(int index) {
        CalcContainer::getInstance()->kbdDown(index);
        CalcContainer::getInstance()->kbdUp(index);
    }
    QString programRow(int line) const {
        auto* model =
            static_cast<Panels::TextTableModel*>(Panels::MemoryContainer::getInstance()->lbPrg()->model());
        return model->text(line, 0);
    }
    void shortcut(Qt::Key k, Qt::KeyboardModifiers mods) {
        QTest::keyClick(window()->efKeyInput(), k, mods);
        QApplication::processEvents();
    }
    static constexpr int kF = 33, kG = 34, kRunStop = 25, kRollDown = 27;
};

TEST_F(UndoInTheWindow, CtrlZAfterClearPrgmBringsTheProgramBackOnTheScreen) {
    open();
    window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
    item("mViewMem")->trigger();
    key(kG);
    key(kRunStop); // program mode
    key(1);
    key(2);
    key(3);
    EXPECT_EQ(programRow(3), "[ 3 ]");
    key(kF);
    key(kRollDown); // CLEAR PRGM
    EXPECT_EQ(programRow(1), "");
    app->menuBar()->Event_EnableMenuItems();
    EXPECT_EQ(item("mEditUndo")->text(), "&Undo CLEAR PRGM");
    EXPECT_TRUE(item("mEditUndo")->isEnabled());
    EXPECT_FALSE(item("mEditRedo")->isEnabled());

    shortcut(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Calculator::PrgLst[3], "3");
    EXPECT_EQ(programRow(1), "[ 1 ]");
    EXPECT_EQ(programRow(3), "[ 3 ]") << "the viewer shows the program again";
    app->menuBar()->Event_EnableMenuItems();
    EXPECT_EQ(item("mEditRedo")->text(), "&Redo CLEAR PRGM");
    shortcut(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(programRow(1), "");
    shortcut(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); // nothing left to redo
    EXPECT_EQ(programRow(1), "");
    shortcut(Qt::Key_Z, Qt::ControlModifier);
    shortcut(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(programRow(1), "") << "Ctrl+Shift+Z redoes too";
}

TEST_F(UndoInTheWindow, ItemsAreDisabledWhileAProgramRunsAndTheResetGivesBackItsTapeRows) {
    open();
    auto* tape = Panels::TapeContainer::getInstance();
    QtHost().printKey("[ SIN ]", "0.0000");
    key(5);
    app->menuBar()->Event_EnableMenuItems();
    EXPECT_EQ(item("mEditUndo")->text(), "&Undo 5");
    key(kRunStop); // runs the empty program: it stops at its first tick
    EXPECT_TRUE(Calculator::bPrgRun);
    app->menuBar()->Event_EnableMenuItems();
    EXPECT_FALSE(item("mEditUndo")->isEnabled());
    EXPECT_FALSE(item("mEditRedo")->isEnabled());
    EXPECT_EQ(item("mEditUndo")->text(), "&Undo");
    Calculator::bPrgRun = false;

    item("mEditReset")->trigger();
    EXPECT_TRUE(tape->rows().empty());
    app->menuBar()->Event_EnableMenuItems();
    EXPECT_EQ(item("mEditUndo")->text(), "&Undo Reset Calculator");
    item("mEditUndo")->trigger();
    ASSERT_EQ(tape->rows().size(), 1u);
    EXPECT_EQ(tape->rows()[0].c0, "[ SIN ]");
    app->menuBar()->Event_EnableMenuItems(); // as before any menu opens or shortcut acts
    item("mEditRedo")->trigger();
    EXPECT_TRUE(tape->rows().empty());
    // A setting is not undone: the format chosen in the menu stays.
    item("mFormatSCI")->trigger();
    app->menuBar()->Event_EnableMenuItems();
    item("mEditUndo")->trigger();
    EXPECT_EQ(Settings_Vars::fixMode, "SCI");
}

} // namespace
