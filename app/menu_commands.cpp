/*
 * Carries out the menu commands: each one changes the calculator's shared state or calls the layer
 * that does, and most then bring the window or the face into line with it. Every command but
 * fileAbout returns at once while C::bBusy is set. The view commands write the scale or a panel
 * switch first, because MainWindow lays itself out from those globals. The format commands write
 * Settings_Vars, rebuild the display and then redraw the face. Paste, reset, load and import hold
 * an UndoHistory::Action open while they work.
 */
#include "app/menu_commands.h"

#include "app/about_window.h"
#include "app/app.h"
#include "app/layer_links.h"
#include "app/main_menu_bar.h"
#include "app/main_window.h"
#include "app/window_layout.h"
#include "dispatch/calculator_reset.h"
#include "dispatch/undo_history.h"
#include "engine/display.h"
#include "engine/face_services.h"
#include "engine/stack.h"
#include "face/calc_container.h"
#include "face/clip_number.h"
#include "face/display_menu.h"
#include "ground/globals.h"
#include "ground/ports.h"
#include "ground/settings.h"
#include "ground/state.h"
#include "panels/tape_container.h"
#include "persist/files/program_files.h"
#include "settings/settings_window.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <utility>

namespace GV = Global_Variables;
namespace S = Settings_Vars;
namespace C = Calculator;

namespace {

// Also the floor for Decrease Size.
constexpr double kSmallScale = 0.25;
constexpr double kMediumScale = 0.4;
constexpr double kLargeScale = 0.5;
constexpr double kScaleStep = 0.05;
constexpr int64_t kLowestDigits = 9;
constexpr int64_t kHighestDigits = 16;
constexpr int64_t kErrorSound = -1;

// A size command never leaves part of the window off the screen: the window it gives is lowered to the
// largest that fits and moved inside the work area when it would reach past it.
void relayout() {
    // With no window built yet, the new scale or switch simply stays set. UpdateLayout() must come
    // first, since keepOnScreen() judges the size it gives and may lower the scale again.
    if (MainWindow* w = MainWindow::instance()) {
        w->UpdateLayout();
        w->keepOnScreen();
    }
}

void relayoutAndCentre() {
    if (MainWindow* w = MainWindow::instance()) {
        w->UpdateLayout();
        w->keepOnScreen();
        // Centring comes last because keepOnScreen() may still change the window's size.
        w->centre();
    }
}

// Sets the tick to the switch's value instead of flipping it, so the two agree whatever the tick
// was before. An unknown item name is ignored.
void setViewCheck(const char* name, bool checked) {
    if (App* app = App::instance())
        if (QAction* a = app->menuBar()->item(name)) a->setChecked(checked);
}

void updateDisplay() {
    CalcContainer::getInstance()->UpdateDisplay();
}

void rebuildDisplay() {
    if (C::bPrgMode)
        C::DisplayPrg();
    else
        C::DisplayX();
}

// The number an item's caption stands for, cut toward zero.
int64_t captionNumber(const QString& caption) {
    bool ok = false;
    const double v = QLocale::c().toDouble(caption.trimmed(), &ok);
    // "12.7" gives 12. Text that is no finite number gives -1, which both callers refuse because
    // it lies below their ranges.
    return ok && std::isfinite(v) ? static_cast<int64_t>(std::trunc(v)) : -1;
}

} // namespace

namespace MenuCommands {

void viewSmall() {
    if (C::bBusy) return;
    GV::scrScale = kSmallScale;
    relayoutAndCentre();
}

void viewMedium() {
    if (C::bBusy) return;
    GV::scrScale = kMediumScale;
    relayoutAndCentre();
}

void viewLarge() {
    if (C::bBusy) return;
    GV::scrScale = kLargeScale;
    relayoutAndCentre();
}

void viewFull() {
    if (C::bBusy) return;
    if (MainWindow* w = MainWindow::instance()) {
        GV::scrScale = w->fittingScale();
        // Must precede the relayout: the scale counts as the user's choice even where it equals
        // the one the window was already fitted to.
        w->takeScaleAsChosen();
    }
    relayoutAndCentre();
}

void viewMinus5() {
    if (C::bBusy) return;
    // 0.4 becomes 0.35, while 0.28 stops at 0.25 instead of reaching 0.23.
    GV::scrScale = std::max(GV::scrScale - kScaleStep, kSmallScale);
    relayout();
}

void viewPlus5() {
    if (C::bBusy) return;
    // 0.5 becomes 0.55. No limit applies here; keepOnScreen(), called by relayout(), brings an
    // oversized window back to the fitting scale.
    GV::scrScale += kScaleStep;
    relayout();
}

void viewTape() {
    if (C::bBusy) return;
    // Flipped before relayout(), which sizes the window from the switch.
    GV::bWinTape = !GV::bWinTape;
    relayout();
    setViewCheck("mViewTape", GV::bWinTape);
}

void viewMem() {
    if (C::bBusy) return;
    GV::bWinMem = !GV::bWinMem;
    relayout();
    setViewCheck("mViewMem", GV::bWinMem);
}

void editUndo() {
    if (C::bBusy) return;
    UndoHistory::undo();
}

void editRedo() {
    if (C::bBusy) return;
    UndoHistory::redo();
}

void editCopy() {
    if (C::bBusy) return;
    if (C::Stk[C::kX].isMatrix()) {
        Ports::host().messageBox("Can't copy a matrix");
        return;
    }
    DisplayMenu::copyX();
}

void editPaste() {
    if (C::bBusy) return;
    const QString text = QGuiApplication::clipboard()->text();
    // A text that is not one number is refused before anything moves, the entry in progress included.
    if (!ClipNumber::parse(text)) {
        Global_Methods::PlaySound(kErrorSound);
        return;
    }
    // Opened only once the text has been accepted, so a refused paste starts no undo action.
    UndoHistory::Action action("Paste");
    DisplayMenu::pasteToX(text);
}

void editReset() {
    if (C::bBusy) return;
    // Stays open until the function returns, so it spans both the memory reset and the removal of
    // the tape rows.
    UndoHistory::Action action("Reset Calculator");
    CalculatorReset::reset(CalculatorReset::Scope::Memory);
    Panels::TapeContainer::getInstance()->removeAllRowsUndoably();
    updateDisplay();
}

void fileSettings() {
    if (C::bBusy) return;
    // Ends the entry before the redraw, so that the face shows the finished state when the
    // settings window opens.
    C::EndOfEditing();
    updateDisplay();
    SettingsWindow::instance()->Show();
}

void fileAbout() {
    WAbout* about = WAbout::instance();
    about->show();
    // An about window already open behind others is brought to the front; show() alone would leave
    // it there.
    about->raise();
}

void fileSave() {
    if (C::bBusy) return;
    LayerLinks::call(LayerLinks::links().openSaveSelection);
}

void fileLoad() {
    if (C::bBusy) return;
    // Must be open before the load changes anything.
    UndoHistory::Action action("Open File");
    LayerLinks::call(LayerLinks::links().memoryLoad);
    C::EndOfEditing();
    updateDisplay();
}

void fileExportProgram() {
    if (C::bBusy) return;
    File_Actions::ProgramExport();
}

void fileImportProgram() {
    if (C::bBusy) return;
    UndoHistory::Action action("Import Program");
    File_Actions::ProgramImport();
    C::EndOfEditing();
    updateDisplay();
}

void format(const char* mode) {
    if (C::bBusy) return;
    // Stored unchecked; the slots below pass only ALL, ENG, FIX and SCI.
    S::fixMode = mode;
    rebuildDisplay();
    updateDisplay();
}

void digits(const QString& caption) {
    if (C::bBusy) return;
    const int64_t n = captionNumber(caption);
    if (n < kLowestDigits || n > kHighestDigits) return;
    S::nDigits = n;
    // Keeps at least one digit before the decimal point: going to 10 digits cuts 11 decimals to 9
    // but leaves 4 alone.
    S::nDecs = std::min(S::nDecs, n - 1);
    if (S::bSpeak) Ports::host().speak("Number of digits set to " + std::to_string(n));
    CalcContainer::getInstance()->backFrame()->update();
    rebuildDisplay();
    updateDisplay();
}

void decimals(const QString& caption) {
    if (C::bBusy) return;
    const int64_t n = captionNumber(caption);
    // With 12 digits, 0 to 11 decimals are accepted and 12 is refused, the same bound that
    // digits() keeps.
    if (n < 0 || n > S::nDigits - 1) return;
    S::nDecs = n;
    if (S::bSpeak) Ports::host().speak("Number of Decimals set to " + std::to_string(n));
    rebuildDisplay();
    updateDisplay();
}

} // namespace MenuCommands

// These slots return true even when the command refused to act, so the result tells nothing about
// its success.
bool App::_mViewSmall_Action() {
    MenuCommands::viewSmall();
    return true;
}
bool App::_mViewMedium_Action() {
    MenuCommands::viewMedium();
    return true;
}
bool App::_mViewLarge_Action() {
    MenuCommands::viewLarge();
    return true;
}
bool App::_mViewFull_Action() {
    MenuCommands::viewFull();
    return true;
}
bool App::_mViewMinus5_Action() {
    MenuCommands::viewMinus5();
    return true;
}
bool App::_mViewPlus5_Action() {
    MenuCommands::viewPlus5();
    return true;
}
bool App::_mEditUndo_Action() {
    MenuCommands::editUndo();
    return true;
}
bool App::_mEditRedo_Action() {
    MenuCommands::editRedo();
    return true;
}
bool App::_mEditPaste_Action() {
    MenuCommands::editPaste();
    return true;
}
bool App::_mViewTape_Action() {
    MenuCommands::viewTape();
    return true;
}
bool App::_mEditCopy_Action() {
    MenuCommands::editCopy();
    return true;
}
bool App::_mEditReset_Action() {
    MenuCommands::editReset();
    return true;
}
bool App::_mFileSettings_Action() {
    MenuCommands::fileSettings();
    return true;
}
bool App::_mViewMem_Action() {
    MenuCommands::viewMem();
    return true;
}
bool App::_mFileAbout_Action() {
    MenuCommands::fileAbout();
    return true;
}
bool App::_mFileSave_Action() {
    MenuCommands::fileSave();
    return true;
}
bool App::_mFileLoad_Action() {
    MenuCommands::fileLoad();
    return true;
}
bool App::_mFormatAll_Action() {
    MenuCommands::format("ALL");
    return true;
}
bool App::_mFormatENG_Action() {
    MenuCommands::format("ENG");
    return true;
}
bool App::_mFormatFix_Action() {
    MenuCommands::format("FIX");
    return true;
}
bool App::_mFormatSCI_Action() {
    MenuCommands::format("SCI");
    return true;
}
