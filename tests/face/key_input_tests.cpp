/*
 * Checks the steps that lead from a computer key press to a key of the face, each by itself.
 * charCode turns the event into a character code or nothing, normalise folds codes that mean the
 * same, and keyIndexFor looks a code up in the settings' key table.
 */
#include "face/key_input.h"

#include "ground/settings.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

namespace {

// Builds the press by hand, so key, text and modifiers can disagree as they do under Caps Lock,
// whatever the machine's keyboard.
std::optional<int> codeOf(int key, const QString& text, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    const QKeyEvent e(QEvent::KeyPress, key, mods, text);
    return KeyInput::charCode(e);
}

TEST(KeyInput, CharCodeOfTextAndOfKeysWithoutText) {
    EXPECT_EQ(codeOf(Qt::Key_A, "a"), 'a');
    EXPECT_EQ(codeOf(Qt::Key_A, "A", Qt::ShiftModifier), 'A');
    EXPECT_EQ(codeOf(Qt::Key_Asterisk, "*", Qt::ShiftModifier), '*');
    EXPECT_EQ(codeOf(Qt::Key_Return, "\r"), 13);
    // Carries the same text as Return yet gives 3, so the text alone does not decide; normalise
    // folds 3 into 13 later.
    EXPECT_EQ(codeOf(Qt::Key_Enter, "\r", Qt::KeypadModifier), 3);
    EXPECT_EQ(codeOf(Qt::Key_Tab, "\t"), 9);
    EXPECT_EQ(codeOf(Qt::Key_Backspace, "\b"), 8);
    // Without text the code comes from the key itself.
    EXPECT_EQ(codeOf(Qt::Key_Escape, QString()), 27);
    EXPECT_EQ(codeOf(Qt::Key_Left, QString()), 28);
    EXPECT_EQ(codeOf(Qt::Key_Space, " "), KeyInput::kSpace);
}

// Caps Lock reaches the platform's text ("S" without Shift, "s" with it): a letter is read by Shift alone,
// so Caps Lock never turns STO into SIN. Keys other than letters keep their text.
TEST(KeyInput, CapsLockDoesNotChangeALetter) {
    // Each letter's expected case follows the Shift column and not the text. The É row expects
    // 0xE9, the small é, so the rule reaches beyond ASCII.
    const struct {
        int key;
        const char* text;
        Qt::KeyboardModifiers mods;
        int code;
    } rows[] = {
        {Qt::Key_S, "S", Qt::NoModifier, 's'},
        {Qt::Key_S, "s", Qt::ShiftModifier, 'S'},
        {Qt::Key_S, "s", Qt::NoModifier, 's'},
        {Qt::Key_S, "S", Qt::ShiftModifier, 'S'},
        {Qt::Key_Eacute, "\u00C9", Qt::NoModifier, 0xE9},
        {Qt::Key_7, "7", Qt::NoModifier, '7'},
        {Qt::Key_Ampersand, "&", Qt::ShiftModifier, '&'},
        {Qt::Key_S, "S", Qt::ShiftModifier | Qt::KeypadModifier, 'S'},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(codeOf(r.key, QString::fromUtf8(r.text), r.mods), r.code);
    }
}

TEST(KeyInput, ModifiersAndChordsGiveNoCode) {
    EXPECT_EQ(codeOf(Qt::Key_Shift, QString(), Qt::ShiftModifier), std::nullopt);
    EXPECT_EQ(codeOf(Qt::Key_Control, QString(), Qt::ControlModifier), std::nullopt);
    // The text is character 3, the code of the keypad's Enter; reading it would make Ctrl+C act as
    // that key.
    EXPECT_EQ(codeOf(Qt::Key_C, "\x03", Qt::ControlModifier), std::nullopt);
    EXPECT_EQ(codeOf(Qt::Key_Return, "\r", Qt::AltModifier), std::nullopt);
    EXPECT_EQ(codeOf(Qt::Key_F5, QString()), std::nullopt);
}

TEST(KeyInput, NormaliseFoldsSeparatorsAndReturns) {
    // Three separators become a point, and '=' joins the control codes that become 13. Backspace
    // (8) and Tab (9) lie among those codes but keep their own, and letters keep their case.
    const struct {
        int in, out;
    } rows[] = {{',', '.'}, {':', '.'}, {';', '.'}, {'.', '.'}, {0, 13},   {3, 13},
                {7, 13},    {8, 8},     {9, 9},     {10, 13},   {11, 13},  {12, 13},
                {'=', 13},  {13, 13},   {'a', 'a'}, {'A', 'A'}, {127, 127}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.in);
        EXPECT_EQ(KeyInput::normalise(r.in), r.out);
    }
}

TEST(KeyInput, KeyIndexForSkipsEntriesOutsideTheKeys) {
    // The key table is global, so the factory entries are loaded first and put back at the end for
    // other tests.
    Settings_Vars::InitSettings();
    EXPECT_EQ(KeyInput::keyIndexFor('7'), 7);
    EXPECT_EQ(KeyInput::keyIndexFor(13), 30);
    EXPECT_EQ(KeyInput::keyIndexFor('a'), 11);
    // The factory table has no entry for 'A', though it has one for 'a'; the lookup does not
    // ignore case.
    EXPECT_EQ(KeyInput::keyIndexFor('A'), std::nullopt);
    // The keys run from 0 to 38, so 39 is the first index past them and must count as no key.
    Settings_Vars::keyAsciiEquiv.set('A', 39);
    EXPECT_EQ(KeyInput::keyIndexFor('A'), std::nullopt);
    Settings_Vars::InitSettings();
}

} // namespace
