/*
 * Drives the handlers that set, clear and test a flag (Key4304, Key4305 and Key4306) through the
 * calculator's global state. A test puts the argument in parVal, and an index value in IdxReg
 * where it matters, calls the handler, then reads bFlag, prgLine, the stack and the error globals.
 * With bPrint on the handlers also write tape rows to host.rows, which are compared as exact text.
 * Flag 8 has tests of its own because changing it also retags the stack registers. The last test
 * goes through PrgLst and ExecuteCommand instead, to cover the way from a stored step to the
 * flags.
 */
#include "engine/executor.h"
#include "functions/g/flags.h"
#include "ground/globals.h"
#include "ground/state.h"
#include "tests/support/engine_test.h"

#include <array>
#include <string>
#include <vector>

using namespace Calculator;
using TestSupport::TapeRow;
namespace GV = Global_Variables;

namespace {

class FlagsTest : public TestSupport::EngineTest {};

using Handler = void (*)();

} // namespace

// Turning complex mode on keeps each real part, sets the tag to c and zeroes the second field. X
// goes from r 3 with 5 to c 3 with 0, so the old second field of a real never turns into an
// imaginary part.
TEST_F(FlagsTest, SetComplexModeTagsTheWholeStackComplex) {
    Stk[kLastX] = RegStruct{"r", 4, 7};
    Stk[kX] = RegStruct{"r", 3, 5};
    Stk[kY] = RegStruct{"mA", 2, 3};
    parVal = "8";
    Key4304();
    EXPECT_TRUE(bFlag[8]);
    EXPECT_EQ(Stk[kX], (RegStruct{"c", 3, 0}));
    EXPECT_EQ(Stk[kY], (RegStruct{"c", 2, 0})); // the descriptor becomes a number
    EXPECT_EQ(Stk[kLastX], (RegStruct{"c", 4, 0}));
    EXPECT_EQ(Stk[kT], (RegStruct{"c", 0, 0}));

    // Already in complex mode: nothing on the stack changes.
    Stk[kX] = RegStruct{"c", 1, 2};
    parVal = "8";
    // Converting again would wipe the imaginary part 2, so the work must be done only when the
    // flag goes from off to on.
    Key4304();
    EXPECT_EQ(Stk[kX], (RegStruct{"c", 1, 2}));
}

TEST_F(FlagsTest, ClearComplexModeTagsTheStackRealEveryTime) {
    // Clearing converts even when the flag is already off, unlike setting, so both starting states
    // get the same complex values and must lose the imaginary parts.
    for (bool complexBefore : {true, false}) {
        SCOPED_TRACE(complexBefore ? "complex mode on" : "complex mode off");
        bFlag[8] = complexBefore;
        Stk[kX] = RegStruct{"c", 1, 2};
        Stk[kLastX] = RegStruct{"c", 4, -1};
        Stk[kZ] = RegStruct{"", 0, 3};
        parVal = "8";
        Key4305();
        EXPECT_FALSE(bFlag[8]);
        EXPECT_EQ(Stk[kX], Real(1));
        EXPECT_EQ(Stk[kLastX], Real(4));
        EXPECT_EQ(Stk[kZ], Real(0));
    }
}

TEST_F(FlagsTest, FlagNumbersFromDigitsAndFromI) {
    struct Case {
        Handler op;
        const char* arg;
        double i;
        int flag;
        bool after;
        TapeRow row;
    };
    const std::vector<Case> cases = {
        {Key4304, "7", 0, 7, true, {"[ SF ] 7 =", "TRUE"}},
        {Key4304, "3", 0, 3, true, {"[ SF ] 3 =", "TRUE"}}, // set twice stays set
        {Key4305, "0", 0, 0, false, {"[ CF ] 0 =", "FALSE"}},
        {Key4304, "25", 8.9, 8, true, {"[ SF ] [ I ] =", "TRUE"}}, // integer part of I
        {Key4304, "25", -3, 3, true, {"[ SF ] [ I ] =", "TRUE"}},  // of |I|
        {Key4305, "25", 3.5, 3, false, {"[ CF ] [ I ] =", "FALSE"}},
        {Key4304, "9", 0, 9, true, {"[ SF ] 9 =", "TRUE"}},
        {Key4305, "9", 0, 9, false, {"[ CF ] 9 =", "FALSE"}},
    };
    GV::bPrint = true;
    bFlag[3] = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.row.keys) + " with I = " + testing::PrintToString(c.i));
        host.rows.clear();
        IdxReg = RegStruct{"c", c.i, 4};
        parVal = c.arg;
        bLift = false;
        c.op();
        EXPECT_FALSE(GV::bError);
        EXPECT_EQ(bFlag[static_cast<size_t>(c.flag)], c.after);
        EXPECT_TRUE(bLift); // a digit keyed next starts a new number
        EXPECT_EQ(host.rows, std::vector<TapeRow>{c.row});
    }
}

// A clear flag adds one to prgLine, 20 to 21; once flag 5 is on, the second call leaves 21 alone.
TEST_F(FlagsTest, FlagTestSkipsTheNextLineWhenClear) {
    GV::bPrint = true;
    prgLine = 20;
    parVal = "5";
    Key4306();
    EXPECT_EQ(prgLine, 21);
    bFlag[5] = true;
    parVal = "5";
    Key4306();
    EXPECT_EQ(prgLine, 21);
    EXPECT_EQ(host.rows, (std::vector<TapeRow>{{"[ FS? ] 5 =", "FALSE"}, {"[ FS? ] 5 =", "TRUE"}}));
}

TEST_F(FlagsTest, FlagNumberOutOfRange) {
    struct Case {
        Handler op;
        const char* arg;
        double i;
        const char* title;
        const char* msg;
        TapeRow row;
    };
    // Flag 9 is accepted in the earlier table and 10 is refused here, which pins the upper edge.
    // On failure SF and CF still print TRUE and FALSE while FS? prints Error, and only the SF
    // message ends with a period, so rows and messages are spelled out per case. The value 1e30 is
    // reported as the largest signed 64-bit number: the conversion stops at the limit and does not
    // wrap.
    const std::vector<Case> cases = {
        {Key4304, "25", 12, "ERROR: [ SF ]", "Non-existent Flag(12).", {"[ SF ] [ I ] =", "TRUE"}},
        {Key4305, "25", 12, "ERROR: [ CF ]", "Non-existent Flag(12)", {"[ CF ] [ I ] =", "FALSE"}},
        {Key4306, "25", 10, "ERROR: [ FS? ]", "Non-existent Flag(10)", {"[ FS? ] [ I ] =", "Error"}},
        {Key4306, "12", 0, "ERROR: [ FS? ]", "Non-existent Flag(12)", {"[ FS? ] 12 =", "Error"}},
        // I = 25 means flag 25: the number found is not looked up again.
        {Key4304, "25", 25, "ERROR: [ SF ]", "Non-existent Flag(25).", {"[ SF ] [ I ] =", "TRUE"}},
        // Beyond the 64-bit range, and a negative number from a hand-edited step: no flag either.
        {Key4304,
         "25",
         1e30,
         "ERROR: [ SF ]",
         "Non-existent Flag(9223372036854775807).",
         {"[ SF ] [ I ] =", "TRUE"}},
        {Key4305, "-3", 0, "ERROR: [ CF ]", "Non-existent Flag(-3)", {"[ CF ] -3 =", "FALSE"}},
        {Key4306, "-1", 0, "ERROR: [ FS? ]", "Non-existent Flag(-1)", {"[ FS? ] -1 =", "Error"}},
    };
    GV::bPrint = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.row.keys) + " " + c.msg);
        GV::bError = false;
        host.rows.clear();
        bFlag = {};
        // With one flag on and the others off, the comparison with flagsBefore catches a stray set
        // as well as a stray clear.
        bFlag[2] = true;
        const auto flagsBefore = bFlag;
        IdxReg = Real(c.i);
        Stk[kX] = Real(6);
        parVal = c.arg;
        prgLine = 5;
        bEdit = true;
        c.op();
        EXPECT_TRUE(GV::bError);
        EXPECT_EQ(GV::errTitle, c.title);
        EXPECT_EQ(GV::errMsg, c.msg);
        EXPECT_EQ(bFlag, flagsBefore);
        EXPECT_EQ(prgLine, 5); // no skip
        EXPECT_EQ(Stk[kX], Real(6));
        EXPECT_FALSE(bEdit); // number entry ended
        ASSERT_EQ(host.rows.size(), 2u);
        EXPECT_EQ(host.rows[0], (TapeRow{"", "+6.0000"})); // the echo of the live entry
        EXPECT_EQ(host.rows[1], c.row);
    }
}

TEST_F(FlagsTest, MatrixDescriptorInIRefusesTheIndexArgument) {
    struct Case {
        Handler op;
        const char* title;
    };
    const std::vector<Case> cases = {{Key4304, "ERROR: [ SF ][ I ] function"},
                                     {Key4305, "ERROR: [ CF ][ I ] function"},
                                     {Key4306, "ERROR: [ FS? ][ I ] function"}};
    GV::bPrint = true;
    // The first number of the descriptor is 2, a valid flag number, so the refusal can only come
    // from the matrix tag.
    IdxReg = RegStruct{"mB", 2, 2};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        GV::bError = false;
        bFlag = {};
        prgLine = 5;
        bLift = false;
        parVal = "25";
        c.op();
        EXPECT_TRUE(GV::bError);
        EXPECT_EQ(GV::errTitle, c.title);
        EXPECT_EQ(GV::errMsg, "Incompatible Argument.");
        EXPECT_EQ(bFlag, (std::array<bool, kFlagCount>{}));
        EXPECT_EQ(prgLine, 5);
        EXPECT_TRUE(bLift);
        // The refusal comes before any printing, unlike an out-of-range number, which still gets
        // its label row.
        EXPECT_TRUE(host.rows.empty());
    }
}

TEST_F(FlagsTest, StoredFlagStepsSetClearAndSkip) {
    PrgLst[1] = "43|4|3";
    PrgLst[2] = "43|6|3"; // set: the next line runs
    PrgLst[3] = "43|5|3";
    PrgLst[4] = "43|6|3"; // clear: line 5 is passed over
    PrgLst[5] = "43|4|25";
    IdxReg = Real(8);
    prgLine = 1;
    ExecuteCommand();
    EXPECT_TRUE(bFlag[3]);
    ExecuteCommand();
    EXPECT_EQ(prgLine, 3);
    ExecuteCommand();
    EXPECT_FALSE(bFlag[3]);
    ExecuteCommand();
    EXPECT_EQ(prgLine, 6);
    prgLine = 5;
    ExecuteCommand();
    EXPECT_TRUE(bFlag[8]);
    EXPECT_FALSE(GV::bError);
}
