// The computer keyboard driving the whole calculator: key events into the main window's key field, through
// the face and the key dispatcher, to the stack and the display.

#include "app/key_input_field.h"
#include "engine/state.h"
#include "face/calc_container.h"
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
    void typeText(const QString& text) {
        for (QChar ch : text)
            QTest::keyClick(window()->efKeyInput(), ch.toLatin1());
    }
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

} // namespace
