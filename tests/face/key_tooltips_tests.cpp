/*
 * Checks the names given to character codes and how they become the tooltips of the keys. The
 * settings' table maps a character code to a key index; the update walks it, names each code and
 * writes the name on the widget that a lookup function returns. Bare widgets stand in for the keys
 * in the table tests, and the last test runs the same update on the real face.
 */
#include "face/key_tooltips.h"

#include "ground/settings.h"
#include "tests/face/face_fixture.h"
#include "tests/support/engine_test.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace {

namespace S = Settings_Vars;

// 39 bare widgets standing for the face's keys, each with a tooltip to see what is left alone.
struct KeyTooltipsTest : TestSupport::EngineTest {
    // The position is the key index, 0 to 38; the widgets are made anew for each test.
    std::array<std::unique_ptr<QWidget>, 39> keys;
    void SetUp() override {
        // The base fixture's preparation must be called by hand, as this override replaces it.
        TestSupport::EngineTest::SetUp();
        for (auto& k : keys)
            k = std::make_unique<QWidget>();
    }
    void update() {
        // at() throws for an index outside 0 to 38, and -1 becomes a huge size_t, so an entry with
        // a bad key fails the test if the update ever asks for its widget.
        KeyTooltips::UpdHelpTagKeyEq([this](int i) { return keys.at(static_cast<size_t>(i)).get(); });
    }
    QString tip(int i) const { return keys[static_cast<size_t>(i)]->toolTip(); }
    void presetAll(const QString& t) {
        for (auto& k : keys)
            k->setToolTip(t);
    }
};

TEST(KeyTooltips, NamesOfCharacterCodes) {
    // Printable characters are named by themselves, except the space, which could not be seen.
    // Control codes have a name only in some cases, and codes above 127 or below 0 have none.
    const struct {
        int code;
        const char* name; // nullptr: no name
    } rows[] = {{8, "\u2190"}, {9, "Tab"},    {10, "LF"},     {12, "FF"},     {13, "\u2B90"},
                {27, "ESC"},   {32, "space"}, {33, "!"},      {34, "\""},     {39, "'"},
                {65, "A"},     {92, "\\"},    {97, "a"},      {126, "~"},     {127, "DEL"},
                {0, nullptr},  {7, nullptr},  {11, nullptr},  {14, nullptr},  {26, nullptr},
                {28, nullptr}, {31, nullptr}, {128, nullptr}, {200, nullptr}, {-1, nullptr}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.code);
        // The result is optional; comparing it with a string also fails when there is no name.
        const auto name = KeyTooltips::keyName(r.code);
        if (r.name)
            EXPECT_EQ(name, QString::fromUtf8(r.name));
        else
            EXPECT_FALSE(name.has_value());
    }
}

// The order is by key index and not by character code: code 13 belongs to key 30, so its arrow
// stands at position 30.
TEST_F(KeyTooltipsTest, FactoryTableGivesEveryKeyItsComputerKey) {
    // By key index: the digits, ÷, the keys 11 to 16, ×, 21 to 26, −, 31 to 35, ENTER, +, 41 to 45, ".", Σ+.
    const char* expected[39] = {"0", "1", "2",   "3",      "4",      "5", "6", "7", "8", "9", "/", "a", "b",
                                "c", "d", "e",   "_",      "*",      "t", "G", "S", "C", "T", "E", "-", "R",
                                "B", "D", "Tab", "\u2190", "\u2B90", "+", "q", "f", "g", "s", "r", ".", "z"};
    update();
    for (int i = 0; i < 39; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(tip(i), QString::fromUtf8(expected[i]));
    }
}

TEST_F(KeyTooltipsTest, OddTablesLeaveTheOtherTooltipsAlone) {
    // A marker text, so that a key the update left alone differs from one it wrote or emptied.
    presetAll(QStringLiteral("old"));
    // An empty table must leave all tooltips standing; the update does not clear them first.
    S::keyAsciiEquiv.clear();
    update();
    for (int i = 0; i < 39; ++i)
        EXPECT_EQ(tip(i), QStringLiteral("old")) << i;

    // No name for 200, no key for 39, -1 or 1000; a later code on the same key replaces the earlier name.
    S::keyAsciiEquiv.set(200, 5);
    S::keyAsciiEquiv.set(65, 39);
    S::keyAsciiEquiv.set(66, -1);
    S::keyAsciiEquiv.set(67, 1000);
    S::keyAsciiEquiv.set(97, 7);
    S::keyAsciiEquiv.set(98, 7);
    S::keyAsciiEquiv.set(32, 0);
    S::keyAsciiEquiv.set(127, 38);
    update();
    for (int i = 0; i < 39; ++i) {
        SCOPED_TRACE(i);
        // Key 7 shows "b" from code 98, which replaced the "a" of 97; key 0 has code 32 and key 38
        // has code 127. These are the first and last valid keys, so both ends of the range are
        // covered.
        const char* want = i == 7 ? "b" : i == 0 ? "space" : i == 38 ? "DEL" : "old";
        EXPECT_EQ(tip(i), QString::fromLatin1(want));
    }
}

} // namespace

namespace {

using FaceKeyTooltips = FaceTestSupport::FaceTest;

// Spot checks the first key, key 30 and the last, then requires some tooltip on all 39, which
// holds only if no key is left without a named code.
TEST_F(FaceKeyTooltips, TheFacesKeysCarryTheirComputerKeys) {
    face->UpdHelpTagKeyEq();
    EXPECT_EQ(face->Key(0)->toolTip(), QStringLiteral("0"));
    EXPECT_EQ(face->Key(30)->toolTip(), QStringLiteral("\u2B90"));
    EXPECT_EQ(face->Key(38)->toolTip(), QStringLiteral("z"));
    for (int i = 0; i < 39; ++i)
        EXPECT_FALSE(face->Key(i)->toolTip().isEmpty()) << i;
}

} // namespace
