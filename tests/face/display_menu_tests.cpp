/*
 * Drives the display's pop-up menu and checks what Copy, Paste and Clear do to the stack, the open
 * entry, the clipboard, the tape rows and the refresh count. Most tests do without a pop-up: they
 * call act or pasteToX, or give Display_MouseDown a chooser that answers for the user. Two open
 * the real menu and click it from a timer. The access-key marking of captions is tested on its
 * own.
 */
#include "face/access_keys.h"
#include "face/display_menu.h"

#include "engine/display.h"
#include "engine/entry.h"
#include "engine/stack.h"
#include "functions/f/eval.h"
#include "ground/globals.h"
#include "ground/settings.h"
#include "ground/state.h"
#include "tests/face/face_fixture.h"
#include "tests/face/screenshots.h"
#include "tests/support/engine_test.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLocale>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace Calculator;
using TestSupport::TapeRow;
namespace GV = Global_Variables;

using Stack = std::array<RegStruct, kStackSize>;
using Sounds = std::vector<std::pair<int64_t, int64_t>>;

QString clipboard() {
    return QGuiApplication::clipboard()->text();
}
void setClipboard(const QString& t) {
    QGuiApplication::clipboard()->setText(t);
}
// Answers with this item whatever is offered, so no pop-up opens. The lambda keeps the bare
// pointer, so the text must outlive it; the callers pass literals.
DisplayMenu::Chooser choosing(const char* item) {
    return [item](const QStringList&, QPoint) { return QString::fromLatin1(item); };
}
void key(const char* digits) {
    for (const char* c = digits; *c; ++c)
        *c == '.' ? Key48() : Key0_9(std::string_view(c, 1));
}

// Once the pop-up menu is open: lets `inspect` look at it, then clicks the item with this text.
void chooseInPopup(QTimer& timer, const QString& item, std::function<void(QMenu&)> inspect = {}) {
    // The lambda runs after this function has returned, so item and inspect are captured by value,
    // while the timer is captured by reference and must outlive the wait. Callers arm it before
    // they open the menu, and ticks that come too early find no pop-up and wait for the next.
    QObject::connect(&timer, &QTimer::timeout, [&timer, item, inspect] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        // Stopped first, so no further tick can start a second click while this one is handled.
        // There is no second try, so item must equal a caption as shown.
        timer.stop();
        if (inspect) inspect(*menu);
        for (QAction* a : menu->actions())
            if (AccessKeys::shown(a->text()) == item)
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
    });
    timer.start(10);
}

struct DisplayMenuTest : TestSupport::EngineTest {
    void SetUp() override {
        TestSupport::EngineTest::SetUp();
        // The clipboard outlives a single test, so a known text is put there to show whether
        // anything was written.
        setClipboard(QStringLiteral("untouched"));
    }
};

TEST_F(DisplayMenuTest, DismissingChangesNothingAndAnEntryGoesOn) {
    key("12");
    QStringList offered;
    // An empty answer means the menu was dismissed. The call still returns true, but the entry
    // stays open, so the 3 below extends 12 to 123.
    EXPECT_TRUE(DisplayMenu::Display_MouseDown(QPoint(5, 5), [&](const QStringList& items, QPoint) {
        offered = items;
        return QString();
    }));
    EXPECT_EQ(offered, (QStringList{"Copy", "Paste", "-", "Clear"}));
    EXPECT_TRUE(bEdit);
    EXPECT_EQ(host.refreshes, 0);
    key("3");
    EXPECT_EQ(Stk[kX].re, 123.0);
    EXPECT_EQ(clipboard(), QStringLiteral("untouched"));
}

TEST_F(DisplayMenuTest, NoMenuOpensWhileSolveOrIntegrationRuns) {
    TestSupport::SetStack(4, 3, 2, 1);
    const Stack before = Stk;
    Calculator::bBusy = true;
    bool opened = false;
    // The call returns true while busy too, but must not ask the chooser, whose answer of Clear
    // would change the stack.
    EXPECT_TRUE(DisplayMenu::Display_MouseDown(QPoint(), [&](const QStringList&, QPoint) {
        opened = true;
        return QStringLiteral("Clear");
    }));
    Calculator::bBusy = false;
    EXPECT_FALSE(opened);
    EXPECT_EQ(Stk, before);
    EXPECT_EQ(host.refreshes, 0);
}

TEST_F(DisplayMenuTest, CopyWritesXsRealPartTheSameWayWhateverTheFormatOrLocale) {
    const QLocale saved;
    // Format, separators and locale vary, yet 1234.5 is copied alike under FIX with a point and
    // SCI with a comma. A third gets sixteen digits, enough to read back the same double.
    const struct {
        RegStruct x;
        const char* format;
        const char* decSep;
        QLocale::Language language;
        const char* text;
    } rows[] = {
        {Real(1234.5), "FIX", ".", QLocale::English, "1234.5"},
        {Real(1234.5), "SCI", ",", QLocale::German, "1234.5"},
        {Real(-0.1), "ENG", ",", QLocale::French, "-0.1"},
        {Real(1.0 / 3), "ALL", ".", QLocale::English, "0.3333333333333333"},
        {RegStruct{"c", 2.5, -7.0}, "FIX", ".", QLocale::English, "2.5"}, // the real part alone
        {RegStruct{"mB", 3.0, 4.0}, "FIX", ".", QLocale::English, "3"},   // a descriptor: its row count
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text);
        QLocale::setDefault(QLocale(r.language));
        Settings_Vars::fixMode = r.format;
        Settings_Vars::decSep = r.decSep;
        Settings_Vars::thSep = std::string(r.decSep) == "." ? "," : ".";
        Stk[kX] = r.x;
        const Stack before = Stk;
        DisplayMenu::Display_MouseDown(QPoint(), choosing("Copy"));
        EXPECT_EQ(clipboard(), QString::fromLatin1(r.text));
        EXPECT_EQ(Stk, before);
    }
    QLocale::setDefault(saved);
    EXPECT_TRUE(host.rows.empty());
}

TEST_F(DisplayMenuTest, CopyDuringEntryCopiesTheNumberSoFarAndEndsTheEntry) {
    GV::bPrint = true;
    key("1.5");
    DisplayMenu::act(QStringLiteral("Copy"));
    EXPECT_EQ(clipboard(), QStringLiteral("1.5"));
    EXPECT_FALSE(bEdit);
    EXPECT_EQ(host.refreshes, 1);
    EXPECT_TRUE(host.rows.empty()); // Copy prints nothing
    // Copy has ended the entry, so the 7 starts a new number and lifts 1.5 to Y instead of
    // extending it.
    key("7");
    EXPECT_EQ(Stk[kY].re, 1.5);
    EXPECT_EQ(Stk[kX].re, 7.0);
}

TEST_F(DisplayMenuTest, PasteLiftsWhenLiftIsOnAndKeepsTheTagAndImaginaryPartOfANumber) {
    // The stack starts as X 4, Y 2, Z 6, T 8, and X is then replaced from the row. With lift off
    // the paste overwrites X and T stays 8; with lift on X moves to Y and T takes Z's 6, so the 8
    // is lost. A complex X keeps its tag and its imaginary 9, whereas a descriptor is replaced
    // whole by a real number.
    const struct {
        const char* name;
        bool lift;
        RegStruct x;
        const char* text;
        RegStruct newX, newY, newT;
    } rows[] = {
        {"after ENTER", false, Real(4), "2.5", Real(2.5), Real(2), Real(8)},
        {"lift on", true, Real(4), "2.5", Real(2.5), Real(4), Real(6)},
        {"complex X", false, RegStruct{"c", 4, 9}, "-3e2", RegStruct{"c", -300, 9}, Real(2), Real(8)},
        {"descriptor, lift off", false, RegStruct{"mA", 2, 3}, "0.25", Real(0.25), Real(2), Real(8)},
        {"descriptor, lift on", true, RegStruct{"mA", 2, 3}, " 7 ", Real(7), RegStruct{"mA", 2, 3}, Real(6)},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        TestSupport::SetStack(4, 2, 6, 8);
        Stk[kX] = r.x;
        bLift = r.lift;
        host.rows.clear();
        GV::bPrint = true;
        setClipboard(QString::fromLatin1(r.text));
        DisplayMenu::act(QStringLiteral("Paste"));
        EXPECT_EQ(Stk[kX], r.newX);
        EXPECT_EQ(Stk[kY], r.newY);
        EXPECT_EQ(Stk[kT], r.newT);
        EXPECT_TRUE(bLift);
        EXPECT_EQ(host.rows, (std::vector<TapeRow>{{"Paste", Global_Methods::DspReg(r.newX)}}));
    }
}

TEST_F(DisplayMenuTest, PasteDuringEntryMovesTheKeyedNumberUpAndTheNextDigitLiftsThePastedOne) {
    key("12");
    setClipboard(QStringLiteral("5"));
    // The keyed 12 counts as a finished number here: the paste lifts it to Y rather than
    // overwriting it.
    DisplayMenu::act(QStringLiteral("Paste"));
    EXPECT_FALSE(bEdit);
    EXPECT_EQ(Stk[kX].re, 5.0);
    EXPECT_EQ(Stk[kY].re, 12.0);
    EXPECT_EQ(host.refreshes, 1);
    key("3");
    EXPECT_EQ(Stk[kY].re, 5.0);
    EXPECT_EQ(Stk[kX].re, 3.0);
}

TEST_F(DisplayMenuTest, PasteRefusesWhatIsNotOneFiniteNumberAndLeavesTheStackAlone) {
    Settings_Vars::iEffVol = 40;
    Settings_Vars::bEffSnd = false; // the error sound plays whatever the switches say
    for (const char* text : {"", "   ", "inf", "-inf", "nan", "abc", "1.5x", "1e999", "0x10", "1 2"}) {
        SCOPED_TRACE(text);
        TestSupport::SetStack(1, 2, 3, 4);
        Stk[kLastX] = Real(9);
        // Opens an entry so that the refusal has one to end. The snapshot is taken after the
        // digit, and the counters are reset, so what is checked below comes from the paste alone.
        key("8");
        const Stack before = Stk;
        GV::bPrint = true;
        host.rows.clear();
        host.sounds.clear();
        host.refreshes = 0;
        EXPECT_FALSE(DisplayMenu::pasteToX(QString::fromLatin1(text)));
        EXPECT_EQ(Stk, before);
        EXPECT_EQ(host.sounds, (Sounds{{-1, 40}}));
        EXPECT_TRUE(host.rows.empty());
        // The entry still ends and the face is refreshed.
        EXPECT_FALSE(bEdit);
        EXPECT_EQ(host.refreshes, 1);
    }
}

TEST_F(DisplayMenuTest, ClearIsCLxButLeavesStackLiftOn) {
    // The result depends on the kind of X: a complex number loses its real part but keeps its tag
    // and the imaginary 2, while a descriptor becomes a real 0.
    const struct {
        RegStruct x, cleared;
    } rows[] = {
        {Real(5), Real(0)}, {RegStruct{"c", 5, 2}, RegStruct{"c", 0, 2}}, {RegStruct{"mC", 2, 2}, Real(0)}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.x.Ty);
        TestSupport::SetStack(0, 2, 3, 4);
        Stk[kX] = r.x;
        GV::bPrint = true;
        host.rows.clear();
        DisplayMenu::act(QStringLiteral("Clear"));
        EXPECT_EQ(Stk[kX], r.cleared);
        EXPECT_TRUE(bLift);
        ASSERT_EQ(host.rows.size(), 1u);
        EXPECT_EQ(host.rows[0].keys, "[ CLX ] =");
    }
    // Because lift is on, the 6 pushes the cleared 0 up to Y instead of writing over it.
    key("6");
    EXPECT_EQ(Stk[kY], Real(0));
    EXPECT_EQ(Stk[kX].re, 6.0);
}

TEST_F(DisplayMenuTest, TheRealMenuOffersTheItemsAndActsOnTheOneChosen) {
    TestSupport::SetStack(5, 2, 3, 4);
    QStringList seen;
    QTimer pick;
    QStringList keys;
    chooseInPopup(pick, QStringLiteral("Clear"), [&seen, &keys](QMenu& menu) {
        for (QAction* a : menu.actions()) {
            seen << (a->isSeparator() ? QStringLiteral("-") : AccessKeys::shown(a->text()));
            if (!a->isSeparator()) keys << QKeySequence::mnemonic(a->text()).toString();
        }
        TestScreenshots::save(menu, QStringLiteral("display_menu"));
    });
    // No chooser is passed, so the real pop-up opens. The timer's callback has filled seen and
    // keys by the time they are compared.
    EXPECT_TRUE(DisplayMenu::Display_MouseDown(QPoint(100, 100)));
    EXPECT_EQ(seen, (QStringList{"Copy", "Paste", "-", "Clear"}));
    EXPECT_EQ(keys, (QStringList{"Alt+C", "Alt+P", "Alt+L"})) << "each item its own access key";
    EXPECT_EQ(Stk[kX].re, 0.0);
    EXPECT_EQ(host.refreshes, 1);
}

// Each caption takes its first letter not taken above it; an "&" of its own stays a character.
TEST(AccessKeys, EachCaptionTakesItsFirstFreeLetter) {
    // Letters are compared without regard to case, and signs are passed over: the arrow is
    // skipped, Roll Down loses R to Roll Up and takes o, and Reset takes e. In the second list A&B
    // holds A, so ab marks its b.
    EXPECT_EQ(
        AccessKeys::marked({"Copy", "Paste", "-", "Clear", "\u2191Roll Up", "\u2193Roll Down", "Reset"}),
        (QStringList{"&Copy", "&Paste", "-", "C&lear", "\u2191&Roll Up", "\u2193R&oll Down", "R&eset"}));
    EXPECT_EQ(AccessKeys::marked({"A&B", "ab"}), (QStringList{"&A&&B", "a&b"}));
    EXPECT_EQ(AccessKeys::shown("&A&&B"), "A&B");
    EXPECT_EQ(AccessKeys::shown("C&lear"), "Clear");
}

} // namespace

namespace {

using FaceDisplayMenu = FaceTestSupport::FaceTest;

TEST_F(FaceDisplayMenu, AnyPressOnTheFacesDisplayOpensTheMenu) {
    face->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(face));
    const QPoint onDisplay = face->Display()->geometry().center();
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
        SCOPED_TRACE(button);
        TestSupport::SetStack(2.75, 0, 0, 0);
        // Emptied for each button, or the second round could pass on the 2.75 left by the first.
        QGuiApplication::clipboard()->clear();
        QTimer pick;
        chooseInPopup(pick, QStringLiteral("Copy"));
        // Sent to the face's window and not to the display widget, so the way a press finds the
        // display is tested as well.
        QTest::mousePress(face->windowHandle(), button, {}, onDisplay);
        QTest::mouseRelease(face->windowHandle(), button, {}, onDisplay);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("2.75"));
    }
    EXPECT_EQ(host.refreshes, 2);
    face->hide();
}

} // namespace
