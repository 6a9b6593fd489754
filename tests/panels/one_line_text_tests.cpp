#include "panels/one_line_text.h"

#include "tests/panels/viewer_fixture.h"

#include "persist/format/state_file.h"

#include "ground/state.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

namespace C = Calculator;

TEST(OneLineText, ControlCharactersBecomeBlanks) {
    EXPECT_EQ(Panels::oneLineText(QStringLiteral("a\tb\rc\nd\x01"
                                                 "e\x7f")),
              QStringLiteral("a b c d e "));
    EXPECT_EQ(Panels::oneLineText(QStringLiteral("[ f ][ LBL ] [ A ]")),
              QStringLiteral("[ f ][ LBL ] [ A ]"));
}

// The blanks stand exactly for the characters the character tables call controls, and a text without
// them comes back as it was: every UTF-16 unit, alone and after others.
TEST(OneLineText, BlanksExactlyTheControlCharacters) {
    for (char32_t u = 0; u <= 0xFFFF; ++u) {
        const QChar c(static_cast<char16_t>(u));
        const QString expected = c.category() == QChar::Other_Control ? QStringLiteral(" ") : QString(c);
        ASSERT_EQ(Panels::oneLineText(QString(c)), expected) << "U+" << std::hex << uint32_t(u);
        ASSERT_EQ(Panels::oneLineText(QStringLiteral("ab") + c), QStringLiteral("ab") + expected)
            << "U+" << std::hex << uint32_t(u);
    }
}

using ProgramListText = PanelTest::Viewer;

// A program line from an edited memory file is taken as it stands; a line end or an escape in it must not
// draw its cell on two lines or as boxes.
TEST_F(ProgramListText, LineWithControlCharactersDrawsOnOneLine) {
    StateFile::ApplyStateText(R"({"PRG-001":"22|\n1","PRG-002":"4\u001b2|\t|\u0007"})");
    ASSERT_EQ(C::PrgLst[1], "22|\n1");
    ASSERT_EQ(C::PrgLst[2], "4\x1b"
                            "2|\t|\x07");
    host.refreshFace();
    const QRegularExpression control(QStringLiteral("\\p{Cc}"));
    for (int row : {1, 2})
        for (int col : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "row " << row << " column " << col);
            EXPECT_FALSE(prg(row, col).contains(control)) << prg(row, col).toStdString();
            EXPECT_FALSE(prg(row, col).isEmpty());
        }
}

} // namespace
