#include "app/main_window.h"

#include "app/key_input_field.h"
#include "face/calc_container.h"
#include "ground/state.h"
#include "tests/app/shell_fixture.h"

#include <QClipboard>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <algorithm>

namespace {

namespace GV = Global_Variables;
using ShellTest::kWorkArea;

class MainWindowTest : public ShellTest::Shell {
  protected:
    QRect faceGeometry() const { return CalcContainer::getInstance()->geometry(); }
    QWidget* panel(const char* name) const { return window()->findChild<QWidget*>(name); }
};

TEST_F(MainWindowTest, OpensAtTheFactoryScaleCentredInTheWorkArea) {
    open();
    EXPECT_EQ(window()->contentSize(), QSize(720, 420));
    EXPECT_EQ(faceGeometry(), QRect(0, 0, 720, 420));
    // Centred for the size of the whole window (the menu bar included), cut toward zero.
    EXPECT_EQ(window()->x(), (kWorkArea.w - window()->width()) / 2);
    EXPECT_EQ(window()->y(), (kWorkArea.h - window()->height()) / 2);
    EXPECT_EQ(window()->windowTitle(), "Orvane-T3K Advanced Scientific Calculator");
    EXPECT_TRUE(window()->isVisible());
    EXPECT_TRUE(window()->menuBar()->isVisible());
    EXPECT_GT(window()->height(), 420); // the menu bar lies outside the face's area
}

TEST_F(MainWindowTest, OpeningHoldsTheScaleInRange) {
    MainWindow::setWorkAreaSource([] { return WindowLayout::Rect{0, 0, 3840, 2160}; });
    const struct {
        double stored, held;
        QSize content;
    } rows[] = {{1.7, 1.0, {2400, 1400}}, {0.1, 0.25, {600, 350}}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.stored);
        GV::scrScale = r.stored;
        open();
        EXPECT_EQ(GV::scrScale, r.held);
        EXPECT_EQ(window()->contentSize(), r.content);
        app.reset();
    }
}

TEST_F(MainWindowTest, OpeningKeepsTheWholeWindowOnTheScreen) {
    // A scale kept from a larger screen, with both panels: the work area is 1920 by 1040.
    GV::scrScale = 1.0;
    LayerLinks::links().readSettings = [] {
        GV::bWinTape = true;
        GV::bWinMem = true;
    };
    open();
    QApplication::processEvents();
    const QRect frame = window()->frameGeometry();
    const int chromeH = frame.height() - window()->contentSize().height();
    EXPECT_DOUBLE_EQ(GV::scrScale, (kWorkArea.h - chromeH - 300) / 1400.0);
    EXPECT_TRUE(QRect(kWorkArea.x, kWorkArea.y, kWorkArea.w, kWorkArea.h).contains(frame));
}

TEST_F(MainWindowTest, PanelsShownAtOpeningExtendTheWindowFromItsCentredPlace) {
    // A work area with room below for the viewer, so that the window keeps the place the face gave it.
    constexpr WindowLayout::Rect kTall{0, 0, 1920, 1200};
    MainWindow::setWorkAreaSource([] { return kTall; });
    LayerLinks::links().readSettings = [] {
        GV::bWinTape = true;
        GV::bWinMem = true;
    };
    open();
    EXPECT_EQ(window()->contentSize(), QSize(970, 720));
    const int menuH = window()->height() - 720;
    EXPECT_EQ(window()->x(), (kTall.w - 720) / 2);
    EXPECT_EQ(window()->y(), (kTall.h - (420 + menuH)) / 2);
    EXPECT_EQ(panel("TapeContainer")->geometry(), QRect(720, 0, 250, 720));
    EXPECT_EQ(panel("MemoryContainer")->geometry(), QRect(0, 420, 720, 300));
    EXPECT_TRUE(panel("TapeContainer")->isVisible());
    EXPECT_TRUE(panel("MemoryContainer")->isVisible());
}

TEST_F(MainWindowTest, ShowingAndHidingPanelsRearrangesTheWindow) {
    GV::scrScale = 0.5;
    open();
    const struct {
        bool tape, viewer;
        QSize content;
    } rows[] = {{true, false, {1450, 700}},
                {true, true, {1450, 1000}},
                {false, true, {1200, 1000}},
                {false, false, {1200, 700}}};
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "tape " << r.tape << " viewer " << r.viewer);
        GV::bWinTape = r.tape;
        GV::bWinMem = r.viewer;
        window()->UpdateLayout();
        QApplication::processEvents();
        EXPECT_EQ(window()->contentSize(), r.content);
        EXPECT_EQ(faceGeometry(), QRect(0, 0, 1200, 700));
        EXPECT_EQ(panel("TapeContainer")->isVisible(), r.tape);
        // A viewer that has not been shown yet has not been made.
        const QWidget* viewer = panel("MemoryContainer");
        EXPECT_EQ(viewer && viewer->isVisible(), r.viewer);
        if (r.tape) {
            EXPECT_EQ(panel("TapeContainer")->geometry().topLeft(), QPoint(1200, 0));
        }
        if (r.viewer) {
            EXPECT_EQ(panel("MemoryContainer")->geometry(), QRect(0, 700, 1200, 300));
        }
    }
}

TEST_F(MainWindowTest, DragSetsTheScaleAndTheWindowFollowsIt) {
    open();
    const int menuH = window()->height() - window()->contentSize().height();
    const struct {
        bool tape, viewer;
        QSize dragged;
        double scale;
        QSize content;
    } rows[] = {
        {false, false, {1000, 1000}, 1000.0 / 2400, {1000, 583}},
        {false, false, {2000, 700}, 0.5, {1200, 700}},
        {false, false, {3000, 2000}, 1.0, {2400, 1400}},
        {false, false, {600, 338}, 0.25, {600, 350}},
        // With both panels the tape's width and the viewer's height are not taken for face.
        {true, true, {1450, 1000}, 0.5, {1450, 1000}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << r.dragged.width() << "x" << r.dragged.height());
        GV::bWinTape = r.tape;
        GV::bWinMem = r.viewer;
        window()->UpdateLayout();
        QApplication::processEvents();
        window()->resize(r.dragged.width(), r.dragged.height() + menuH);
        QApplication::processEvents();
        QApplication::processEvents();
        EXPECT_DOUBLE_EQ(GV::scrScale, r.scale);
        EXPECT_EQ(window()->contentSize(), r.content);
    }
}

TEST_F(MainWindowTest, MaximisingGivesTheLargestWholeWindowThatFitsCentred) {
    open();
    GV::bWinMem = true;
    window()->UpdateLayout();
    window()->move(900, 600);
    window()->setWindowState(Qt::WindowMaximized);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !window()->isMaximized(); }));
    QApplication::processEvents();
    const QRect frame = window()->frameGeometry();
    const int chromeH = frame.height() - window()->contentSize().height();
    EXPECT_DOUBLE_EQ(GV::scrScale, (kWorkArea.h - chromeH - 300) / 1400.0);
    EXPECT_TRUE(QRect(kWorkArea.x, kWorkArea.y, kWorkArea.w, kWorkArea.h).contains(frame))
        << frame.x() << "," << frame.y();
    EXPECT_EQ(frame.top(), 0); // the height fills the work area
    EXPECT_EQ(frame.left(), (kWorkArea.w - frame.width()) / 2);
}

// A second maximise gives back the size and the place from before the first, as every window's does; the
// platform's late word about the first one is no second one.
TEST_F(MainWindowTest, ASecondMaximiseGivesBackTheWindowFromBefore) {
    open();
    window()->move(900, 500);
    QApplication::processEvents();
    const QRect before = window()->frameGeometry();
    const auto maximise = [this] {
        window()->setWindowState(Qt::WindowMaximized);
        ASSERT_TRUE(QTest::qWaitFor([this] { return !window()->isMaximized(); }, 10000));
        // The window has taken what it was given.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !window()->settling(); }, 10000));
    };
    maximise();
    const double fitted = GV::scrScale;
    EXPECT_GT(fitted, 0.6);
    maximise();
    EXPECT_DOUBLE_EQ(GV::scrScale, 0.3);
    EXPECT_EQ(window()->frameGeometry(), before);
    // Once more: the fitting scale again, and back.
    maximise();
    EXPECT_DOUBLE_EQ(GV::scrScale, fitted);
    maximise();
    EXPECT_EQ(window()->frameGeometry(), before);
    // A size chosen after a maximise is the window's own: the next maximise fits it anew.
    maximise();
    item("mViewLarge")->trigger();
    QTest::qWait(100);
    maximise();
    EXPECT_DOUBLE_EQ(GV::scrScale, fitted);
}

TEST_F(MainWindowTest, KeyFieldTakesTheFocusWhenTheWindowIsActivated) {
    open();
    KeyInputField* field = window()->efKeyInput();
    EXPECT_EQ(field->geometry(), QRect(0, -50, 80, 22));
    QWidget other;
    other.setFocusPolicy(Qt::StrongFocus);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
    EXPECT_TRUE(field->hasFocus());
}

TEST_F(MainWindowTest, ClosingTheWindowTakesTheQuitPath) {
    bool saved = false;
    LayerLinks::links().saveAtQuit = [&] {
        saved = true;
        return QStringList();
    };
    open();
    window()->close();
    EXPECT_TRUE(saved);
    EXPECT_TRUE(app->quitting());
    EXPECT_FALSE(window()->isVisible());
}

} // namespace

namespace {

TEST_F(MainWindowTest, ShortcutsActOnlyWhileTheirItemIsEnabled) {
    open();
    window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
    Calculator::Stk[Calculator::kX] = Calculator::Real(5.0);
    QGuiApplication::clipboard()->setText("untouched");
    // The enabling step runs before the shortcut is matched: while off, Copy is disabled.
    GV::bOFF = true;
    QTest::keyClick(window()->efKeyInput(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "untouched");
    GV::bOFF = false;
    QTest::keyClick(window()->efKeyInput(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "5");
    // A shortcut of a menu hidden while the calculator is off still acts when its item is enabled.
    static_cast<QtHost&>(host).showMenus(false);
    GV::bOFF = true;
    QTest::keyClick(window()->efKeyInput(), Qt::Key_T, Qt::ControlModifier);
    EXPECT_TRUE(GV::bWinTape);
}

} // namespace

namespace {

// The keyboard reaches the calculator whatever the menus, the dialogs and the mouse did before: every
// event goes in through the window as the platform delivers it (popups and shortcuts included).
class KeyboardFocus : public MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        open();
        window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
        ASSERT_TRUE(window()->efKeyInput()->hasFocus());
    }
    QWindow* handle() const { return window()->windowHandle(); }
    /// A key typed on the platform's keyboard: it goes where the application sends it.
    void typeKey(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(handle(), key, mods);
        QApplication::processEvents();
    }
    /// A click at a point of a widget of the main window, through the window.
    void clickAt(QWidget* w, QPoint at) {
        QTest::mouseClick(handle(), Qt::LeftButton, Qt::NoModifier, w->mapTo(window(), at));
        QApplication::processEvents();
    }
    /// Opens a menu of the menu bar with a click on its title and returns it, shown.
    QMenu* openByMouse(const char* name) {
        QMenuBar* bar = window()->menuBar();
        clickAt(bar, bar->actionGeometry(item(name)).center());
        QMenu* m = item(name)->menu();
        EXPECT_TRUE(QTest::qWaitFor([m] { return m->isVisible(); }));
        return m;
    }
    /// True when a 6 typed now is keyed into the calculator.
    bool sixIsKeyed() {
        typeKey(Qt::Key_6);
        return QApplication::activePopupWidget() == nullptr && Calculator::editNum == "+6";
    }
};

TEST_F(KeyboardFocus, AMenuClosedByEscapeGivesTheKeyboardBack) {
    QMenu* edit = openByMouse("MenuEdit");
    QTest::keyClick(edit, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(edit->isVisible());
    EXPECT_TRUE(window()->efKeyInput()->hasFocus());
    // "e" is a calculator key (1/x), not the Edit menu's letter.
    typeKey(Qt::Key_E);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_TRUE(sixIsKeyed());
}

TEST_F(KeyboardFocus, AMenuClosedByAChoiceOrAClickElsewhereGivesTheKeyboardBack) {
    QMenu* view = openByMouse("MenuView");
    QAction* tape = item("mViewTape");
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, view->actionGeometry(tape).center());
    QApplication::processEvents();
    EXPECT_TRUE(GV::bWinTape);
    EXPECT_TRUE(window()->efKeyInput()->hasFocus());
    QMenu* file = openByMouse("MenuFile");
    // A point of the face outside the open menu: where the screen is short the menu covers the face's corner.
    QWidget* face = CalcContainer::getInstance();
    clickAt(face, {5, std::max(5, face->mapFromGlobal(file->geometry().bottomLeft()).y() + 10)});
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_TRUE(sixIsKeyed());
}

TEST_F(KeyboardFocus, AltAloneLeavesTheKeyboardWithTheCalculator) {
    typeKey(Qt::Key_Alt, Qt::AltModifier);
    EXPECT_TRUE(window()->efKeyInput()->hasFocus());
    typeKey(Qt::Key_F); // the factory key of f, not the File menu
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(Calculator::LastFn, "42");
}

TEST_F(KeyboardFocus, MenusStillOpenWithAltAndTheirLetterAndShortcutsStillAct) {
    typeKey(Qt::Key_F, Qt::AltModifier);
    QMenu* file = item("MenuFile")->menu();
    ASSERT_EQ(QApplication::activePopupWidget(), file);
    // The arrows still move from menu to menu while one is open.
    typeKey(Qt::Key_Right);
    QMenu* edit = item("MenuEdit")->menu();
    ASSERT_EQ(QApplication::activePopupWidget(), edit);
    typeKey(Qt::Key_Escape);
    EXPECT_FALSE(edit->isVisible());
    EXPECT_TRUE(window()->efKeyInput()->hasFocus());
    typeKey(Qt::Key_T, Qt::ControlModifier);
    EXPECT_TRUE(GV::bWinTape);
    EXPECT_TRUE(sixIsKeyed());
}

// Each menu opens with its own letter, every time: File's F never opens Format, and the keys the user
// then types walk File's items.
TEST_F(KeyboardFocus, EveryMenuOpensWithItsOwnLetter) {
    const struct {
        Qt::Key letter;
        const char* menu;
    } menus[] = {{Qt::Key_F, "MenuFile"},   {Qt::Key_E, "MenuEdit"}, {Qt::Key_V, "MenuView"},
                 {Qt::Key_O, "MenuFormat"}, {Qt::Key_F, "MenuFile"}, {Qt::Key_F, "MenuFile"}};
    for (const auto& m : menus) {
        SCOPED_TRACE(m.menu);
        typeKey(m.letter, Qt::AltModifier);
        ASSERT_EQ(QApplication::activePopupWidget(), item(m.menu)->menu());
        typeKey(Qt::Key_Escape);
        ASSERT_EQ(QApplication::activePopupWidget(), nullptr);
    }
    typeKey(Qt::Key_F, Qt::AltModifier);
    QMenu* file = item("MenuFile")->menu();
    ASSERT_EQ(QApplication::activePopupWidget(), file);
    // About, Open, Save, Export Program, Import Program, then Settings.
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(file, Qt::Key_Down);
    EXPECT_EQ(file->activeAction(), item("mFileSettings"));
    typeKey(Qt::Key_Escape);
    EXPECT_EQ(GV::bWinTape, false);
    EXPECT_TRUE(sixIsKeyed());
}

// The desktop's chords beside the menus' own: Ctrl+= enlarges as Ctrl++ does, and Ctrl+Q quits as Ctrl+E.
TEST_F(KeyboardFocus, CtrlEqualsEnlargesAndCtrlQQuits) {
    GV::scrScale = 0.3;
    window()->UpdateLayout();
    typeKey(Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(GV::scrScale, 0.35);
    typeKey(Qt::Key_Equal, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(GV::scrScale, 0.4);
    typeKey(Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(GV::scrScale, 0.35);
    int saves = 0;
    LayerLinks::links().saveAtQuit = [&] {
        ++saves;
        return QStringList();
    };
    EXPECT_FALSE(app->quitting());
    typeKey(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_TRUE(app->quitting());
    EXPECT_EQ(saves, 1);
}

TEST_F(KeyboardFocus, AClosedDialogAndAClickOnTheFaceOrAPanelGiveTheKeyboardBack) {
    QMenu* file = openByMouse("MenuFile");
    QTest::mouseClick(file, Qt::LeftButton, Qt::NoModifier,
                      file->actionGeometry(item("mFileAbout")).center());
    QApplication::processEvents();
    QWidget* about = QApplication::activeModalWidget();
    ASSERT_NE(about, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(about));
    about->close();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
    EXPECT_TRUE(window()->efKeyInput()->hasFocus());
    GV::bWinMem = true;
    window()->UpdateLayout();
    for (QWidget* w : {static_cast<QWidget*>(CalcContainer::getInstance()), panel("MemoryContainer")}) {
        ASSERT_NE(w, nullptr);
        SCOPED_TRACE(w->objectName().toStdString());
        window()->efKeyInput()->clearFocus();
        clickAt(w, {w->width() / 2, 3});
        EXPECT_TRUE(window()->efKeyInput()->hasFocus());
    }
    EXPECT_TRUE(sixIsKeyed());
}

} // namespace
