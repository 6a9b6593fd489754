// The computer keyboard driving the whole calculator: key events into the main window's key field, through
// the face and the key dispatcher, to the stack and the display.

#include "app/key_input_field.h"
#include "dispatch/undo_history.h"
#include "face/calc_container.h"
#include "ground/globals.h"
#include "ground/state.h"
#include "tests/app/shell_fixture.h"
#include "tests/support/test_size.h"

#include <QAbstractEventDispatcher>
#include <QClipboard>
#include <QPaintEvent>
#include <QTest>

#include <tuple>

namespace {

namespace C = Calculator;

class KeyboardTyping : public ShellTest::Shell {
  protected:
    void SetUp() override {
        Shell::SetUp();
        open();
        window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
        ASSERT_TRUE(window()->efKeyInput()->hasFocus());
    }
    /// The platform's events for a key held down for a while: the press, then pairs of an auto-repeated
    /// release and press, all sent to the widget that has the focus, as the platform sends them.
    void holdDown(int key, const QString& text, int repeats) {
        const auto send = [&](QEvent::Type type, bool repeat) {
            QKeyEvent e(type, key, Qt::NoModifier, text, repeat);
            QApplication::sendEvent(QApplication::focusWidget(), &e);
        };
        send(QEvent::KeyPress, false);
        for (int i = 0; i < repeats; ++i) {
            send(QEvent::KeyRelease, true);
            send(QEvent::KeyPress, true);
        }
    }
    void letGo(int key, const QString& text) {
        QKeyEvent e(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(QApplication::focusWidget(), &e);
    }
    void typeText(const QString& text) { ShellTest::typeKeys(window()->efKeyInput(), text); }
};

TEST_F(KeyboardTyping, NumberAndEnterReachTheStackAndTheDisplay) {
    typeText("1.5");
    QTest::keyClick(window()->efKeyInput(), Qt::Key_Return);
    EXPECT_EQ(C::Stk[C::kX].re, 1.5);
    EXPECT_EQ(C::Stk[C::kY].re, 1.5);
    EXPECT_EQ(C::dspLine.substr(0, 7), "+1.5000") << C::dspLine;
    EXPECT_FALSE(CalcContainer::getInstance()->Key(30)->down); // ENTER drawn released again
}

TEST_F(KeyboardTyping, SpaceSpeaksXAndAnUnknownKeyPlaysTheErrorSound) {
    typeText("7");
    QTest::keyClick(window()->efKeyInput(), Qt::Key_Space);
    EXPECT_EQ(host.spoken, std::vector<std::string>{"+7.0000"});
    host.sounds.clear();
    QTest::keyClick(window()->efKeyInput(), Qt::Key_X, Qt::ShiftModifier); // "X" has no equivalent
    EXPECT_EQ(host.soundNumbers(), (std::vector<int64_t>{-1, 1, -1}));
    EXPECT_EQ(C::Stk[C::kX].re, 7.0);
}

TEST_F(KeyboardTyping, CtrlCCopiesAndPressesNoKey) {
    typeText("42");
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(window()->efKeyInput(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "42");
    EXPECT_EQ(C::Stk[C::kY].re, 0.0); // no ENTER
    EXPECT_TRUE(C::bEdit);            // the entry goes on
}

TEST_F(KeyboardTyping, AHeldDigitKeysOneDigit) {
    holdDown(Qt::Key_7, "7", 20);
    letGo(Qt::Key_7, "7");
    EXPECT_EQ(C::editNum, "+7");
    EXPECT_EQ(C::Stk[C::kX].re, 7.0);
}

TEST_F(KeyboardTyping, AHeldElementKeyAddressesOneElementAndItsDisplayStaysUp) {
    // USER mode, matrix A of 2 by 2 at element 1,1: RCL A recalls one element and advances to 1,2.
    C::Matrix.write('A') = C::Mtx(2, 2, 5.0);
    C::Regs[0] = {"r", 1.0, 0.0};
    C::Regs[1] = {"r", 1.0, 0.0};
    C::bUser = true;
    typeText("r");
    holdDown(Qt::Key_A, "a", 10);
    // The repeats do not press A again, which in USER mode would look for a program label A.
    EXPECT_FALSE(Global_Variables::bError) << Global_Variables::errMsg;
    EXPECT_FALSE(C::bPrgRun);
    EXPECT_TRUE(Global_Variables::buUpEvent); // the element's display is still shown
    EXPECT_EQ(C::Regs[0].re, 1.0);
    EXPECT_EQ(C::Regs[1].re, 2.0);
    letGo(Qt::Key_A, "a");
    EXPECT_FALSE(Global_Variables::buUpEvent);
    EXPECT_EQ(C::Stk[C::kX].re, 5.0);
    EXPECT_EQ(C::Stk[C::kY].re, 0.0); // one recall, not one per repeat
    EXPECT_EQ(C::Regs[0].re, 1.0);
    EXPECT_EQ(C::Regs[1].re, 2.0);
}

// What the shell holds that a key could leave behind: its objects (the application's and every window's,
// with all their children), its widgets and the timers those objects run.
struct Holdings {
    qsizetype objects = 0, widgets = 0, timers = 0;
    bool operator==(const Holdings&) const = default;
};

Holdings holdingsNow() {
    QObjectList all = qApp->findChildren<QObject*>();
    all.append(qApp);
    for (QWidget* w : QApplication::topLevelWidgets()) {
        all.append(w);
        all.append(w->findChildren<QObject*>());
    }
    Holdings h{all.size(), QApplication::allWidgets().size(), 0};
    for (QObject* o : all)
        h.timers += QAbstractEventDispatcher::instance()->registeredTimers(o).size();
    return h;
}

std::ostream& operator<<(std::ostream& os, const Holdings& h) {
    return os << h.objects << " objects, " << h.widgets << " widgets, " << h.timers << " timers";
}

// The repaints that keys cause: paint events and the pixels they cover, over the whole application.
class PaintCount : public QObject {
  public:
    PaintCount() { qApp->installEventFilter(this); }
    ~PaintCount() override { qApp->removeEventFilter(this); }
    int paints = 0;
    qint64 pixels = 0;

  protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) {
            ++paints;
            for (const QRect& r : static_cast<QPaintEvent*>(e)->region())
                pixels += qint64(r.width()) * r.height();
        }
        return false;
    }
};

struct RoundWork {
    int paints = 0;
    qint64 pixels = 0;
    size_t undoBytes = 0; // what the round's steps add to the undo history
    bool operator==(const RoundWork&) const = default;
};

std::ostream& operator<<(std::ostream& os, const RoundWork& w) {
    return os << w.paints << " paints of " << w.pixels << " pixels, " << w.undoBytes << " undo bytes";
}

TEST_F(KeyboardTyping, AKeyTypedLateDoesTheWorkItDidEarlyAndLeavesNothingBehind) {
    // "1 ENTER 2 + CLx" round after round: every key but the digits ends an action, the stack stays
    // bounded. A round typed after ten times as many rounds as the first count repaints what it repainted
    // then, and the shell holds as many objects and timers as it did then; with Undo recording each round
    // adds the same bytes to the history, and without it the history stays empty.
    const auto round = [&] {
        PaintCount count;
        const size_t bytes = UndoHistory::bytesHeld();
        typeText("1");
        QTest::keyClick(window()->efKeyInput(), Qt::Key_Return);
        typeText("2+");
        QTest::keyClick(window()->efKeyInput(), Qt::Key_Backspace);
        QApplication::processEvents();
        return RoundWork{count.paints, count.pixels, UndoHistory::bytesHeld() - bytes};
    };
    const int n = TestSize::rounds(200, 20);
    for (bool recording : {true, false}) {
        SCOPED_TRACE(recording ? "Undo recording" : "Undo not recording");
        UndoHistory::setRecording(recording);
        round(); // what a first key sets up (its sound, the display at its size) out of the way
        for (int i = 1; i < n; ++i)
            round();
        const Holdings afterN = holdingsNow();
        const RoundWork early = round();
        for (int i = n + 1; i < 10 * n; ++i)
            round();
        const RoundWork late = round();
        EXPECT_EQ(holdingsNow(), afterN);
        EXPECT_EQ(late, early);
        EXPECT_GT(early.paints, 0);
        EXPECT_EQ(early.undoBytes > 0, recording);
        EXPECT_EQ(UndoHistory::undoSteps() > 0, recording);
    }
    UndoHistory::setRecording(true);
}

} // namespace
