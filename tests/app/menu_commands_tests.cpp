/*
 * Drives the menu commands directly and reads back what they leave behind: the scale and panel
 * flags, the calculator's stack, the clipboard and what the test host recorded. The window is
 * opened before a test body runs, so a command acts on a live layout, and its effect shows in the
 * window's geometry once it returns. State is shared through globals: a test sets flags or
 * registers, calls a command, then compares. Several tests run their rows on the same window
 * without a reset, so the order of rows and calls matters there.
 */
#include "app/menu_commands.h"

#include "app/about_window.h"
#include "engine/display.h"
#include "engine/entry.h"
#include "engine/stack.h"
#include "face/calc_container.h"
#include "functions/f/eval.h"
#include "ground/settings.h"
#include "ground/state.h"
#include "panels/tape_container.h"
#include "settings/settings_window.h"
#include "tests/app/shell_fixture.h"

#include <QClipboard>

namespace {

namespace GV = Global_Variables;
namespace S = Settings_Vars;
namespace C = Calculator;
using ShellTest::kWorkArea;

// Starts from an open window at scale 0.3, with a content area of 720 by 420. The geometry helpers
// read the window at the moment of the call, so they belong after the command under test.
class MenuCommandsTest : public ShellTest::Shell {
  protected:
    void SetUp() override {
        Shell::SetUp();
        open();
    }
    QSize content() const { return window()->contentSize(); }
    /// Where the whole window, frame included, stands centred in the work area.
    QPoint centredPos() const {
        // The frame's size depends on the current scale and panels, so the expected place is
        // worked out afresh after a command, not kept from before it.
        const QSize frame = window()->frameGeometry().size();
        return {(kWorkArea.w - frame.width()) / 2, (kWorkArea.h - frame.height()) / 2};
    }
    /// What the frame and the menu bar add to the content's height.
    int chromeH() const { return window()->frameGeometry().height() - content().height(); }
    bool wholeWindowOnScreen() const {
        return QRect(kWorkArea.x, kWorkArea.y, kWorkArea.w, kWorkArea.h).contains(window()->frameGeometry());
    }
    // Goes through the digit key one character at a time, which leaves number entry open (bEdit).
    // SetStack would fill X without an entry for a command to end.
    void keyNumber(const char* digits) {
        for (const char* d = digits; *d; ++d)
            C::Key0_9(std::string(1, *d));
    }
};

TEST_F(MenuCommandsTest, FixedSizesRelayoutAndCentre) {
    // The content is 2400 by 1400 times the scale: 0.4 gives 960 by 560.
    const struct {
        void (*command)();
        double scale;
        QSize content;
    } rows[] = {{MenuCommands::viewSmall, 0.25, {600, 350}},
                {MenuCommands::viewMedium, 0.4, {960, 560}},
                {MenuCommands::viewLarge, 0.5, {1200, 700}}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.scale);
        // Put off centre first, so that the position check shows the command itself centring the
        // window.
        window()->move(3, 4);
        r.command();
        EXPECT_EQ(GV::scrScale, r.scale);
        EXPECT_EQ(content(), r.content);
        EXPECT_EQ(window()->pos(), centredPos());
    }
}

TEST_F(MenuCommandsTest, MaximumSizeIsTheLargestWholeWindowInTheWorkAreaWithoutBounds) {
    GV::bWinTape = true;
    GV::bWinMem = true;
    window()->move(900, 600);
    MenuCommands::viewFull();
    // The height limits: the work area less the frame, the menu bar and the viewer.
    EXPECT_DOUBLE_EQ(GV::scrScale, (kWorkArea.h - chromeH() - 300) / 1400.0);
    EXPECT_EQ(content().height(), kWorkArea.h - chromeH());
    EXPECT_EQ(window()->pos(), centredPos());
    EXPECT_TRUE(wholeWindowOnScreen());
    GV::bWinTape = GV::bWinMem = false;
    MainWindow::setWorkAreaSource([] { return WindowLayout::Rect{0, 0, 3840, 2160}; });
    MenuCommands::viewFull();
    // Without panels the width would allow 3840 / 2400 = 1.6 and the height a little under 1.54,
    // so the height decides again. The result passes 1.0, the bound that holds a scale at opening.
    EXPECT_DOUBLE_EQ(GV::scrScale, (2160 - chromeH()) / 1400.0);
    EXPECT_GT(GV::scrScale, 1.0);
}

TEST_F(MenuCommandsTest, NoSizeCommandLeavesPartOfTheWindowOffTheScreen) {
    // The rows build on each other: the first two switch the tape and the viewer on, and both stay
    // on for the sizes after them.
    const struct {
        const char* name;
        void (*command)();
    } rows[] = {{"tape", MenuCommands::viewTape},      {"viewer", MenuCommands::viewMem},
                {"increase", MenuCommands::viewPlus5}, {"large", MenuCommands::viewLarge},
                {"medium", MenuCommands::viewMedium},  {"maximum", MenuCommands::viewFull}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // Near the far corner of the work area, where a larger window would reach past its edges.
        window()->move(1500, 800);
        r.command();
        EXPECT_TRUE(wholeWindowOnScreen())
            << window()->frameGeometry().x() << "," << window()->frameGeometry().y() << " "
            << window()->frameGeometry().width() << "x" << window()->frameGeometry().height();
    }
    // Both panels on a small work area: Large would not fit and takes the largest size that does.
    MainWindow::setWorkAreaSource([] { return WindowLayout::Rect{0, 0, 1366, 728}; });
    MenuCommands::viewLarge();
    // Large needs 700 for the face and 300 for the viewer, 1000 in height, and the work area has
    // 728. The fitted scale stays below 428 / 1400, about 0.31.
    EXPECT_LT(GV::scrScale, 0.5);
    EXPECT_DOUBLE_EQ(GV::scrScale, (728 - chromeH() - 300) / 1400.0);
    EXPECT_TRUE(QRect(0, 0, 1366, 728).contains(window()->frameGeometry()));
}

TEST_F(MenuCommandsTest, SizeStepsArePlainArithmetic) {
    // From 0.3 two steps up give 0.39999999999999997, not the medium size.
    MenuCommands::viewPlus5();
    MenuCommands::viewPlus5();
    // Compared exactly, and summed in the same order as the steps, because the rounding of each
    // addition is part of the result. A tolerant comparison would not tell this value from 0.4.
    EXPECT_EQ(GV::scrScale, 0.3 + 0.05 + 0.05);
    EXPECT_NE(GV::scrScale, 0.4);
    MenuCommands::viewMedium();
    MenuCommands::viewPlus5();
    MenuCommands::viewMinus5();
    EXPECT_EQ(GV::scrScale, 0.4);
    // Decrease stops at 0.25 and still relays the window out; Increase has no upper bound.
    MenuCommands::viewSmall();
    // A resize by hand changes the scale too. The events are processed first, so that the command
    // meets a window that has already taken the dragged size.
    window()->resize(1000, 1000);
    QApplication::processEvents();
    MenuCommands::viewSmall();
    // Taken after the size command has centred the window, so the check below shows that a
    // decrease at the lower bound does not move it.
    const QPoint at = window()->pos();
    MenuCommands::viewMinus5();
    EXPECT_EQ(GV::scrScale, 0.25);
    EXPECT_EQ(content(), QSize(600, 350));
    EXPECT_EQ(window()->pos(), at);
    // Increase has no bound of its own, but the window stays on the screen: its steps stop at the largest
    // whole window that fits the work area.
    for (int i = 0; i < 15; ++i)
        MenuCommands::viewPlus5();
    // Fifteen steps from 0.25 would reach 1.0 and a face 1400 high, more than the 1040 of the work
    // area.
    EXPECT_DOUBLE_EQ(GV::scrScale, (kWorkArea.h - chromeH()) / 1400.0);
    EXPECT_TRUE(wholeWindowOnScreen());
    // On a screen with room for it the steps are plain arithmetic again, past 1.
    MainWindow::setWorkAreaSource([] { return WindowLayout::Rect{0, 0, 3840, 2160}; });
    MenuCommands::viewSmall();
    for (int i = 0; i < 15; ++i)
        MenuCommands::viewPlus5();
    EXPECT_EQ(GV::scrScale, 1.0000000000000002);
    EXPECT_EQ(content(), QSize(2400, 1400));
}

TEST_F(MenuCommandsTest, PanelSwitchesToggleTheirCheckMarksAndComeBack) {
    GV::bPrint = true;
    const QSize before = content();
    MenuCommands::viewTape();
    EXPECT_TRUE(GV::bWinTape);
    EXPECT_TRUE(item("mViewTape")->isChecked());
    // The tape adds 250 to the width (720 + 250) and the viewer below adds 300 to the height (420
    // + 300).
    EXPECT_EQ(content(), QSize(970, 420));
    MenuCommands::viewMem();
    EXPECT_TRUE(item("mViewMem")->isChecked());
    EXPECT_EQ(content(), QSize(970, 720));
    MenuCommands::viewMem();
    MenuCommands::viewTape();
    EXPECT_FALSE(item("mViewTape")->isChecked());
    EXPECT_EQ(content(), before);
    EXPECT_TRUE(GV::bPrint); // hiding the tape does not stop printing
}

TEST_F(MenuCommandsTest, CopyWritesTheRealPartOrRefusesAMatrix) {
    const struct {
        C::RegStruct x;
        const char* clip;
        const char* message;
    } rows[] = {
        {C::Real(1.5), "1.5", nullptr},
        {C::RegStruct{"c", -0.1, 4.0}, "-0.1", nullptr},
        {C::RegStruct{"mA", 2.0, 2.0}, "untouched", "Can't copy a matrix"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.clip);
        host.messages.clear();
        // A known text is put there for each row, so a refused copy can be seen to leave the
        // clipboard alone. The complex row shows that only the real part is written.
        QGuiApplication::clipboard()->setText("untouched");
        C::Stk[C::kX] = r.x;
        MenuCommands::editCopy();
        EXPECT_EQ(QGuiApplication::clipboard()->text(), r.clip);
        EXPECT_EQ(host.messages,
                  r.message ? std::vector<std::string>{r.message} : std::vector<std::string>{});
    }
}

TEST_F(MenuCommandsTest, PasteDuringEntryLiftsTheKeyedNumberAndEndsEntry) {
    keyNumber("12");
    QGuiApplication::clipboard()->setText("2.5");
    MenuCommands::editPaste();
    EXPECT_EQ(C::Stk[C::kY].re, 12.0);
    EXPECT_EQ(C::Stk[C::kX].re, 2.5);
    EXPECT_FALSE(C::bEdit);
    // Entry is closed and lift is on, the state that makes the next digit push 2.5 up to Y instead
    // of extending or replacing it.
    EXPECT_TRUE(C::bLift);
    EXPECT_NE(C::dspLine.find("2.5000"), std::string::npos) << C::dspLine;
    // The next digit starts a new number that lifts the pasted one.
    C::Key0_9("7");
    EXPECT_EQ(C::Stk[C::kY].re, 2.5);
}

TEST_F(MenuCommandsTest, PasteAfterEnterOverwritesXAndKeepsItsImaginaryPart) {
    TestSupport::SetStack(3.0, 0, 0, 0);
    // ENTER has copied 3 into Y and turned lift off. X is then made complex by hand, so the paste
    // has an imaginary part to keep.
    C::Key36(); // ENTER: lift disabled
    C::Stk[C::kX].Ty = "c";
    C::Stk[C::kX].im = 4.0;
    QGuiApplication::clipboard()->setText("-8");
    MenuCommands::editPaste();
    EXPECT_EQ(C::Stk[C::kY].re, 3.0);
    EXPECT_EQ(C::Stk[C::kX], (C::RegStruct{"c", -8.0, 4.0}));
    // A paste that lifted would have pushed the 3 in Y up to Z.
    EXPECT_EQ(C::Stk[C::kZ].re, 0.0);
}

TEST_F(MenuCommandsTest, PasteRefusesTextThatIsNotOneFiniteNumber) {
    // The cases fail in different ways: no number, trailing text, values that are not finite,
    // 1e999 beyond the range of a double, and two numbers in one text.
    for (const char* text : {"", "abc", "1.5x", "inf", "nan", "1e999", "1 2"}) {
        SCOPED_TRACE(text);
        TestSupport::SetStack(1, 2, 3, 4);
        // With lift and printing on, a paste wrongly accepted would show in Y and on the tape as
        // well as in X.
        C::bLift = true;
        GV::bPrint = true;
        host.sounds.clear();
        host.rows.clear();
        QGuiApplication::clipboard()->setText(text);
        MenuCommands::editPaste();
        EXPECT_EQ(C::Stk[C::kX].re, 1.0);
        EXPECT_EQ(C::Stk[C::kY].re, 2.0);
        EXPECT_EQ(C::Stk[C::kT].re, 4.0);
        EXPECT_TRUE(host.rows.empty());
        // The sounds are cleared on each pass, so this means exactly one per refused text.
        EXPECT_EQ(host.soundNumbers(), std::vector<int64_t>{-1});
    }
}

TEST_F(MenuCommandsTest, PasteOverAMatrixDescriptorGivesAPlainNumber) {
    C::Stk[C::kX] = C::RegStruct{"mA", 3.0, 2.0};
    C::bLift = false;
    QGuiApplication::clipboard()->setText("3.7");
    MenuCommands::editPaste();
    // The whole register is compared: the matrix type and the 2.0 beside it must go too, unlike
    // the imaginary part of a complex X, which a paste keeps.
    EXPECT_EQ(C::Stk[C::kX], C::Real(3.7));
}

TEST_F(MenuCommandsTest, PastePrintsItsTapeRowWhilePrinting) {
    GV::bPrint = true;
    QGuiApplication::clipboard()->setText("42");
    MenuCommands::editPaste();
    ASSERT_EQ(host.rows.size(), 1u);
    EXPECT_EQ(host.rows[0].keys, "Paste");
    // The row shows X as it stands after the paste, in the current display format.
    EXPECT_EQ(host.rows[0].display, Global_Methods::DspReg(C::Stk[C::kX]));
}

TEST_F(MenuCommandsTest, ResetClearsMemoryAndTapeButKeepsTheSettings) {
    app->tape()->addRow("[ 1 ]", "1");
    TestSupport::SetStack(1, 2, 3, 4);
    C::Regs[5] = C::Real(9.0);
    C::PrgLst[1] = "42|21|11";
    S::fixMode = "SCI";
    S::nDecs = 6;
    GV::scrScale = 0.5;
    GV::bWinTape = true;
    MenuCommands::editReset();
    EXPECT_TRUE(app->tape()->rows().empty());
    EXPECT_EQ(C::Stk[C::kX].re, 0.0);
    EXPECT_EQ(C::Regs[5].re, 0.0);
    EXPECT_EQ(C::PrgLst[1], "");
    EXPECT_EQ(S::fixMode, "SCI");
    EXPECT_EQ(S::nDecs, 6);
    EXPECT_EQ(GV::scrScale, 0.5);
    EXPECT_TRUE(GV::bWinTape);
}

TEST_F(MenuCommandsTest, FileCommandsReachTheirWindowsAndEndEntry) {
    int save = 0, load = 0;
    // Counters stand in for the linked actions. The load one changes nothing, which is how a
    // cancelled load looks to the command, and entry must end even then.
    LayerLinks::links().openSaveSelection = [&] { ++save; };
    LayerLinks::links().memoryLoad = [&] { ++load; }; // the user cancels
    keyNumber("5");
    MenuCommands::fileLoad();
    EXPECT_EQ(load, 1);
    EXPECT_FALSE(C::bEdit);
    // Entry is opened again, since the load command has already ended the first one.
    keyNumber("6");
    MenuCommands::fileSettings();
    // A QPointer becomes null if the window is destroyed, so it never dangles after the close.
    QPointer<SettingsWindow> settings = SettingsWindow::instance();
    EXPECT_TRUE(settings->isVisible());
    settings->close();
    EXPECT_FALSE(C::bEdit);
    MenuCommands::fileSave();
    EXPECT_EQ(save, 1);
    MenuCommands::fileAbout();
    EXPECT_TRUE(WAbout::instance()->isVisible());
    WAbout::instance()->buClose_Action();
}

TEST_F(MenuCommandsTest, FormatsRedrawTheDisplayAtOnce) {
    TestSupport::SetStack(1234.5, 0, 0, 0);
    C::DisplayX();
    MenuCommands::format("SCI");
    EXPECT_EQ(S::fixMode, "SCI");
    // Kept before the mode is set back by hand. If the command had not redrawn, this would still
    // be the FIX text and the comparison below would fail.
    const std::string sci = C::dspLine;
    S::fixMode = "FIX";
    C::DisplayX();
    EXPECT_NE(C::dspLine, sci);
    // In program mode the program line stays on the display.
    C::bPrgMode = true;
    C::prgLine = 0;
    C::DisplayPrg();
    const std::string line = C::dspLine;
    MenuCommands::format("ENG");
    EXPECT_EQ(C::dspLine, line);
    EXPECT_EQ(S::fixMode, "ENG");
}

TEST_F(MenuCommandsTest, DigitsAndDecimalsAcceptOnlyTheirRanges) {
    S::bSpeak = true;
    S::nDecs = 12;
    S::nDigits = 16;
    MenuCommands::digits("10");
    EXPECT_EQ(S::nDigits, 10);
    // Decimals stay below the digit count, so going down to 10 digits pulls 12 decimals to 9.
    EXPECT_EQ(S::nDecs, 9);
    EXPECT_EQ(host.spoken, std::vector<std::string>{"Number of digits set to 10"});
    MenuCommands::decimals("12"); // not below the digit count: ignored
    EXPECT_EQ(S::nDecs, 9);
    MenuCommands::decimals("3");
    EXPECT_EQ(S::nDecs, 3);
    EXPECT_EQ(host.spoken.back(), "Number of Decimals set to 3");
    MenuCommands::digits("17");
    MenuCommands::digits("8");
    // Both 17 and 8 lie outside the accepted range and leave the earlier 10 in place.
    EXPECT_EQ(S::nDigits, 10);
}

TEST_F(MenuCommandsTest, DigitItemsActThroughTheirOwnCaption) {
    // The digits go first: 13 decimals are accepted only when the digit count is above 13.
    app->menuBar()->digitItems()[4]->trigger(); // "14"
    EXPECT_EQ(S::nDigits, 14);
    app->menuBar()->decimalItems()[13]->trigger(); // "13"
    EXPECT_EQ(S::nDecs, 13);
}

TEST_F(MenuCommandsTest, FormatMenuWorksWhileOffAndTheFaceStaysDark) {
    GV::bOFF = true;
    // Puts the face into its dark state before the commands run, so the last check would catch a
    // redraw that lights it again.
    CalcContainer::getInstance()->UpdateDisplay();
    MenuCommands::format("ALL");
    MenuCommands::digits("12");
    EXPECT_EQ(S::fixMode, "ALL");
    EXPECT_EQ(S::nDigits, 12);
    EXPECT_FALSE(CalcContainer::getInstance()->Display()->isVisible());
}

TEST_F(MenuCommandsTest, BoundItemsRunTheirCommands) {
    // Triggers the menu items themselves, which tests the binding from item to command and not
    // just the command.
    item("mViewLarge")->trigger();
    EXPECT_EQ(GV::scrScale, 0.5);
    item("mFormatSCI")->trigger();
    EXPECT_EQ(S::fixMode, "SCI");
    item("mViewTape")->trigger();
    EXPECT_TRUE(GV::bWinTape);
    EXPECT_TRUE(app->_mEditReset_Action());
}

TEST_F(MenuCommandsTest, CommandsWaitWhileAnEvaluationRuns) {
    C::bBusy = true;
    TestSupport::SetStack(1, 2, 3, 4);
    QGuiApplication::clipboard()->setText("9");
    MenuCommands::editPaste();
    MenuCommands::editReset();
    MenuCommands::viewLarge();
    MenuCommands::format("SCI");
    // Cleared by hand before the checks, as the flag is global. X, the scale and the format still
    // hold their starting values, so none of the four commands took effect while it was set.
    C::bBusy = false;
    EXPECT_EQ(C::Stk[C::kX].re, 1.0);
    EXPECT_EQ(GV::scrScale, 0.3);
    EXPECT_EQ(S::fixMode, "FIX");
}

} // namespace
