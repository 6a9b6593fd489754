/*
 * Checks the settings file: SettingsText writes the global settings as one JSON object, and
 * ApplySettingsText puts such text back and reports whether it parsed and how many items it
 * ignored. Text that is no JSON object changes nothing. Within an object the members are handled
 * one by one: numbers out of range are moved to the nearest limit without being counted, while
 * values that cannot be used are counted. The settings are global, so the tests that apply several
 * files reset the calculator before each one.
 */
#include "persist/format/settings_file.h"

#include "dispatch/calculator_reset.h"
#include "ground/globals.h"
#include "ground/settings.h"
#include "tests/support/engine_test.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <utility>
#include <vector>

namespace {

using namespace Settings_Vars;
namespace GV = Global_Variables;

// The file a first quit writes: factory settings, the initial scale, insertion-ordered key table.
constexpr std::string_view kFactorySettings =
    R"({"ANGL":"DEG","BCLK":true,"BEFX":true,"FAST":false,"HIGH":true,"ONKEY":false,"PRGIN":true,)"
    R"("SPEAK":false,"TRACE":false,"DSEP":".","FIXM":"FIX","VCLK":100,"BRGH":9,"VEFX":50,"DECS":4,)"
    R"("NDIG":10,"WScale":0.3,"WTape":false,"WMem":false,"KEQU":"8=29//9=28//13=30//42=17//43=31//45=24//)"
    R"(46=37//47=10//48=0//49=1//50=2//51=3//52=4//53=5//54=6//55=7//56=8//57=9//66=26//67=21//68=27//)"
    R"(69=23//71=19//82=25//83=20//84=22//95=16//97=11//98=12//99=13//101=15//100=14//102=33//103=34//)"
    R"(113=32//114=36//115=35//116=18//122=38"})";

using SettingsFileTest = TestSupport::EngineTest;

TEST_F(SettingsFileTest, FactorySettingsWriteTheExactFactoryFile) {
    // Checking the length separately shows a slip in the expected text itself, such as a lost
    // character where its pieces are joined.
    EXPECT_EQ(kFactorySettings.size(), 509u);
    EXPECT_EQ(SettingsFile::SettingsText(), kFactorySettings);
}

TEST_F(SettingsFileTest, ReadingTheWrittenFileWritesTheSameBytesAgain) {
    GV::angMode = "GRAD";
    bTrace = true;
    bFast = true;
    decSep = ",";
    // The thousands separator has no member in the file. The reader derives it from the decimal
    // one, so a comma read for DSEP has to bring the point back here.
    thSep = ".";
    fixMode = "SCI";
    iClickVol = 55;
    iDspBrth = 0;
    nDecs = 15;
    nDigits = 10;
    GV::scrScale = 0.75;
    GV::bWinTape = true;
    keyAsciiEquiv.clear();
    // A negative key code and key index 38, the last of the 39, are both valid and must survive.
    keyAsciiEquiv.set(-3, 38);
    keyAsciiEquiv.set(55, 7);
    const std::string first = SettingsFile::SettingsText();

    // Without the reset the second text could come from settings that were never read back.
    CalculatorReset::reset(CalculatorReset::Scope::Factory);
    ASSERT_TRUE(SettingsFile::ApplySettingsText(first).parsed);
    EXPECT_EQ(SettingsFile::SettingsText(), first);
    EXPECT_EQ(thSep, ".");
    EXPECT_EQ(keyAsciiEquiv.pairs(), (std::vector<std::pair<int, int>>{{-3, 38}, {55, 7}}));
}

TEST_F(SettingsFileTest, ScaleIsWrittenAsTheShortestExactNumber) {
    struct Row {
        double scale;
        std::string_view text;
    };
    // 0.1 + 0.2 is not exactly 0.3 and needs all 17 digits to read back as the same number. A
    // whole number gets no decimal point, and negative zero loses its sign.
    for (const Row& row : {Row{0.3, R"("WScale":0.3,)"}, Row{1.0, R"("WScale":1,)"},
                           Row{0.1 + 0.2, R"("WScale":0.30000000000000004,)"}, Row{-0.0, R"("WScale":0,)"}}) {
        SCOPED_TRACE(row.text);
        GV::scrScale = row.scale;
        EXPECT_NE(SettingsFile::SettingsText().find(row.text), std::string::npos);
    }
}

TEST_F(SettingsFileTest, NonFiniteScaleIsNeverWrittenAsAJsonToken) {
    // JSON has no form for infinity. Zero is written in its place, so the file can still be
    // parsed.
    GV::scrScale = std::numeric_limits<double>::infinity();
    const std::string text = SettingsFile::SettingsText();
    EXPECT_NE(text.find(R"("WScale":0,)"), std::string::npos);
    EXPECT_TRUE(SettingsFile::ApplySettingsText(text).parsed);
}

TEST_F(SettingsFileTest, EachMemberIsHeldInRangeOrNormalised) {
    struct Row {
        std::string_view file;
        std::function<bool()> holds;
    };
    // Empty and blank texts count as parsed and leave the factory settings, just as `{}` does.
    // NDIG is held between 10 and 16, so 20 gives 16 and 3 gives 10. An unknown separator or
    // display mode falls back to the factory one and is not counted as ignored.
    const std::vector<Row> rows = {
        {"{}", [] { return thSep == "," && keyAsciiEquiv.pairs().size() == 39 && nDigits == 10; }},
        {"", [] { return keyAsciiEquiv.pairs().size() == 39; }},
        {"  \r\n ", [] { return keyAsciiEquiv.pairs().size() == 39; }},
        {R"({"NDIG":20})", [] { return nDigits == 16 && nDecs == 4 && iClickVol == 100; }},
        {R"({"NDIG":3})", [] { return nDigits == 10; }},
        {R"({"DSEP":","})", [] { return decSep == "," && thSep == "."; }},
        {R"({"DSEP":";"})", [] { return decSep == "." && thSep == ","; }},
        {R"({"FIXM":"XYZ"})", [] { return fixMode == "FIX"; }},
        {R"({"FIXM":"ENG"})", [] { return fixMode == "ENG"; }},
        {R"({"VCLK":-5,"VEFX":250,"BRGH":0})",
         [] { return iClickVol == 0 && iEffVol == 100 && iDspBrth == 0; }},
        {R"({"VCLK":55})", [] { return iClickVol == 55; }},
        {R"({"DECS":15,"NDIG":10})", [] { return nDecs == 15 && nDigits == 10; }},
        {R"({"WScale":3})", [] { return GV::scrScale == 3.0; }},
        {R"({"TRACE":true,"WTape":true,"WMem":true})", [] { return bTrace && GV::bWinTape && GV::bWinMem; }},
        {R"({"KEQU":"55=7//13=30"})",
         [] {
             // The pairs keep the order of the file and replace the whole table; the 39 factory
             // pairs are not merged in.
             return keyAsciiEquiv.pairs() == std::vector<std::pair<int, int>>{{55, 7}, {13, 30}};
         }},
        {R"({"KEQU":"55=7//55=8"})",
         [] {
             // A key code given twice keeps one entry, with the later key.
             return keyAsciiEquiv.pairs() == std::vector<std::pair<int, int>>{{55, 8}};
         }},
        {R"({"KEQU":"65"})",
         [] {
             // A piece without `=` is taken as a key code for key 0.
             return keyAsciiEquiv.pairs() == std::vector<std::pair<int, int>>{{65, 0}};
         }},
        {R"({"KEQU":""})", [] { return keyAsciiEquiv.pairs().empty(); }},
        {R"({"KEQU":"55=7////13=30//"})", [] { return keyAsciiEquiv.pairs().size() == 2; }},
        {R"({"KEQU":"55=7.9=1"})", [] { return keyAsciiEquiv.find(55) == 7; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        CalculatorReset::reset(CalculatorReset::Scope::Factory);
        const auto report = SettingsFile::ApplySettingsText(row.file);
        EXPECT_TRUE(report.parsed);
        EXPECT_EQ(report.ignored, 0);
        EXPECT_TRUE(row.holds());
    }
}

TEST_F(SettingsFileTest, TextThatIsNoObjectAppliesNothing) {
    // Several texts hold a good NDIG before the place where they fail. It must stay at 10, so
    // nothing is applied until the whole text has parsed. 1e400 is too large for a double and
    // fails the parse, unlike 1e300, which is read and then held in range.
    for (std::string_view file : {R"({"NDIG":12,"DECS":)", "[1,2]", "42", R"("text")", "{\"NDIG\":12} x",
                                  R"({"NDIG":12,"WScale":1e400})"}) {
        SCOPED_TRACE(file);
        CalculatorReset::reset(CalculatorReset::Scope::Factory);
        const auto report = SettingsFile::ApplySettingsText(file);
        EXPECT_FALSE(report.parsed);
        EXPECT_FALSE(report.reason.empty());
        EXPECT_EQ(nDigits, 10);
    }
}

// A member of another kind than the writer's keeps its setting and the rest of the file still applies.
TEST_F(SettingsFileTest, MembersOfTheWrongKindAreIgnoredOneByOne) {
    struct Row {
        std::string_view member;
        std::function<bool()> unchanged;
    };
    // Values are not converted between kinds: 0 is not taken as false, nor `"12"` as 12.
    const std::vector<Row> rows = {
        {R"("BCLK":"false")", [] { return bClickSnd; }},
        {R"("BCLK":0)", [] { return bClickSnd; }},
        {R"("NDIG":"12")", [] { return nDigits == 10; }},
        {R"("NDIG":null)", [] { return nDigits == 10; }},
        {R"("VCLK":[5])", [] { return iClickVol == 100; }},
        {R"("WScale":"0.5")", [] { return GV::scrScale == 0.3; }},
        {R"("DSEP":1)", [] { return decSep == "."; }},
        {R"("ANGL":{"a":1})", [] { return GV::angMode == "DEG"; }},
        {R"("KEQU":55)", [] { return keyAsciiEquiv.pairs().size() == 39; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.member);
        CalculatorReset::reset(CalculatorReset::Scope::Factory);
        // DECS follows the bad member, so its 7 shows that reading carried on.
        const auto report = SettingsFile::ApplySettingsText("{" + std::string(row.member) + R"(,"DECS":7})");
        EXPECT_TRUE(report.parsed);
        EXPECT_EQ(report.ignored, 1);
        EXPECT_TRUE(row.unchanged());
        EXPECT_EQ(nDecs, 7);
    }
}

TEST_F(SettingsFileTest, HugeAndFractionalIntegersAreSaturatedThenHeld) {
    struct Row {
        std::string_view file;
        int64_t nDigits;
        int64_t nDecs;
    };
    // The large values lie beyond a 64-bit signed integer, the second pair only just: they
    // saturate first and are then held at 16 and 0. Fractions are cut toward zero, so 12.9 gives
    // 12, 3.99 gives 3 and -0.5 gives 0.
    for (const Row& row :
         {Row{R"({"NDIG":1e300,"DECS":-1e300})", 16, 0},
          Row{R"({"NDIG":18446744073709551615,"DECS":-9223372036854775809})", 16, 0},
          Row{R"({"NDIG":12.9,"DECS":-0.5})", 12, 0}, Row{R"({"NDIG":11.5,"DECS":3.99})", 11, 3}}) {
        SCOPED_TRACE(row.file);
        CalculatorReset::reset(CalculatorReset::Scope::Factory);
        EXPECT_EQ(SettingsFile::ApplySettingsText(row.file).ignored, 0);
        EXPECT_EQ(nDigits, row.nDigits);
        EXPECT_EQ(nDecs, row.nDecs);
    }
}

TEST_F(SettingsFileTest, AnUnknownAngleModeBecomesDegrees) {
    for (std::string_view angle : {"XYZ", "deg", "", "DMS"}) {
        SCOPED_TRACE(angle);
        CalculatorReset::reset(CalculatorReset::Scope::Factory);
        // Starting from RAD shows that DEG was really set; after the reset alone it would already
        // be there. A value of the wrong kind differs from this, as it leaves the mode unchanged.
        GV::angMode = "RAD";
        const auto report = SettingsFile::ApplySettingsText(R"({"ANGL":")" + std::string(angle) + "\"}");
        EXPECT_EQ(GV::angMode, "DEG");
        EXPECT_EQ(report.ignored, 1);
    }
    EXPECT_EQ(SettingsFile::ApplySettingsText(R"({"ANGL":"GRAD"})").ignored, 0);
    EXPECT_EQ(GV::angMode, "GRAD");
}

// An index past the 39 keys would reach past the face's key controls; such pairs are dropped.
TEST_F(SettingsFileTest, KeyPairsOutsideTheKeyboardAreDropped) {
    const auto report = SettingsFile::ApplySettingsText(
        R"({"KEQU":"55=7//56=39//57=-1//58=99999999999999999999//1e30=3//13=38"})");
    // The four dropped pairs have key index 39, key index -1, a key index too large for an integer
    // and a key code too large for one. Index 38 is the highest allowed, so `13=38` stays.
    EXPECT_EQ(report.ignored, 4);
    EXPECT_EQ(keyAsciiEquiv.pairs(), (std::vector<std::pair<int, int>>{{55, 7}, {13, 38}}));
}

} // namespace
