/*
 * Drives the settings window through its own lists, buttons and key fields, and compares the
 * outcome with the global settings, the sounds and speech recorded by the host, and the hook calls
 * recorded by the fixture. Most tests set globals, open the window, clear the records made by
 * opening, act on a widget and then compare. Tests of the bare layout build a SettingsWindow
 * directly, while the others go through instance(), which applies the settings in force to the
 * lists. Since settings and window outlive a single step, a window has to be discarded before a
 * fresh one can be opened on changed settings.
 */
#include "settings/settings_window.h"

#include "dispatch/calculator_reset.h"
#include "engine/display.h"
#include "face/gui_vars.h"
#include "ground/globals.h"
#include "ground/settings.h"
#include "ground/state.h"
#include "persist/format/settings_file.h"
#include "settings/key_equiv_container.h"
#include "settings/key_field.h"
#include "tests/settings/settings_test_support.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

namespace S = Settings_Vars;
namespace GV = Global_Variables;
using SettingsTestSupport::SettingsFixture;
using Sounds = std::vector<std::pair<int64_t, int64_t>>;
using Texts = std::vector<std::string>;

using ListOf = QComboBox* (SettingsWindow::*)() const;

// Ends the window the way closing it does: deleted once the event loop runs.
void discard(QPointer<SettingsWindow>& w) {
    // The QPointer turns null once the window is deleted, so a test that has already closed its
    // window can still pass through here.
    if (w) w->close();
    // Delivers the pending deletion at once, because no event loop runs between two steps of a
    // test. Without it the old window would still exist when the next one is asked for.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Adds one tracked window to the settings fixture. The QPointer owns nothing: it only follows the
// window and shows whether it has been deleted.
class SettingsWindowTest : public SettingsFixture {
  protected:
    // The window goes first, while the host and the hooks still point at this fixture. The base
    // class then detaches both and resets the engine.
    void TearDown() override {
        discard(window);
        SettingsFixture::TearDown();
    }
    // Opens without showing. Until the window is discarded, a further call returns the same one,
    // so tests that need focus or key input call Show() on the result themselves.
    SettingsWindow* open() {
        window = SettingsWindow::instance();
        return window;
    }
    QPointer<SettingsWindow> window;
};

TEST_F(SettingsWindowTest, WindowIsAFixedModalDialogWithFiveGroups) {
    auto w = std::make_unique<SettingsWindow>();
    EXPECT_EQ(w->windowTitle(), "Calculator Settings");
    EXPECT_EQ(w->size(), QSize(640, 690));
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    EXPECT_EQ(w->minimumSize(), QSize(640, 690));
    EXPECT_EQ(w->maximumSize(), QSize(640, 690));
    EXPECT_EQ(w->windowModality(), Qt::ApplicationModal);
    EXPECT_FALSE(w->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(w->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(w->isHidden());

    const struct {
        QGroupBox* box;
        QString title;
        QRect rect;
    } groups[] = {{w->gNumbers(), "Numbers", {20, 5, 290, 130}},
                  {w->gSounds(), "Sounds", {330, 5, 290, 130}},
                  {w->gInterface(), "Interface", {20, 145, 600, 55}},
                  {w->gBehavior(), "Behavior", {20, 210, 600, 80}},
                  {w->gKeyboard(), "Keyboard Shortcuts", {10, 310, 620, 330}}};
    for (const auto& g : groups) {
        SCOPED_TRACE(g.title.toStdString());
        EXPECT_EQ(g.box->title(), g.title);
        EXPECT_EQ(g.box->geometry(), g.rect);
    }
    // mapTo gives the position within the window, whatever widgets lie between. The group stands
    // at (10, 310), so the editor's offset inside it is (10, 30).
    EXPECT_EQ(w->kbdEquiv()->mapTo(w.get(), QPoint(0, 0)), QPoint(20, 340));
    // The editor reaches lower than its picture alone would, for the bands of its key fields, and still
    // stands inside its group.
    EXPECT_EQ(w->kbdEquiv()->size(), QSize(600, 295));
    // Both rectangles are in the group's coordinates. The editor ends at 10 + 600 = 610 across and
    // 30 + 295 = 325 down, within the group's 620 by 330.
    EXPECT_TRUE(w->gKeyboard()->rect().contains(w->kbdEquiv()->geometry()));
    EXPECT_EQ(w->buOk()->text(), "Close");
    EXPECT_EQ(w->buOk()->toolTip(), "Close the settings window");
    EXPECT_EQ(w->buOk()->geometry(), QRect(470, 650, 80, 20));
    EXPECT_TRUE(w->buOk()->isDefault());
    EXPECT_EQ(w->buDefault()->text(), "Defaults");
    EXPECT_EQ(w->buDefault()->toolTip(), "Set default factory settings");
    EXPECT_EQ(w->buDefault()->geometry(), QRect(90, 650, 80, 20));
    EXPECT_FALSE(w->buDefault()->isDefault());
}

// The window is built without instance(), so each list still shows the row it was constructed with
// and not the setting in force. Effects Volume shows "10" although the setting is 50, and Spoken
// Feedback shows "ON" although factory speech is off.
TEST_F(SettingsWindowTest, ListsShowTheirRowsLabelsAndStoredRowsAndBuildingChangesNothing) {
    auto w = std::make_unique<SettingsWindow>();
    const struct {
        QComboBox* list;
        QLabel* label;
        QString labelText;
        QRect listRect;
        int rows;
        QString first, last, stored;
        QString tip;
    } lists[] = {
        {w->ppNumFormat(),
         w->lblNumFormat(),
         "Number Format",
         {190, 30, 80, 20},
         4,
         "FIX",
         "ALL",
         "FIX",
         "Select the display number format"},
        {w->ppNdecs(),
         w->lblNdecs(),
         "Number of Decimals",
         {190, 55, 80, 20},
         16,
         "0",
         "15",
         "4",
         "Select the number of decimals to show"},
        {w->ppDecSep(),
         w->lblDecSep(),
         "Decimal Separator",
         {190, 80, 80, 20},
         2,
         "Dot",
         "Comma",
         "Dot",
         "Select comma or period for decimal separation"},
        {w->ppNdigits(),
         w->lblNdigits(),
         "Number of Digits",
         {190, 105, 80, 20},
         7,
         "10",
         "16",
         "10",
         "Select the number of digits to show in the display"},
        {w->ppClkSound(),
         w->lblClkSound(),
         "Click Sound",
         {500, 30, 80, 20},
         2,
         "ON",
         "OFF",
         "ON",
         "Enable Key click feedback sound"},
        {w->ppClkVol(),
         w->lblClkVol(),
         "Click Volume",
         {500, 55, 80, 20},
         11,
         "0",
         "10",
         "10",
         "Set the Key click volume"},
        {w->ppEffSound(),
         w->lblEffSound(),
         "Sound Effects",
         {500, 80, 80, 20},
         2,
         "ON",
         "OFF",
         "ON",
         "Enable other feedback sound"},
        {w->ppEffVol(),
         w->lblEffVol(),
         "Effects Volume",
         {500, 105, 80, 20},
         11,
         "0",
         "10",
         "10",
         "Set other sound effects volume"},
        {w->ppDspBrght(),
         w->lblDspBrght(),
         "Display Brightness",
         {190, 170, 80, 20},
         9,
         "1",
         "9",
         "9",
         "Set the display brightness"},
        {w->ppHighLight(),
         w->lblHighLight(),
         "Highlight 'f' and 'g'",
         {500, 170, 80, 20},
         2,
         "ON",
         "OFF",
         "ON",
         "Enable \"f\" and \"g\" functions highlight"},
        {w->ppInsPrgm(),
         w->lblInsPrgm(),
         "Insert Program Line",
         {160, 235, 110, 20},
         2,
         "Insert",
         "Replace",
         "Insert",
         "Behavior for entering new key codes In PRGM mode."},
        {w->ppSpoken(),
         w->lblSpoken(),
         "Spoken Feedback",
         {500, 235, 80, 20},
         2,
         "ON",
         "OFF",
         "ON",
         "Enable key function spoken feedback"},
        {w->ppExecPrgm(),
         w->lblPrgmExec(),
         "Program Execution",
         {160, 260, 110, 20},
         2,
         "Normal",
         "Fast",
         "Normal",
         "Select Program execution speed."},
        {w->ppOnKey(),
         w->lblOPT(),
         "ON Key Function ",
         {440, 260, 140, 20},
         2,
         "Calculator OFF",
         "Quit Application",
         "Calculator OFF",
         "Select ON key behavior"},
    };
    for (const auto& l : lists) {
        SCOPED_TRACE(l.labelText.toStdString());
        EXPECT_EQ(l.label->text(), l.labelText);
        // List positions are compared in window coordinates, so the expected rectangles don't
        // depend on which group box holds a list.
        EXPECT_EQ(QRect(l.list->mapTo(w.get(), QPoint(0, 0)), l.list->size()), l.listRect);
        EXPECT_EQ(l.list->count(), l.rows);
        EXPECT_EQ(l.list->itemText(0), l.first);
        EXPECT_EQ(l.list->itemText(l.rows - 1), l.last);
        EXPECT_EQ(l.list->currentText(), l.stored);
        EXPECT_EQ(l.list->toolTip(), l.tip);
    }
    EXPECT_EQ(w->lblClkSound()->toolTip(), "Key click feedback sound ON or OFF");
    EXPECT_EQ(w->lblNdecs()->toolTip(), "");
    EXPECT_EQ(S::iEffVol, 50); // the stored row "10" was not applied
    // Filling the lists during construction must not run their change handling, which would leave
    // a preview sound or a redraw in these records.
    EXPECT_TRUE(host.sounds.empty());
    EXPECT_TRUE(calls.empty());
}

// Opening moves the lists from their constructed rows to the settings. Effects Volume goes from
// "10" to "5" for a setting of 50 and so plays its preview, while Click Volume already stands at
// "10" for 100 and stays silent.
TEST_F(SettingsWindowTest, OpeningOnFactorySettingsPlaysOneEffectSoundAndShowsTheFactoryRows) {
    open();
    // Each pair ends with the volume in force. Its first number is 4 for the effects preview and 1
    // for the click preview.
    EXPECT_EQ(host.sounds, (Sounds{{4, 50}}));
    EXPECT_TRUE(host.spoken.empty());
    EXPECT_EQ(window->ppEffVol()->currentText(), "5");
    EXPECT_EQ(window->ppSpoken()->currentText(), "OFF");
    EXPECT_EQ(window->ppClkVol()->currentText(), "10");
    EXPECT_EQ(window->ppDspBrght()->currentText(), "9");
    EXPECT_EQ(S::iEffVol, 50);
    EXPECT_FALSE(S::bSpeak);
    EXPECT_EQ(window->kbdEquiv()->efT(11)->text(), "a");

    clearRecords();
    EXPECT_EQ(SettingsWindow::instance(), window.data()); // the same window, nothing selected again
    EXPECT_TRUE(host.sounds.empty());
}

TEST_F(SettingsWindowTest, ANewWindowShowsTheSettingsInForceAndRowsWriteTheirOwnValuesBack) {
    open();
    window->ppNdecs()->setCurrentIndex(2);
    // Without this, the next open() would return the existing window, which would not pick up the
    // globals assigned below.
    discard(window);
    S::nDecs = 7;
    // Volume rows stand for tens, so 55 selects row "5", and that row writes its own value of 50
    // back. Opening can therefore round a setting that lies between two rows.
    S::iClickVol = 55;
    // The lower-case spelling is not accepted as the SCI row: the list ends on FIX and the setting
    // is rewritten to match it.
    S::fixMode = "sci";

    clearRecords();
    open();
    EXPECT_EQ(window->ppNdecs()->currentText(), "7");
    EXPECT_EQ(window->ppClkVol()->currentText(), "5");
    EXPECT_EQ(S::iClickVol, 50);
    // Both volume lists leave their constructed row "10" here, so both previews play, the click
    // before the effect.
    EXPECT_EQ(host.sounds, (Sounds{{1, 50}, {4, 50}}));
    EXPECT_EQ(S::fixMode, "FIX");
    EXPECT_EQ(window->ppNumFormat()->currentText(), "FIX");
}

// One list change and all it may cause. The list is held as a pointer to its accessor, because
// every case opens its own window and no list exists yet when the table is built.
struct ChangeCase {
    const char* name;
    ListOf list;
    int row;
    // Evaluated after the row is chosen, since it reads the global settings as they stand at that
    // moment.
    std::function<bool()> setting;
    Sounds sounds;
    Texts spoken;
    Texts calls;
};

// Runs every case from factory settings with speech on. Sounds, speech and hook calls are compared
// in full and in order, so an extra side effect fails a case just as a missing one does. Row
// indexes translate differently by list: row 2 means 2 decimals but 12 digits, and row 3 of a
// volume means 30.
TEST_F(SettingsWindowTest, EachListChangesItsSettingAtOnceWithItsPreviewSpeechAndRedraw) {
    using W = SettingsWindow;
    const ChangeCase cases[] = {
        {"format",
         &W::ppNumFormat,
         1,
         [] { return S::fixMode == "SCI"; },
         {},
         {"Display format set to SCI"},
         {"dspNumber +1.0000  +00", "updateViewer"}},
        {"decimals",
         &W::ppNdecs,
         2,
         [] { return S::nDecs == 2; },
         {},
         {"Number of decimals set to 2"},
         {"updateDisplay", "updateViewer"}},
        {"comma",
         &W::ppDecSep,
         1,
         [] { return S::decSep == "," && S::thSep == "."; },
         {},
         {},
         {"updateDisplay", "updateViewer"}},
        {"digits",
         &W::ppNdigits,
         2,
         [] { return S::nDigits == 12; },
         {},
         {"Number of digits set to 12"},
         {"repaintBezel", "dspNumber +1.0000       ", "updateViewer"}},
        {"click off", &W::ppClkSound, 1, [] { return !S::bClickSnd; }, {}, {}, {}},
        {"click volume 0", &W::ppClkVol, 0, [] { return S::iClickVol == 0; }, {{1, 0}}, {}, {}},
        {"click volume 3", &W::ppClkVol, 3, [] { return S::iClickVol == 30; }, {{1, 30}}, {}, {}},
        {"effects off", &W::ppEffSound, 1, [] { return !S::bEffSnd; }, {}, {}, {}},
        {"effects volume 10", &W::ppEffVol, 10, [] { return S::iEffVol == 100; }, {{4, 100}}, {}, {}},
        {"replace", &W::ppInsPrgm, 1, [] { return !S::bPrgIns; }, {}, {"Program Replace line mode"}, {}},
        {"fast", &W::ppExecPrgm, 1, [] { return S::bFast; }, {}, {"Program execution speed set to fast"}, {}},
        {"quit", &W::ppOnKey, 1, [] { return S::bOnKeyQuit; }, {}, {}, {}},
        {"speech off", &W::ppSpoken, 1, [] { return !S::bSpeak; }, {}, {}, {}},
        {"brightness 6",
         &W::ppDspBrght,
         5,
         [] {
             // Brightness rows start at 1, so index 5 selects brightness 6. The colour has to
             // change along with the number.
             return S::iDspBrth == 6 && Gui_Vars::colorDsp == Gui_Vars::Rgb{174, 191, 150};
         },
         {},
         {},
         {"repaintBezel", "repaintDisplay", "repaintViewer", "repaintTape"}},
        {"brightness 1",
         &W::ppDspBrght,
         0,
         [] {
             return S::iDspBrth == 1 && Gui_Vars::colorDsp == Gui_Vars::Rgb{116, 127, 100};
         },
         {},
         {},
         {"repaintBezel", "repaintDisplay", "repaintViewer", "repaintTape"}},
        {"highlight off", &W::ppHighLight, 1, [] { return !S::bHilight; }, {}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The settings are global and keep the previous case's change, so they are reset before
        // the window reads them.
        CalculatorReset::reset(CalculatorReset::Scope::Factory);
        // The 1 is the number that appears as "+1.0000" in the expected dspNumber calls.
        TestSupport::SetStack(1, 0, 0, 0);
        open();
        // Speech is turned on behind the list's back, so its row has to be brought into line by
        // hand. Blocking signals keeps that move from announcing itself, and standing on row 0
        // makes the later choice of row 1 in the "speech off" case a real change.
        S::bSpeak = true;
        window->ppSpoken()->blockSignals(true);
        window->ppSpoken()->setCurrentIndex(0);
        window->ppSpoken()->blockSignals(false);
        // Marks the viewer and tape as shown, for the cases that expect their update and repaint
        // hooks.
        GV::bWinMem = GV::bWinTape = true;
        const std::string shown = Calculator::dspLine;
        // Drops what opening recorded, such as the effects preview, so that only the chosen row is
        // measured.
        clearRecords();

        (window->*c.list)()->setCurrentIndex(c.row);
        EXPECT_TRUE(c.setting());
        EXPECT_EQ(host.sounds, c.sounds);
        EXPECT_EQ(host.spoken, c.spoken);
        EXPECT_EQ(calls, c.calls);
        // Comparing accessor pointers picks out the two brightness cases.
        if (c.list == &W::ppDspBrght) {
            EXPECT_EQ(Calculator::dspLine, shown); // repainted in the new colour, the text kept
        }
        // The next case needs a new window that reads the freshly reset settings.
        discard(window);
    }
}

// The records are not cleared after opening, so the expected sounds begin with the opening effects
// preview.
TEST_F(SettingsWindowTest, ChoosingOnOrInsertOrNormalSpeaksThoseChoices) {
    open();
    window->ppSpoken()->setCurrentIndex(0); // speech was off: turning it on confirms it
    EXPECT_TRUE(S::bSpeak);
    // Insert is already the factory row, and choosing it again would change nothing. Each pair of
    // steps therefore leaves the first row before returning to it.
    window->ppInsPrgm()->setCurrentIndex(1);
    window->ppInsPrgm()->setCurrentIndex(0);
    window->ppExecPrgm()->setCurrentIndex(1);
    window->ppExecPrgm()->setCurrentIndex(0);
    window->ppClkSound()->setCurrentIndex(1);
    window->ppClkSound()->setCurrentIndex(0);
    EXPECT_EQ(host.spoken,
              (Texts{"Spoken Feedback Enabled", "Program Replace line mode", "Program Insert line mode",
                     "Program execution speed set to fast", "Program execution speed set to normal"}));
    // Turning the click sound off is silent. Turning it back on plays a click at the factory
    // volume of 100, and neither step is spoken.
    EXPECT_EQ(host.sounds, (Sounds{{4, 50}, {1, 100}}));
}

// In program mode the display holds a program line and not the stack's 1234.5. The format lists
// must redraw that line unchanged, since reformatting the number would replace it.
TEST_F(SettingsWindowTest, FormatListsRedrawTheProgramLineInProgramMode) {
    TestSupport::SetStack(1234.5, 0, 0, 0);
    Calculator::PrgLst[1] = "42|21|11";
    Calculator::prgLine = 1;
    Calculator::bPrgMode = true;
    Calculator::DisplayPrg();
    const std::string programLine = Calculator::dspLine;
    open();
    clearRecords();

    window->ppNumFormat()->setCurrentIndex(1);
    window->ppNdigits()->setCurrentIndex(3);
    window->ppNdecs()->setCurrentIndex(1);
    window->ppDecSep()->setCurrentIndex(1);
    EXPECT_EQ(Calculator::dspLine, programLine);
    // Each list keeps its own way of redrawing: format and digits send the text through dspNumber,
    // digits after repainting the bezel, while decimals and separator call updateDisplay.
    EXPECT_EQ(calls, (Texts{"dspNumber " + programLine, "repaintBezel", "dspNumber " + programLine,
                            "updateDisplay", "updateDisplay"}));
}

TEST_F(SettingsWindowTest, ABrightnessOfZeroShowsNoRowAndStaysZero) {
    S::iDspBrth = 0;
    // Assigning the setting directly doesn't touch the colour, so the matching colour is set here
    // for the later comparison to mean something.
    Gui_Vars::colorDsp = Gui_Vars::DisplayColor(0);
    open();
    // The rows run from 1 to 9, so 0 has no match and nothing is selected. Falling back to a row
    // would write that row's brightness over the 0.
    EXPECT_EQ(window->ppDspBrght()->currentIndex(), -1);
    EXPECT_EQ(S::iDspBrth, 0);
    EXPECT_EQ(Gui_Vars::colorDsp, Gui_Vars::DisplayColor(0));
    discard(window);
    EXPECT_EQ(S::iDspBrth, 0);
}

// Index -1 clears a list's selection and still counts as a change of index. A handler that took it
// for a row would store nonsense, for example a volume of -1 * 10 = -10.
TEST_F(SettingsWindowTest, NoListChangesItsSettingWhenItShowsNoRow) {
    using W = SettingsWindow;
    open();
    // With speech on, a handler that announced the missing row would leave a trace in host.spoken.
    S::bSpeak = true;
    const ListOf lists[] = {&W::ppNumFormat, &W::ppNdecs,    &W::ppDecSep,   &W::ppNdigits,  &W::ppClkSound,
                            &W::ppClkVol,    &W::ppEffSound, &W::ppEffVol,   &W::ppInsPrgm,  &W::ppExecPrgm,
                            &W::ppOnKey,     &W::ppSpoken,   &W::ppDspBrght, &W::ppHighLight};
    clearRecords();
    for (ListOf list : lists)
        (window->*list)()->setCurrentIndex(-1);
    EXPECT_EQ(S::fixMode, "FIX");
    EXPECT_EQ(S::nDecs, 4);
    EXPECT_EQ(S::decSep, ".");
    EXPECT_EQ(S::nDigits, 10);
    EXPECT_TRUE(S::bClickSnd && S::bEffSnd && S::bHilight && S::bPrgIns && S::bSpeak);
    EXPECT_FALSE(S::bFast || S::bOnKeyQuit);
    EXPECT_EQ(S::iClickVol, 100);
    EXPECT_EQ(S::iEffVol, 50);
    EXPECT_EQ(S::iDspBrth, 9);
    EXPECT_TRUE(host.sounds.empty());
    EXPECT_TRUE(host.spoken.empty());
    EXPECT_TRUE(calls.empty());
}

TEST_F(SettingsWindowTest, DefaultsRestoresTheFactorySettingsButTraceAndRefreshesTheFaceTooltips) {
    S::fixMode = "SCI";
    S::nDecs = 2;
    S::iDspBrth = 3;
    S::bSpeak = true;
    S::bTrace = true;
    GV::angMode = "RAD";
    // The table leads from a character code to a key index. These two steps move key 11 from 'a'
    // to 'x' before the window opens, so the editor starts out showing the changed assignment.
    S::keyAsciiEquiv.erase('a');
    S::keyAsciiEquiv.set('x', 11);
    open();
    EXPECT_EQ(window->kbdEquiv()->efT(11)->text(), "x");
    clearRecords();

    window->buDefault()->click();
    EXPECT_EQ(S::fixMode, "FIX");
    EXPECT_EQ(S::nDecs, 4);
    EXPECT_EQ(S::iDspBrth, 9);
    EXPECT_FALSE(S::bSpeak);
    EXPECT_EQ(GV::angMode, "DEG");
    // The trace flag was set above and is the one setting here that has to survive Defaults.
    EXPECT_TRUE(S::bTrace);
    EXPECT_EQ(S::keyAsciiEquiv.find('a'), 11);
    EXPECT_EQ(S::keyAsciiEquiv.find('x'), std::nullopt);
    EXPECT_EQ(window->ppNumFormat()->currentText(), "FIX");
    EXPECT_EQ(window->ppNdecs()->currentText(), "4");
    EXPECT_EQ(window->ppDspBrght()->currentText(), "9");
    EXPECT_EQ(window->kbdEquiv()->efT(11)->text(), "a");
    // The recorder keeps one entry per key index, so this counts 39 different keys and not 39
    // calls.
    EXPECT_EQ(tooltips.size(), 39u);
    EXPECT_EQ(tooltips[11], ""); // cleared, then rebuilt by the face from the restored table
    // back() on an empty vector is undefined, so the test stops here if no hook was called.
    ASSERT_FALSE(calls.empty());
    // The refresh must come after the redraws caused by the moving lists, and after the tooltips
    // were cleared, or the face would be left with empty ones.
    EXPECT_EQ(calls.back(), "refreshKeyTooltips");
    // Carries out any deletion still pending. Had Defaults closed the window, the pointer would be
    // null in the next check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window.isNull()); // Defaults keeps the window open
}

// Every list already stands on its factory row, so none changes and none redraws or plays a
// preview. The angle mode has no list in this window and is still restored.
TEST_F(SettingsWindowTest, DefaultsOnFactorySettingsRedrawsNothing) {
    open();
    GV::angMode = "GRAD";
    clearRecords();
    window->buDefault()->click();
    EXPECT_EQ(GV::angMode, "DEG");
    EXPECT_EQ(calls, (Texts{"refreshKeyTooltips"}));
    EXPECT_TRUE(host.sounds.empty());
}

// Which panels are shown and how large the window is are the window's own state: Defaults leaves them,
// and the redraws of the lists it moves reach the shown viewer and tape, which go on following the
// calculator. The settings file still records the window as it stands.
TEST_F(SettingsWindowTest, DefaultsLeavesTheWindowLayoutAndRedrawsTheShownPanels) {
    GV::bWinTape = GV::bWinMem = true;
    GV::scrScale = 0.5;
    // Format and brightness have to differ from the factory values, or Defaults would move no list
    // and there would be no redraw to look for.
    S::fixMode = "SCI";
    S::iDspBrth = 3;
    open();
    clearRecords();
    window->buDefault()->click();
    EXPECT_TRUE(GV::bWinTape);
    EXPECT_TRUE(GV::bWinMem);
    EXPECT_EQ(GV::scrScale, 0.5);
    EXPECT_EQ(S::fixMode, "FIX");
    EXPECT_EQ(S::iDspBrth, 9);
    // Only the presence of these calls is checked, not their order or number. The first comes from
    // the format list, the other two from the brightness list.
    for (const char* redraw : {"updateViewer", "repaintViewer", "repaintTape"})
        EXPECT_NE(std::find(calls.begin(), calls.end(), redraw), calls.end()) << redraw;
    const std::string saved = SettingsFile::SettingsText();
    // The search text joins the three layout entries, so they have to be adjacent and in this
    // order in the saved settings.
    EXPECT_NE(saved.find(R"("WScale":0.5,"WTape":true,"WMem":true)"), std::string::npos) << saved;
}

// Two decimals and a removed 'a' are in force before each way of closing. Finding both afterwards
// shows that closing neither undid them nor, for Return on the Defaults button, ran Defaults.
TEST_F(SettingsWindowTest, CloseAndEscapeCloseTheWindowAndKeepTheSettings) {
    const struct {
        const char* name;
        std::function<void(SettingsWindow*)> act;
    } ways[] = {
        {"Close", [](SettingsWindow* w) { w->buOk()->click(); }},
        {"Escape", [](SettingsWindow* w) { QTest::keyClick(w->ppNdecs(), Qt::Key_Escape); }},
        {"Escape on Defaults",
         [](SettingsWindow* w) {
             w->buDefault()->setFocus();
             QTest::keyClick(w->buDefault(), Qt::Key_Escape);
         }},
        {"Return on Defaults", [](SettingsWindow* w) { QTest::keyClick(w->buDefault(), Qt::Key_Return); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        // Each way starts from factory settings, so the change to two decimals is made anew every
        // time.
        CalculatorReset::reset(CalculatorReset::Scope::Factory);
        open()->Show();
        window->ppNdecs()->setCurrentIndex(2);
        S::keyAsciiEquiv.erase('a');

        way.act(window);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window.isNull());
        EXPECT_EQ(S::nDecs, 2);
        EXPECT_EQ(S::keyAsciiEquiv.find('a'), std::nullopt);
    }
}

TEST_F(SettingsWindowTest, OpeningLeavesTheFocusOnNoKeyField) {
    open()->Show();
    // Keyboard focus follows the active window, so the test waits for activation before it asks
    // who holds it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QWidget* focus = window->focusWidget();
    // The cast also yields null when no widget has the focus at all, which is why the next check
    // names the expected holder.
    EXPECT_EQ(qobject_cast<KeyField*>(focus), nullptr);
    EXPECT_EQ(focus, window->gKeyboard());

    // A key typed now assigns nothing.
    const auto before = S::keyAsciiEquiv.pairs();
    QTest::keyClick(window, Qt::Key_A);
    EXPECT_EQ(S::keyAsciiEquiv.pairs(), before);
}

// Clicks the editor's surroundings, which must not take the focus. Each point is local to its
// widget: (300, 300) in the window falls in the gap between Behavior, which ends at 290, and
// Keyboard Shortcuts, which starts at 310.
TEST_F(SettingsWindowTest, AClickBesideTheKeyFieldsLeavesTheFocusInTheFieldLastPressed) {
    open()->Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    KeyEquivContainer* editor = window->kbdEquiv();
    const struct {
        const char* name;
        QWidget* widget;
        QPoint at;
    } places[] = {
        {"keyboard picture", editor->keyboard(), {300, 5}},
        {"editor below the picture", editor, {20, 260}},
        {"group caption", window->gKeyboard(), {5, 5}},
        {"window", window, {300, 300}},
    };
    for (const auto& p : places) {
        SCOPED_TRACE(p.name);
        // Presses the field again for every place, so that one failure doesn't carry over to the
        // next.
        QTest::mouseClick(editor->efT(3), Qt::LeftButton);
        QTest::mouseClick(p.widget, Qt::LeftButton, {}, p.at);
        EXPECT_EQ(QApplication::focusWidget(), editor->efT(3));
    }
    // Typing into whichever widget has the focus proves that the field still accepts a key, and
    // not merely that it is reported as focused.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_X, Qt::NoModifier);
    EXPECT_EQ(S::keyAsciiEquiv.find('x'), 3);
}

// In a dialog these keys would normally press the default button, close the window and move the
// focus. Inside a key field each must instead be assigned like any other key, here to key 3.
TEST_F(SettingsWindowTest, ReturnEscapeAndTabInAKeyFieldAreItsKey) {
    open()->Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    KeyField* f = window->kbdEquiv()->efT(3);
    QTest::mouseClick(f, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), f);
    const struct {
        Qt::Key key;
        int code;
    } keys[] = {{Qt::Key_Return, 13}, {Qt::Key_Escape, 27}, {Qt::Key_Tab, 9}};
    for (const auto& k : keys) {
        SCOPED_TRACE(k.code);
        QTest::keyClick(f, k.key);
        // If the key had closed the window, its deletion would happen here and the next line would
        // stop the test before the window is used again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_FALSE(window.isNull());
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), f);
        EXPECT_EQ(S::keyAsciiEquiv.find(k.code), 3);
    }
}

TEST_F(SettingsWindowTest, TabVisitsTheListsGroupByGroup) {
    auto w = std::make_unique<SettingsWindow>();
    std::vector<QWidget*> order;
    QWidget* start = w->ppNumFormat();
    QWidget* at = start;
    // The focus chain is a ring, so the walk ends on returning to its first widget. The limit of
    // 100 collected stops bounds it if that widget is not met again.
    do {
        // The chain also holds widgets that Tab skips, such as labels, so only those with the tab
        // focus bit are kept.
        if (at->focusPolicy() & Qt::TabFocus) order.push_back(at);
        at = at->nextInFocusChain();
    } while (at != start && order.size() < 100);
    // A widget that is not a tab stop gets order.size() as its position, which places it after
    // every real stop.
    auto pos = [&](QWidget* x) { return std::find(order.begin(), order.end(), x) - order.begin(); };
    const std::vector<QWidget*> expected{w->ppNumFormat(),
                                         w->ppNdecs(),
                                         w->ppDecSep(),
                                         w->ppNdigits(),
                                         w->ppClkSound(),
                                         w->ppClkVol(),
                                         w->ppEffSound(),
                                         w->ppEffVol(),
                                         w->ppInsPrgm(),
                                         w->ppExecPrgm(),
                                         w->ppOnKey(),
                                         w->ppSpoken(),
                                         w->buOk(),
                                         w->buDefault(),
                                         w->kbdEquiv()->efT(30),
                                         w->kbdEquiv()->efT(28),
                                         w->kbdEquiv()->efT(0),
                                         w->kbdEquiv()->ClrClear(),
                                         w->ppDspBrght(),
                                         w->ppHighLight()};
    // Only the relative order of neighbours is checked, so other stops, such as the key fields not
    // listed, may lie between them.
    for (size_t i = 1; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_LT(pos(expected[i - 1]), pos(expected[i]));
    }

    // The editor's group holds the focus when the window opens, but Tab passes it by: from Defaults the
    // next stop is the first key field.
    w->Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    w->buDefault()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(w->buDefault(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), w->kbdEquiv()->efT(30));
}

TEST_F(SettingsWindowTest, ScreenshotShowsTheGroupsAndTheEditorOverTheKeyboard) {
    open()->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QTest::mouseClick(window->kbdEquiv()->efT(25), Qt::LeftButton); // show the selection frame too
    const QImage shot = window->grab().toImage();
    // The picture is in device pixels: at a ratio of 2 it measures 1280 by 1380.
    EXPECT_EQ(shot.size(), QSize(640, 690) * shot.devicePixelRatio());
    // The picture is written beside the test program, so that directory must be writable for the
    // test to pass.
    EXPECT_TRUE(shot.save(QCoreApplication::applicationDirPath() + "/settings_window.png"));

    // Samples a point slightly inside the field, away from its edge, to read its background
    // colour.
    const QPoint field = window->kbdEquiv()->efT(0)->mapTo(window, QPoint(2, 2));
    EXPECT_EQ(shot.pixelColor(field), QColor(255, 255, 169));
    // The frame is sampled at its own top left corner, where its red line has to be drawn over the
    // keyboard.
    const QPoint frame = window->kbdEquiv()->keySelect()->mapTo(window, QPoint(0, 0));
    EXPECT_EQ(shot.pixelColor(frame), QColor(255, 0, 0));
}

} // namespace
