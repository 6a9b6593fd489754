/*
 * Calls the format keys directly with their argument in parVal and checks the mode and decimal
 * count they leave in S. Key4207 selects FIX, Key4208 SCI and Key4209 ENG, and the argument "25"
 * makes them take the count from IdxReg. A refused call leaves both settings as they were.
 */
#include "functions/f/display_format.h"
#include "ground/globals.h"
#include "ground/settings.h"
#include "ground/state.h"
#include "tests/support/engine_test.h"

using namespace Calculator;
using TestSupport::EngineTest;

class DisplayFormatTest : public EngineTest {};
using TestSupport::TapeRow;
namespace GV = Global_Variables;
namespace S = Settings_Vars;

TEST_F(DisplayFormatTest, FormatFromADigitPrintsInTheNewFormat) {
    GV::bPrint = true;
    Stk[kX] = Real(1.5);
    bEdit = true;
    parVal = "2";
    Key4207();
    EXPECT_EQ(S::fixMode, "FIX");
    EXPECT_EQ(S::nDecs, 2);
    ASSERT_EQ(host.rows.size(), 2u);
    EXPECT_EQ(host.rows[0], (TapeRow{"", "+1.5000"}));
    EXPECT_EQ(host.rows[1], (TapeRow{"[ FIX ] [ 2 ] →", "+1.50"}));
    EXPECT_FALSE(bEdit);
}

TEST_F(DisplayFormatTest, FormatFromIndexRegisterIsClampedToNine) {
    struct Case {
        RegStruct i;
        int64_t decs;
    } cases[] = {{Real(-3.7), 3}, {Real(12), 9}, {Real(0.9), 0}, {RegStruct{"c", 2, 7}, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.decs);
        IdxReg = c.i;
        parVal = "25";
        Key4208();
        EXPECT_EQ(S::fixMode, "SCI");
        EXPECT_EQ(S::nDecs, c.decs);
    }
    GV::bPrint = true;
    IdxReg = Real(2);
    parVal = "25";
    Key4207();
    EXPECT_EQ(host.rows.back().keys, "[ FIX ] [ [ I ] ] →");
}

TEST_F(DisplayFormatTest, FormatKeepsStackLift) {
    bLift = false; // after ENTER
    parVal = "3";
    Key4209();
    EXPECT_FALSE(bLift);
    EXPECT_EQ(S::fixMode, "ENG");
}

TEST_F(DisplayFormatTest, FormatRefusesADescriptorInI) {
    S::fixMode = "FIX";
    S::nDecs = 4;
    IdxReg = RegStruct{"mB", 2, 2};
    parVal = "25";
    bEdit = true;
    Key4209();
    EXPECT_TRUE(GV::bError);
    EXPECT_EQ(GV::errTitle, "ERROR: [ENG][ I ] function");
    EXPECT_EQ(GV::errMsg, "Matrix Descriptor in Index Register.");
    EXPECT_EQ(S::fixMode, "FIX");
    EXPECT_EQ(S::nDecs, 4);
    // The refusal comes before number entry is ended.
    EXPECT_TRUE(bEdit);
}

TEST_F(DisplayFormatTest, FormatCountFromAHandEditedStepStaysInTheSettingsRange) {
    // A count given in the step has a wider range than one taken from I: 12 stays 12, -3 becomes
    // 0, and 99 stops at 15.
    for (auto [arg, decs] : {std::pair{"12", 12}, {"-3", 0}, {"99", 15}, {"1E300", 15}}) {
        SCOPED_TRACE(arg);
        parVal = arg;
        Key4207();
        EXPECT_EQ(S::nDecs, decs);
    }
}
