// The computer keyboard driving the whole calculator: key events into the main window's key field, through
// the face and the key dispatcher, to the stack and the display.

#include "app/key_input_field.h"
#include "face/calc_container.h"
#include "ground/globals.h"
#include "ground/state.h"
#include "tests/app/shell_fixture.h"

#include <QClipboard>
#include <QTest>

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

} // namespace
