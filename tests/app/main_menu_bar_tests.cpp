/*
 * Checks the main menu bar in two ways. The first tests build a bare bar and read what it is made
 * of: the order of its entries, captions, shortcuts, menu roles and access keys. The tests on the
 * MenuEnabling fixture write the calculator's global state, the settings, the clipboard or the
 * undo history, let the bar refresh itself, and then read which items are enabled, checked or
 * renamed. That refresh is either a direct call of Event_EnableMenuItems or the aboutToShow signal
 * of a menu, and it has to come after the state is set and before the items are read.
 */
#include "app/main_menu_bar.h"

#include "dispatch/undo_history.h"
#include "functions/f/eval.h"
#include "ground/settings.h"
#include "ground/state.h"
#include "tests/app/shell_fixture.h"

#include <QClipboard>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <map>

namespace {

namespace GV = Global_Variables;
namespace S = Settings_Vars;

// The names of a menu's entries from the top, separators included.
std::vector<std::string> entryNames(const QMenu* m) {
    // Object names are compared, not captions, so separators can be told apart and a changed
    // caption does not break the order test. An entry without a name would come out as an empty
    // string and fail the comparison.
    std::vector<std::string> out;
    for (const QAction* a : m->actions())
        out.push_back(a->objectName().toStdString());
    return out;
}

// An item's text as its menu shows it, without the access key's mark.
QString shown(const QAction* a) {
    // Every ampersand goes, wherever it stands: the decimal count 12 has its mark before the last
    // digit, so "1&2" becomes "12". A doubled ampersand, which Qt shows as one, would vanish too,
    // so this suits the count items and not captions in general.
    return QString(a->text()).remove(u'&');
}

TEST(MainMenuBar, MenusAndItemsStandInTheirOrder) {
    MainMenuBar bar;
    std::vector<std::string> menus;
    for (const QAction* a : bar.actions())
        menus.push_back(a->objectName().toStdString());
    EXPECT_EQ(menus, (std::vector<std::string>{"MenuFile", "MenuEdit", "MenuView", "MenuFormat"}));
    EXPECT_EQ(entryNames(bar.menu("MenuFile")),
              (std::vector<std::string>{"mFileAbout", "mFileSep3", "mFileLoad", "mFileSave", "mFileExport",
                                        "mFileImport", "UntitledSeparator", "mFileSettings", "mFileSep4",
                                        "mFileQuit"}));
    EXPECT_EQ(entryNames(bar.menu("MenuEdit")),
              (std::vector<std::string>{"mEditUndo", "mEditRedo", "mEditSep1", "mEditCopy", "mEditPaste",
                                        "mEditSep2", "mEditReset"}));
    EXPECT_EQ(entryNames(bar.menu("MenuView")),
              (std::vector<std::string>{"mViewTape", "mViewSep1", "mViewMem", "mViewSep2", "mViewSmall",
                                        "mViewMedium", "mViewLarge", "mViewFull", "mViewSep3", "mViewPlus5",
                                        "mViewMinus5"}));
    EXPECT_EQ(entryNames(bar.menu("MenuFormat")),
              (std::vector<std::string>{"mFormatFix", "mFormatSCI", "mFormatENG", "mFormatAll",
                                        "UntitledSeparator0", "mFormatDigits", "mFormatDecimals"}));
    // The sizes are pinned first because the loops below run to size() and would pass without
    // checking anything on empty lists. Index 0 of the digit items stands for 10 and index 6 for
    // 16, while a decimal item's index is its count.
    ASSERT_EQ(bar.digitItems().size(), 7u);
    ASSERT_EQ(bar.decimalItems().size(), 16u);
    for (size_t i = 0; i < bar.digitItems().size(); ++i)
        EXPECT_EQ(shown(bar.digitItems()[i]), QString::number(i + 10));
    for (size_t j = 0; j < bar.decimalItems().size(); ++j)
        EXPECT_EQ(shown(bar.decimalItems()[j]), QString::number(j));
    // The sub-menus hold just the count items: a separator or an extra entry would make these
    // numbers differ from the list sizes above.
    EXPECT_EQ(bar.menu("mFormatDigits")->actions().size(), 7);
    EXPECT_EQ(bar.menu("mFormatDecimals")->actions().size(), 16);
}

TEST(MainMenuBar, ItemsCarryTheirCaptionsAndShortcuts) {
    MainMenuBar bar;
    // Menus are looked up through item() as well, so their titles share the table with the items.
    // An empty shortcut is a check too: it equals an empty QKeySequence, so the row fails if the
    // item gains a chord.
    const struct {
        const char* name;
        const char* caption;
        const char* shortcut;
    } rows[] = {
        {"MenuFile", "&File", ""},
        {"mFileAbout", "&About...", ""},
        {"mFileLoad", "&Open...", "Ctrl+O"},
        {"mFileSave", "&Save...", "Ctrl+S"},
        {"mFileExport", "&Export Program...", ""},
        {"mFileImport", "&Import Program...", ""},
        {"mFileSettings", "Se&ttings...", ""},
        {"mFileQuit", "E&xit", "Ctrl+E"},
        {"MenuEdit", "&Edit", ""},
        {"mEditUndo", "&Undo", "Ctrl+Z"},
        {"mEditRedo", "&Redo", "Ctrl+Shift+Z"},
        {"mEditCopy", "&Copy", "Ctrl+C"},
        {"mEditPaste", "&Paste", "Ctrl+V"},
        {"mEditReset", "Re&set Calculator", ""},
        {"MenuView", "&View", ""},
        {"mViewTape", "&Paper Tape", "Ctrl+T"},
        {"mViewMem", "&Memory Content", "Ctrl+M"},
        {"mViewSmall", "Mi&nimum Size", "Ctrl+1"},
        {"mViewMedium", "Me&dium Size", "Ctrl+2"},
        {"mViewLarge", "&Large Size", "Ctrl+3"},
        {"mViewFull", "Ma&ximum Size", ""},
        {"mViewPlus5", "&Increase Size", "Ctrl++"},
        {"mViewMinus5", "D&ecrease Size", "Ctrl+-"},
        {"MenuFormat", "F&ormat", ""},
        {"mFormatFix", "&FIX", ""},
        {"mFormatSCI", "&SCI", ""},
        {"mFormatENG", "&ENG", ""},
        {"mFormatAll", "&ALL", ""},
        {"mFormatDigits", "N\u00BA of &Digits", ""},
        {"mFormatDecimals", "N\u00BA of De&cimals", ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const QAction* a = bar.item(r.name);
        // A missing name ends the test here, since the lines below dereference the pointer.
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text(), QString::fromUtf8(r.caption));
        // shortcut() gives just the first chord of an action, so further chords go unnoticed here
        // and need shortcuts().
        EXPECT_EQ(a->shortcut(), QKeySequence(QString::fromUtf8(r.shortcut)));
    }
    // Two items answer a second chord as well; the one above stays the first, shown in the menu.
    EXPECT_EQ(bar.item("mFileQuit")->shortcuts(),
              (QList<QKeySequence>{QKeySequence("Ctrl+E"), QKeySequence("Ctrl+Q")}));
    EXPECT_EQ(bar.item("mViewPlus5")->shortcuts(),
              (QList<QKeySequence>{QKeySequence("Ctrl++"), QKeySequence("Ctrl+=")}));
    // On macOS Qt moves items with these roles into the application menu. Setting them explicitly
    // keeps Qt from guessing the role from the caption.
    EXPECT_EQ(bar.item("mFileQuit")->menuRole(), QAction::QuitRole);
    EXPECT_EQ(bar.item("mFileAbout")->menuRole(), QAction::AboutRole);
    EXPECT_EQ(bar.item("mFileSettings")->menuRole(), QAction::PreferencesRole);
}

// Alt and a letter must lead to one entry: every menu of the bar has its own letter, and every item of every
// menu (the sub-menus included) has an access key that no other item of its menu shares. The one exception
// is forced by the captions: the decimal counts 0 to 15 have ten digits among them, so each count takes its
// last digit and 10 to 15 share theirs with 0 to 5.
TEST(MainMenuBar, EveryItemHasAnAccessKeyOfItsOwnInItsMenu) {
    MainMenuBar bar;
    auto keysOf = [](const QList<QAction*>& entries) {
        // Captions are collected under their access key, so a clash shows as a key with more than
        // one caption, and the failure can name the key.
        std::map<QKeySequence, std::vector<std::string>> seen;
        for (const QAction* a : entries) {
            if (a->isSeparator()) continue;
            // mnemonic() turns "&File" into Alt+F and gives an empty sequence for a text without a
            // mark. Separators are skipped above because they have no caption to mark.
            const QKeySequence key = QKeySequence::mnemonic(a->text());
            EXPECT_FALSE(key.isEmpty()) << a->text().toStdString() << " has no access key";
            seen[key].push_back(a->text().toStdString());
        }
        return seen;
    };
    const auto barKeys = keysOf(bar.actions());
    // Two menus with the same letter would fall under one key and leave three here.
    EXPECT_EQ(barKeys.size(), 4u) << "every menu has a letter";
    for (const auto& [key, captions] : barKeys)
        EXPECT_EQ(captions.size(), 1u) << key.toString().toStdString() << " is shared in the bar";
    // The search is recursive, so it reaches the sub-menus inside Format. The count makes sure
    // that the loop below has all of them to go through.
    const QList<QMenu*> menus = bar.findChildren<QMenu*>();
    EXPECT_EQ(menus.size(), 6) << "the four menus and the two count sub-menus";
    for (const QMenu* m : menus) {
        SCOPED_TRACE(m->objectName().toStdString());
        const auto keys = keysOf(m->actions());
        // Among the decimal counts 3 and 13 both answer to Alt+3, while 6 to 9 have their digit to
        // themselves. Two is therefore the upper limit there, not the expected number for each
        // key.
        const size_t most = m->objectName() == "mFormatDecimals" ? 2 : 1;
        for (const auto& [key, captions] : keys)
            EXPECT_LE(captions.size(), most) << key.toString().toStdString() << " is shared";
    }
    // The limit of two alone would accept other pairings, so this fixes the digit itself: 13 % 10
    // is 3, which makes Alt+3.
    for (size_t j = 0; j < bar.decimalItems().size(); ++j)
        EXPECT_EQ(QKeySequence::mnemonic(bar.decimalItems()[j]->text()),
                  QKeySequence(QString::number(j % 10).prepend("Alt+")))
            << j;
}

// In an open menu an item's access key chooses it, as the user presses it.
TEST(MainMenuBar, AnAccessKeyChoosesItsItemInTheOpenMenu) {
    MainMenuBar bar;
    // Each key is a letter from inside the caption, not its first one: N in "Mi&nimum Size", T in
    // "Se&ttings...", S in "Re&set Calculator". Matching by initial letter would not find these
    // items.
    const struct {
        const char* menu;
        Qt::Key key;
        const char* item;
    } rows[] = {{"MenuView", Qt::Key_N, "mViewSmall"},
                {"MenuFile", Qt::Key_T, "mFileSettings"},
                {"MenuEdit", Qt::Key_S, "mEditReset"}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.item);
        QMenu* m = bar.menu(r.menu);
        QSignalSpy chosen(bar.item(r.item), &QAction::triggered); // a bare bar runs no command
        // popup() returns at once, whereas exec() would wait in its own event loop and the key
        // below could not be sent. The wait that follows makes sure the menu is on the screen
        // before it gets the key.
        m->popup(QPoint(10, 10));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m));
        QTest::keyClick(m, r.key);
        EXPECT_EQ(chosen.count(), 1);
        EXPECT_FALSE(m->isVisible());
    }
}

// Holds a bar of its own beside the shell's, new for each test. The tests refresh this bar
// themselves and do not open the shell's window.
class MenuEnabling : public ShellTest::Shell {
  protected:
    MainMenuBar bar;
    bool enabled(const char* name) { return bar.item(name)->isEnabled(); }
    bool checked(const char* name) { return bar.item(name)->isChecked(); }
};

TEST_F(MenuEnabling, ItemsFollowTheCalculatorsStateAndTheClipboard) {
    const char* always[] = {"mFileAbout", "mFileQuit",  "mEditReset",  "mViewTape",
                            "mViewMem",   "mViewSmall", "mViewMedium", "mViewLarge",
                            "mViewFull",  "mViewPlus5", "mViewMinus5", "mFormatAll",
                            "mFormatENG", "mFormatFix", "mFormatSCI",  "mFormatDigits"};
    // These items depend on bOFF alone: the rows with program mode or a running program, but the
    // calculator on, still expect them enabled.
    const char* whenOn[] = {"mFileSettings", "mFileSave",   "mFileLoad",
                            "mFileExport",   "mFileImport", "mEditCopy"};
    // Paste needs both a calculator that is on and some text on the clipboard: "1.5" enables it
    // when on but not when off, and an empty text does not enable it. In program mode even "x",
    // which is no number, is enough.
    const struct {
        bool off, prgMode, running;
        const char* clip;
        bool paste;
    } rows[] = {
        {false, false, false, "1.5", true}, {false, false, false, "", false},
        {true, false, false, "1.5", false}, {false, true, false, "x", true},
        {false, false, true, "2", true},    {true, true, true, "", false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "off " << r.off << " prg " << r.prgMode << " run " << r.running
                                        << " clip '" << r.clip << "'");
        GV::bOFF = r.off;
        Calculator::bPrgMode = r.prgMode;
        Calculator::bPrgRun = r.running;
        QGuiApplication::clipboard()->setText(r.clip);
        bar.Event_EnableMenuItems();
        for (const char* name : always) {
            SCOPED_TRACE(name);
            EXPECT_TRUE(enabled(name));
        }
        for (const char* name : whenOn) {
            SCOPED_TRACE(name);
            EXPECT_EQ(enabled(name), !r.off);
        }
        EXPECT_EQ(enabled("mEditPaste"), r.paste);
        // Undo stays disabled in every row because the test writes the globals directly, outside
        // an undoable action.
        EXPECT_FALSE(enabled("mEditUndo"));
        for (const auto* a : bar.digitItems())
            EXPECT_TRUE(a->isEnabled());
    }
}

TEST_F(MenuEnabling, UndoAndRedoNameTheirActionAndFollowTheState) {
    EXPECT_EQ(bar.item("mEditRedo")->shortcuts(),
              (QList<QKeySequence>{QKeySequence("Ctrl+Shift+Z"), QKeySequence("Ctrl+Y")}));
    {
        // The action covers this block: the register write gives it a change to record, and the
        // closing brace ends it before the menu is refreshed. The ampersand in its name has to
        // come out doubled in the caption, or Qt would take it as the mark of an access key.
        UndoHistory::Action action("Rock & Roll");
        Calculator::Regs[3] = Calculator::Real(4);
    }
    // Switching off disables Undo but keeps the action's name in the caption, while a running
    // program or a busy calculator also drops the name. The undone rows stand last because the
    // step is undone once and not redone.
    const struct {
        bool off, running, busy, undone;
        const char* undoText;
        const char* redoText;
        bool undo, redo;
    } rows[] = {
        {false, false, false, false, "&Undo Rock && Roll", "&Redo", true, false},
        {true, false, false, false, "&Undo Rock && Roll", "&Redo", false, false},
        {false, true, false, false, "&Undo", "&Redo", false, false},
        {false, false, true, false, "&Undo", "&Redo", false, false},
        {false, false, false, true, "&Undo", "&Redo Rock && Roll", false, true},
        {false, true, false, true, "&Undo", "&Redo", false, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "off " << r.off << " run " << r.running << " busy " << r.busy
                                        << " undone " << r.undone);
        // The flags are cleared first so that undo() does not run under the state of the row
        // before, such as the busy row just ahead of the first undone one. The row's own flags are
        // set after it.
        GV::bOFF = false;
        Calculator::bPrgRun = false;
        Calculator::bBusy = false;
        // The step count keeps the undo to a single time: the fifth row takes it from 1 to 0, and
        // the sixth finds 0 and leaves the history alone.
        if (r.undone && UndoHistory::undoSteps() == 1) UndoHistory::undo();
        GV::bOFF = r.off;
        Calculator::bPrgRun = r.running;
        Calculator::bBusy = r.busy;
        bar.Event_EnableMenuItems();
        EXPECT_EQ(bar.item("mEditUndo")->text().toStdString(), r.undoText);
        EXPECT_EQ(bar.item("mEditRedo")->text().toStdString(), r.redoText);
        EXPECT_EQ(enabled("mEditUndo"), r.undo);
        EXPECT_EQ(enabled("mEditRedo"), r.redo);
    }
    Calculator::bBusy = false;
}

TEST_F(MenuEnabling, SizeCheckMarksNeedTheExactScale) {
    // The scales are compared without a tolerance. The fourth row misses 0.4 by rounding and
    // expects no mark, whereas any tolerance would check Medium there. Maximum Size expects no
    // mark in any row, not even at scale 1.0.
    const struct {
        double scale;
        bool small, medium, large;
    } rows[] = {
        {0.25, true, false, false},
        {0.4, false, true, false},
        {0.5, false, false, true},
        {0.3 + 0.05 + 0.05, false, false, false}, // 0.39999999999999997
        {0.5 - 0.05 - 0.05, false, true, false},  // exactly 0.4
        {1.0, false, false, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.scale);
        GV::scrScale = r.scale;
        bar.Event_EnableMenuItems();
        EXPECT_EQ(checked("mViewSmall"), r.small);
        EXPECT_EQ(checked("mViewMedium"), r.medium);
        EXPECT_EQ(checked("mViewLarge"), r.large);
        EXPECT_FALSE(checked("mViewFull"));
    }
    // The two flags get opposite values so that an exchange of the tape and memory items would
    // show.
    GV::bWinTape = true;
    GV::bWinMem = false;
    bar.Event_EnableMenuItems();
    EXPECT_TRUE(checked("mViewTape"));
    EXPECT_FALSE(checked("mViewMem"));
}

TEST_F(MenuEnabling, FormatCheckMarksIgnoreLetterCase) {
    const struct {
        const char* mode;
        const char* checkedItem;
    } rows[] = {{"FIX", "mFormatFix"}, {"fIx", "mFormatFix"}, {"sci", "mFormatSCI"},
                {"ENG", "mFormatENG"}, {"All", "mFormatAll"}, {"XYZ", nullptr}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.mode);
        S::fixMode = r.mode;
        bar.Event_EnableMenuItems();
        // All four items are read each time, so a mark left over from the row before is caught.
        // For "XYZ" the null pointer stops the condition before a string is built from it, and all
        // four are expected unchecked.
        for (const char* name : {"mFormatFix", "mFormatSCI", "mFormatENG", "mFormatAll"})
            EXPECT_EQ(checked(name), r.checkedItem && std::string(name) == r.checkedItem) << name;
    }
}

TEST_F(MenuEnabling, DigitAndDecimalItemsFollowTheirCounts) {
    // checkedDigit is an index, the digit count less 10, so 16 digits check item 6. The value -1
    // matches no index and means no mark: 9 digits lie below the first item and 16 decimals beyond
    // the last. The number of enabled decimal items equals the digit count, so 10 digits leave 0
    // to 9 open and 16 leave all of them open.
    const struct {
        int64_t digits, decs;
        int checkedDigit, checkedDec, enabledDecs;
    } rows[] = {{10, 4, 0, 4, 10}, {16, 15, 6, 15, 16}, {12, 0, 2, 0, 12}, {9, 16, -1, -1, 9}};
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << r.digits << " digits " << r.decs << " decimals");
        S::nDigits = r.digits;
        S::nDecs = r.decs;
        bar.Event_EnableMenuItems();
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(bar.digitItems()[size_t(i)]->isChecked(), i == r.checkedDigit) << i;
        for (int j = 0; j < 16; ++j) {
            EXPECT_EQ(bar.decimalItems()[size_t(j)]->isChecked(), j == r.checkedDec) << j;
            EXPECT_EQ(bar.decimalItems()[size_t(j)]->isEnabled(), j < r.enabledDecs) << j;
        }
    }
}

TEST_F(MenuEnabling, MenusOpenWithTheStateOfThatMoment) {
    GV::bWinMem = true;
    // The signal is sent by hand, so the refresh is tested without showing a menu. No direct
    // refresh is called in this test: if the menus were not connected to it, they would open with
    // old marks.
    emit bar.menu("MenuView")->aboutToShow();
    EXPECT_TRUE(checked("mViewMem"));
    GV::bOFF = true;
    // Opening Format also has to disable Copy, which belongs to Edit: the refresh covers more than
    // the menu that opens.
    emit bar.menu("MenuFormat")->aboutToShow();
    EXPECT_FALSE(enabled("mEditCopy"));
}

} // namespace
