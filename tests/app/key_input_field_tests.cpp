#include "app/key_input_field.h"

#include "face/key_input.h"
#include "ground/settings.h"
#include "ground/state.h"
#include "tests/app/shell_fixture.h"

#include <QKeyEvent>
#include <QTest>

namespace {

namespace C = Calculator;

constexpr int64_t kReleaseClick = 1;
constexpr int64_t kError = -1;

// A key field on its own, with the face's press and release recorded.
class KeyInputFieldTest : public ShellTest::Shell {
  protected:
    KeyInputField field{nullptr, [this](int i) { downs.push_back(i); },
                        [this](int i) {
                            ups.push_back(i);
                            soundsAtRelease.push_back(host.sounds.size());
                        }};
    std::vector<int> downs, ups;
    std::vector<size_t> soundsAtRelease;

    void press(int key, const QString& text, Qt::KeyboardModifiers mods = Qt::NoModifier, quint32 scan = 0,
               bool repeat = false) {
        const QKeyEvent e(QEvent::KeyPress, key, mods, scan, 0, 0, text, repeat);
        field.efKeyInput_KeyDown(e);
    }
    void release(int key, const QString& text, Qt::KeyboardModifiers mods = Qt::NoModifier,
                 quint32 scan = 0) {
        const QKeyEvent e(QEvent::KeyRelease, key, mods, scan, 0, 0, text);
        field.efKeyInput_KeyUp(e);
    }
    void type(int key, const QString& text, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        press(key, text, mods);
        release(key, text, mods);
    }
};

TEST_F(KeyInputFieldTest, FactoryTableMapsNormalisedCharactersToKeys) {
    const struct {
        int key;
        const char* text;
        int index;
    } rows[] = {
        {Qt::Key_1, "1", 1},           {Qt::Key_Period, ".", 37},    {Qt::Key_Comma, ",", 37},
        {Qt::Key_Colon, ":", 37},      {Qt::Key_Semicolon, ";", 37}, {Qt::Key_Equal, "=", 30},
        {Qt::Key_Return, "\r", 30},    {Qt::Key_Enter, "\r", 30},    {Qt::Key_Backspace, "\b", 29},
        {Qt::Key_Tab, "\t", 28},       {Qt::Key_A, "a", 11},         {Qt::Key_Asterisk, "*", 17},
        {Qt::Key_Underscore, "_", 16}, {Qt::Key_S, "s", 35},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text);
        downs.clear();
        ups.clear();
        host.sounds.clear();
        type(r.key, r.text);
        EXPECT_EQ(downs, std::vector<int>{r.index});
        EXPECT_EQ(ups, std::vector<int>{r.index});
        // The release click plays before the calculator key is released.
        EXPECT_EQ(host.soundNumbers(), std::vector<int64_t>{kReleaseClick});
        EXPECT_EQ(soundsAtRelease.back(), 1u);
    }
}

TEST_F(KeyInputFieldTest, KeyWithoutEquivalentPlaysTheErrorSoundOnPressAndRelease) {
    // "A" and "a" are separate entries; the factory table has only "a".
    type(Qt::Key_A, "A", Qt::ShiftModifier);
    EXPECT_TRUE(downs.empty());
    EXPECT_TRUE(ups.empty());
    EXPECT_EQ(host.soundNumbers(), (std::vector<int64_t>{kError, kReleaseClick, kError}));
}

// With Caps Lock on the platform gives "S" for the s key alone and "s" with Shift: the calculator still
// stores with s and takes the sine with Shift and s.
TEST_F(KeyInputFieldTest, CapsLockLeavesTheLettersAsWithoutIt) {
    const int sto = *KeyInput::keyIndexFor('s');
    const int sin = *KeyInput::keyIndexFor('S');
    ASSERT_NE(sto, sin);
    type(Qt::Key_S, "S");
    type(Qt::Key_S, "s", Qt::ShiftModifier);
    EXPECT_EQ(downs, (std::vector<int>{sto, sin}));
    EXPECT_EQ(ups, (std::vector<int>{sto, sin}));
}

TEST_F(KeyInputFieldTest, EntryOutsideTheKeysIsAMiss) {
    Settings_Vars::keyAsciiEquiv.set('k', 39);
    type(Qt::Key_K, "k");
    EXPECT_TRUE(downs.empty());
    EXPECT_EQ(host.soundNumbers(), (std::vector<int64_t>{kError, kReleaseClick, kError}));
}

TEST_F(KeyInputFieldTest, SpaceSpeaksXAndPressesNoKey) {
    const struct {
        C::RegStruct x;
        bool speech, off, running;
        const char* spoken;
    } rows[] = {
        {C::Real(1.5), false, false, false, "+1.5000"},
        {C::RegStruct{"c", 2.0, 3.0}, true, false, false, "+2.0000"},
        {C::RegStruct{"mB", 2.0, 3.0}, false, true, false, "Matrix B"},
        {C::Real(-7.0), false, false, true, "-7.0000"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.spoken);
        host.spoken.clear();
        host.sounds.clear();
        C::Stk[C::kX] = r.x;
        Settings_Vars::bSpeak = r.speech;
        Global_Variables::bOFF = r.off;
        C::bPrgRun = r.running;
        C::LastFn = "42";
        press(Qt::Key_Space, " ");
        EXPECT_TRUE(host.sounds.empty()); // no click on the press
        release(Qt::Key_Space, " ");
        EXPECT_EQ(host.spoken, std::vector<std::string>{r.spoken});
        EXPECT_EQ(host.soundNumbers(), std::vector<int64_t>{kReleaseClick});
        EXPECT_TRUE(downs.empty());
        EXPECT_TRUE(ups.empty());
        EXPECT_EQ(C::bPrgRun, r.running);
        EXPECT_EQ(C::LastFn, "42");
    }
}

// Saying a huge X is no overflow: a cleared flag 9 stays clear, and a set one stays set.
TEST_F(KeyInputFieldTest, SpeakingAHugeXLeavesTheOverflowFlagAlone) {
    C::Stk[C::kX] = C::Real(1e200);
    for (bool flag : {false, true}) {
        C::bFlag[9] = flag;
        host.spoken.clear();
        type(Qt::Key_Space, " ");
        EXPECT_EQ(host.spoken, std::vector<std::string>{"+9.999999E+99"});
        EXPECT_EQ(C::bFlag[9], flag);
    }
}

TEST_F(KeyInputFieldTest, ReleaseReleasesTheKeyItsPressResolved) {
    // Shift+8 gives "*"; Shift is let go first, so the release reports "8" for the same physical key.
    constexpr quint32 kScanOf8 = 17;
    press(Qt::Key_Asterisk, "*", Qt::ShiftModifier, kScanOf8);
    release(Qt::Key_8, "8", Qt::NoModifier, kScanOf8);
    EXPECT_EQ(downs, std::vector<int>{17});
    EXPECT_EQ(ups, std::vector<int>{17});
}

TEST_F(KeyInputFieldTest, ModifiersAndChordsNeverReachACalculatorKey) {
    press(Qt::Key_Shift, QString(), Qt::ShiftModifier);
    release(Qt::Key_Shift, QString());
    press(Qt::Key_Control, QString(), Qt::ControlModifier);
    // Ctrl+C belongs to Edit > Copy: no ENTER (the Ctrl code 3 would otherwise normalise to Return).
    press(Qt::Key_C, "\x03", Qt::ControlModifier);
    release(Qt::Key_C, "\x03", Qt::ControlModifier);
    // Ctrl let go before C: the release of a press the field never saw is not a key either.
    press(Qt::Key_V, "\x16", Qt::ControlModifier);
    release(Qt::Key_V, "v");
    release(Qt::Key_Control, QString());
    EXPECT_TRUE(downs.empty());
    EXPECT_TRUE(ups.empty());
    EXPECT_TRUE(host.sounds.empty());
}

TEST_F(KeyInputFieldTest, HeldKeyIsOnePressAndOneRelease) {
    QKeyEvent down(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, "5");
    QKeyEvent repeatUp(QEvent::KeyRelease, Qt::Key_5, Qt::NoModifier, "5", true);
    QKeyEvent repeatDown(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, "5", true);
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_5, Qt::NoModifier, "5");
    for (QKeyEvent* e : {&down, &repeatUp, &repeatDown, &repeatUp, &repeatDown, &up})
        QApplication::sendEvent(&field, e);
    EXPECT_EQ(downs, std::vector<int>{5});
    EXPECT_EQ(ups, std::vector<int>{5});
    // One release click for the one release: the repeats are silent.
    EXPECT_EQ(host.soundNumbers(), std::vector<int64_t>{kReleaseClick});
}

TEST_F(KeyInputFieldTest, ARepeatThePlatformDidNotMarkIsKnownByItsMoment) {
    // Each repeat is a release and a press at one moment (milliseconds), here left unmarked; a key
    // typed twice has its press after its release.
    const auto send = [this](QEvent::Type type, ulong time) {
        QKeyEvent e(type, Qt::Key_5, Qt::NoModifier, "5");
        e.setTimestamp(time);
        QApplication::sendEvent(&field, &e);
    };
    send(QEvent::KeyPress, 100);
    for (ulong t : {700, 740, 780}) {
        send(QEvent::KeyRelease, t);
        send(QEvent::KeyPress, t);
    }
    send(QEvent::KeyRelease, 900);
    EXPECT_EQ(downs, std::vector<int>{5});
    EXPECT_EQ(ups, std::vector<int>{5});
    send(QEvent::KeyPress, 1000);
    send(QEvent::KeyRelease, 1090);
    send(QEvent::KeyPress, 1150);
    send(QEvent::KeyRelease, 1230);
    EXPECT_EQ(downs, (std::vector<int>{5, 5, 5}));
    EXPECT_EQ(ups, (std::vector<int>{5, 5, 5}));
}

TEST_F(KeyInputFieldTest, TabIsAKeyNotAFocusMove) {
    QWidget parent;
    auto* first = new KeyInputField(&parent, [this](int i) { downs.push_back(i); }, {});
    new KeyInputField(&parent, {}, {});
    parent.show();
    parent.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&parent));
    first->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), first);
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, "\t");
    QApplication::sendEvent(first, &tab);
    EXPECT_EQ(downs, std::vector<int>{28});
    EXPECT_EQ(QApplication::focusWidget(), first);
}

} // namespace
