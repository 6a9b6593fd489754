/*
 * Puts a value in X, calls a key handler and checks the stack, the error state and the tape. On
 * success the result replaces X, the old X goes to LAST X and stack lift is enabled. A refused
 * operand stays in X and LAST X keeps its value. The stored-step test reaches the same handlers
 * through ExecuteCommand, where the fields of the step select the handler and its argument.
 */
#include "engine/executor.h"
#include "functions/f/f_functions.h"
#include "ground/globals.h"
#include "ground/state.h"
#include "tests/support/engine_test.h"

#include <cmath>
#include <string>
#include <vector>

using namespace Calculator;
using TestSupport::TapeRow;
namespace GV = Global_Variables;

namespace {

class FFunctionsTest : public TestSupport::EngineTest {};

using Handler = void (*)();
// 69! is about 1.7e98 and stays below this cap, while 70! is about 1.2e100. From 70 on the result
// is the cap itself, without an error.
constexpr double kFactorialCap = 9.999999999E+99;

} // namespace

TEST_F(FFunctionsTest, ResultsReplaceXAndKeepTheOldXAsLastX) {
    struct Case {
        const char* label;
        Handler op;
        const char* arg;
        double x;
        double expected;
        double relTolerance; // 0: exact
    };
    // For →HMS, 1.5125 hours is 1 hour and 30.75 minutes, so 30 minutes 45 seconds, written
    // 1.3045; 0.999999 hours is 3599.9964 seconds and must carry up to a full hour. FRAC of
    // 2.999999999999 is -1e-12 because the value is so close to 3 that 3 counts as its integer
    // part; so few digits survive the subtraction that the tolerance is loose.
    const std::vector<Case> cases = {
        {"[ x! ] =", Key4200, "", 5, 120, 0},
        {"[ x! ] =", Key4200, "", 0, 1, 0},
        {"[ x! ] =", Key4200, "", 0.5, 0.886226925452758, 1e-12},
        {"[ x! ] =", Key4200, "", -0.5, 1.7724538509055159, 1e-12},
        {"[ x! ] =", Key4200, "", -1.5, -3.5449077018110318, 1e-12}, // between two poles
        {"[ x! ] =", Key4200, "", 69, 1.7112245242814131e98, 1e-12},
        {"[ x! ] =", Key4200, "", 70, kFactorialCap, 0},
        {"[ x! ] =", Key4200, "", 1000, kFactorialCap, 0},
        {"[→HMS] =", Key4202, "", 1.5125, 1.3045, 1e-12},
        {"[→HMS] =", Key4202, "", 0.999999, 1, 0},
        {"[→HMS] =", Key4202, "", -1.5125, -1.3045, 1e-12},
        {"[→RAD] =", Key4203, "", 180, 3.141592653589793, 0},
        {"[ FRAC ] =", Key4244, "", -2.7, -0.7, 1e-12},
        {"[ FRAC ] =", Key4244, "", 2.999999999999, -1e-12, 1e-3},
        {"[HYP][SIN] =", Key4222, "23", 0, 0, 0},
        {"[HYP][COS] =", Key4222, "24", 0, 1, 0},
        {"[HYP][TAN] =", Key4222, "25", 1, 0.7615941559557649, 1e-15},
    };
    GV::bPrint = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.label) + " of " + testing::PrintToString(c.x));
        GV::bError = false;
        host.rows.clear();
        // No case has -99 as its operand, so a handler that skips saving the old X is noticed.
        // Clearing bLift below does the same for stack lift.
        Stk[kLastX] = Real(-99);
        Stk[kX] = Real(c.x);
        parVal = c.arg;
        bLift = false;
        c.op();
        EXPECT_FALSE(GV::bError) << GV::errMsg;
        if (c.relTolerance == 0)
            EXPECT_EQ(Stk[kX].re, c.expected);
        else
            EXPECT_NEAR(Stk[kX].re, c.expected, std::fabs(c.expected) * c.relTolerance);
        EXPECT_EQ(Stk[kX].Ty, "r");
        EXPECT_EQ(Stk[kLastX], Real(c.x));
        EXPECT_TRUE(bLift);
        ASSERT_EQ(host.rows.size(), 1u);
        EXPECT_EQ(host.rows[0].keys, c.label);
    }
}

TEST_F(FFunctionsTest, OnAComplexXOnlyTheRealPartChanges) {
    struct Case {
        Handler op;
        double expected;
    };
    // With 3 in the real part the results are 3! = 6, 3 hours unchanged, 3 degrees in radians and
    // a fraction of 0. The imaginary 2 must survive each of them.
    const std::vector<Case> cases = {
        {Key4200, 6}, {Key4202, 3}, {Key4203, 3 * 3.141592653589793 / 180}, {Key4244, 0}};
    bFlag[8] = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.expected));
        Stk[kX] = RegStruct{"c", 3, 2};
        c.op();
        EXPECT_EQ(Stk[kX], (RegStruct{"c", c.expected, 2}));
    }
}

TEST_F(FFunctionsTest, FactorialAtAPoleIsAnInvalidArgument) {
    GV::bPrint = true;
    // The factorial has its poles at the negative integers, and -1e20 is one too, since doubles of
    // that size have no fraction. The tape still gets its label row, with "Error" in place of a
    // value, and stack lift is enabled although X stays.
    for (double x : {-1.0, -2.0, -10.0, -1e20}) {
        SCOPED_TRACE(testing::PrintToString(x));
        GV::bError = false;
        host.rows.clear();
        Stk[kX] = Real(x);
        Stk[kLastX] = Real(4);
        bLift = false;
        Key4200();
        EXPECT_TRUE(GV::bError);
        EXPECT_EQ(GV::errTitle, "ERROR: [ x! ]  function.");
        EXPECT_EQ(GV::errMsg, "Invalid argument.");
        EXPECT_EQ(Stk[kX], Real(x));
        EXPECT_EQ(Stk[kLastX], Real(4));
        EXPECT_TRUE(bLift);
        EXPECT_EQ(host.rows, (std::vector<TapeRow>{{"[ x! ] =", "Error"}}));
    }
}

TEST_F(FFunctionsTest, MatrixOperandsAreRefused) {
    struct Case {
        Handler op;
        const char* arg;
        const char* title;
        const char* msg;
        bool endsEntry;
    };
    // The handlers refuse at different moments. The first three check X before they end number
    // entry, so bEdit stays set and bLift stays clear; FRAC and the hyperbolics end the entry
    // first, which clears bEdit and enables lift.
    const std::vector<Case> cases = {
        {Key4200, "", "ERROR: [ x! ]  function.", "Stack-X is a Matrix Descriptor.", false},
        {Key4202, "", "ERROR: [→H.MS]  function.", "Stack-X is a Matrix Descriptor.", false},
        {Key4203, "", "ERROR: [→RAD]  function.", "Stack-X is a Matrix Descriptor.", false},
        {Key4244, "", "ERROR: [FRAC] function.", "Matrix arguments", true},
        {Key4222, "23", "ERROR: [HYP][SIN  function.", "Matrix arguments", true},
        {Key4222, "25", "ERROR: [HYP][TAN  function.", "Matrix arguments", true},
        {Key4222, "21", "ERROR: [HYP][  function.", "Matrix arguments", true},
    };
    GV::bPrint = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        GV::bError = false;
        host.rows.clear();
        Stk[kX] = RegStruct{"mC", 1, 2};
        Stk[kLastX] = Real(-1);
        // The copy includes LAST X, so the comparison below covers it as well.
        const auto before = Stk;
        parVal = c.arg;
        bEdit = true;
        bLift = false;
        c.op();
        EXPECT_TRUE(GV::bError);
        EXPECT_EQ(GV::errTitle, c.title);
        EXPECT_EQ(GV::errMsg, c.msg);
        EXPECT_EQ(Stk, before);
        EXPECT_EQ(bEdit, !c.endsEntry);
        EXPECT_EQ(bLift, c.endsEntry);
        EXPECT_EQ(host.rows.size(), 1u); // the echo alone
    }
}

TEST_F(FFunctionsTest, HyperbolicWithAnUnknownArgumentGivesZero) {
    GV::bPrint = true;
    Stk[kX] = Real(3);
    // 23, 24 and 25 select SIN, COS and TAN. Another code raises no refusal for a real X: the
    // result is a default register, and the old X is still saved.
    parVal = "26";
    Key4222();
    EXPECT_EQ(Stk[kX], RegStruct{});
    EXPECT_EQ(Stk[kLastX], Real(3));
    EXPECT_EQ(host.rows, (std::vector<TapeRow>{{"[HYP][] =", "+0.0000"}}));
}

TEST_F(FFunctionsTest, RealHyperbolicLeavesItsTitleWithoutAnError) {
    Stk[kX] = Real(2);
    parVal = "24";
    Key4222();
    // The title is set even when the function succeeds, so bError alone tells whether an error is
    // pending.
    EXPECT_EQ(GV::errTitle, "ERROR: Illegal argument");
    EXPECT_FALSE(GV::bError);
}

TEST_F(FFunctionsTest, EchoOfALiveEntryComesBeforeTheLabelRow) {
    GV::bPrint = true;
    Stk[kX] = Real(3);
    bEdit = true;
    Key4200();
    EXPECT_EQ(host.rows, (std::vector<TapeRow>{{"", "+3.0000"}, {"[ x! ] =", "+6.0000"}}));
}

TEST_F(FFunctionsTest, StoredStepsReachTheirFunctions) {
    struct Case {
        const char* step;
        double x;
        double expected;
    };
    // The third field of a hyperbolic step arrives as the argument, as in 42|22|24 for COS. At 0
    // COS gives 1 while SIN and TAN give 0. For 42|2, 1.5 hours becomes 1.3, that is 1 hour 30
    // minutes.
    const std::vector<Case> cases = {{"42|0", 4, 24},       {"42|2", 1.5, 1.3}, {"42|3", 0, 0},
                                     {"42|44", 2.25, 0.25}, {"42|22|23", 0, 0}, {"42|22|24", 0, 1},
                                     {"42|22|25", 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        PrgLst[1] = c.step;
        prgLine = 1;
        Stk[kX] = Real(c.x);
        Stk[kLastX] = Real(-5);
        ExecuteCommand();
        EXPECT_FALSE(GV::bError) << GV::errTitle;
        EXPECT_NEAR(Stk[kX].re, c.expected, 1e-10);
        EXPECT_EQ(Stk[kLastX], Real(c.x));
        // ExecuteCommand itself moves on to the line after the step.
        EXPECT_EQ(prgLine, 2);
    }
}
