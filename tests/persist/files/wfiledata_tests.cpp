/*
 * Drives the window that asks which parts of the calculator's state to save, through its real
 * widgets, clicks and keys. The fixture's chooser stands for the file dialog and its host records
 * messages, so a test can tell a cancel, a refusal and a failed write apart. The window is reached
 * through instance(), which gives the same object while it is open; tests therefore close it at
 * the end, and those that check its destruction hold it in a QPointer.
 */
#include "persist/files/wfiledata.h"

#include "ground/state.h"
#include "tests/persist/files/data_folder_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

using SaveSelectionWindow = PersistTest::DataFolderTest;

// The order is that of the flags showWith takes: stack, registers, matrices, program, preferences.
std::vector<bool> ticks(const WFileData* w) {
    return {w->cbStk->isChecked(), w->cbRegs->isChecked(), w->cbMtx->isChecked(), w->cbPrgm->isChecked(),
            w->cbPref->isChecked()};
}

/// Opens the window as a caller does and waits until it is shown.
WFileData* openWindow() {
    // Focus and key events need a window that is really on screen, hence the wait.
    WFileData* w = WFileData::instance();
    w->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
    return w;
}

/// Lets a closed window be destroyed and reports whether it is gone.
bool closedAndGone(QPointer<WFileData> w) {
    // Qt carries out a deferred delete only from an event loop, which a test body doesn't return
    // to, so it is forced here. A window that still exists but is hidden counts as gone too.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return w.isNull() || !w->isVisible();
}

TEST_F(SaveSelectionWindow, OpensWithEveryBoxTickedAtItsFixedSize) {
    WFileData* w = openWindow();
    EXPECT_EQ(ticks(w), std::vector<bool>(5, true));
    EXPECT_EQ(w->windowTitle(), "Save Data");
    EXPECT_EQ(w->size(), QSize(200, 280));
    EXPECT_EQ(w->minimumSize(), QSize(200, 280));
    // Equal minimum and maximum sizes are what keep the user from resizing it.
    EXPECT_EQ(w->maximumSize(), QSize(200, 280));
    EXPECT_EQ(w->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(w->lblTitle->text(), "Select the data to Save");
    EXPECT_EQ(w->cbMtx->geometry(), QRect(30, 100, 150, 20));
    EXPECT_EQ(w->buOk->geometry(), QRect(110, 240, 80, 20));
    EXPECT_EQ(WFileData::instance(), w);
    // Leaves a picture beside the test program for a person to look at; nothing is compared with
    // it.
    w->grab().save(QCoreApplication::applicationDirPath() + "/wfiledata.png");
    w->close();
}

TEST_F(SaveSelectionWindow, ACallerSetsTheBoxesBeforeTheUserSeesThem) {
    // The stack list's "Save File...": its own part and the matrices.
    WFileData::showWith({true, false, true, false, false});
    WFileData* w = WFileData::instance();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(ticks(w), (std::vector<bool>{true, false, true, false, false}));
    w->close();
}

TEST_F(SaveSelectionWindow, TabMovesThroughTheControlsInTheirOrder) {
    WFileData* w = openWindow();
    // Without an active window focusWidget() would be null and the key presses would have no
    // target.
    QApplication::setActiveWindow(w);
    w->cbRegs->setFocus();
    // The walk starts from cbRegs, which is also the last entry, so seven Tabs make one full
    // round.
    const std::vector<QWidget*> order = {w->cbPrgm,   w->cbStk, w->cbPref, w->buOk,
                                         w->buCancel, w->cbMtx, w->cbRegs};
    for (size_t i = 0; i < order.size(); ++i) {
        SCOPED_TRACE(i);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), order[i]);
    }
    w->close();
}

TEST_F(SaveSelectionWindow, CancelAndEscapeCloseWithoutSavingAndTheNextOneStartsTicked) {
    for (int escape = 0; escape < 2; ++escape) {
        SCOPED_TRACE(escape);
        QPointer<WFileData> w = openWindow();
        // Two boxes are cleared so that the next window's ticks show a fresh start and not a kept
        // state.
        w->cbStk->setChecked(false);
        w->cbPref->setChecked(false);
        if (escape)
            QTest::keyClick(w->cbRegs, Qt::Key_Escape);
        else
            w->buCancel->click();
        EXPECT_TRUE(closedAndGone(w));
        EXPECT_EQ(ticks(WFileData::instance()), std::vector<bool>(5, true));
    }
    EXPECT_TRUE(files().isEmpty());
    // No suggested name means that the file dialog was never opened.
    EXPECT_TRUE(chooser.suggested.isEmpty());
}

TEST_F(SaveSelectionWindow, OkWithNothingTickedKeepsTheWindowAndItsTicks) {
    WFileData* w = openWindow();
    for (QCheckBox* b : {w->cbStk, w->cbRegs, w->cbMtx, w->cbPrgm, w->cbPref})
        b->setChecked(false);
    w->buOk->click();
    EXPECT_EQ(host.messages, std::vector<std::string>{"At least One data type should be selected"});
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(ticks(w), std::vector<bool>(5, false));
    // The empty selection is refused before the file dialog is reached.
    EXPECT_TRUE(chooser.suggested.isEmpty());
    w->close();
}

TEST_F(SaveSelectionWindow, ReturnSavesTheTickedPartsAndCloses) {
    Calculator::PrgLst[1] = "20";
    chooser.saveAnswer = path("Prog.t3k");
    QPointer<WFileData> w = openWindow();
    w->cbStk->setChecked(false);
    w->cbRegs->setChecked(false);
    w->cbMtx->setChecked(false);
    w->cbPref->setChecked(false);
    // The key goes to a check box, not to the OK button: Return has to save from there as well.
    QTest::keyClick(w->cbPrgm, Qt::Key_Return);
    // The exact text shows that the unticked parts are left out altogether, and that of the
    // program only the line in use is written.
    EXPECT_EQ(contents("Prog.t3k"), R"({"ID":"T3K","TYPE":"MEMORY","LOGIC":"RPN","PRG":{"001":"20"}})");
    EXPECT_EQ(chooser.suggested, "Memory.T3K");
    EXPECT_TRUE(closedAndGone(w));
}

TEST_F(SaveSelectionWindow, CancelledSaveDialogClosesAndAFailedWriteKeepsTheWindow) {
    QPointer<WFileData> w = openWindow();
    // The chooser has no answer yet, so this is a cancelled file dialog.
    w->buOk->click();
    EXPECT_TRUE(host.errorBoxes.empty()) << "a cancel is no error";
    EXPECT_TRUE(closedAndGone(w));

    // The folder doesn't exist, so a file is chosen but writing it fails.
    chooser.saveAnswer = path("no-such-folder/x.t3k");
    w = openWindow();
    w->cbPrgm->setChecked(false);
    w->buOk->click();
    EXPECT_EQ(host.messages.size(), 1u);
    EXPECT_FALSE(closedAndGone(w));
    // The selection survives the failure, so the user can try another place without ticking again.
    EXPECT_FALSE(w->cbPrgm->isChecked());
    w->close();
}

} // namespace
