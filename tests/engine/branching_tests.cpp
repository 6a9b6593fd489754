#include "engine/branching.h"

#include "engine/display.h"
#include "ground/globals.h"
#include "ground/state.h"
#include "ground/text_util.h"
#include "tests/support/engine_test.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace Calculator;
namespace GV = Global_Variables;
using TestSupport::EngineTest;
using TestSupport::TapeRow;

class BranchingTest : public EngineTest {
  protected:
    static void label(int64_t line, const std::string& name) {
        PrgLst[static_cast<size_t>(line)] = "42|21|" + name;
    }
    // Uses non-fatal checks and leaves bError set, so a loop goes on to its next case but has to
    // clear the flag itself.
    void expectError(const std::string& title, const std::string& msg) {
        EXPECT_TRUE(GV::bError);
        EXPECT_EQ(GV::errTitle, title);
        EXPECT_EQ(GV::errMsg, msg);
    }
};

TEST_F(BranchingTest, GtoIndirectDerivesTheLabelFromI) {
    label(101, "5");
    label(102, ".3");
    label(103, "13");
    label(104, "15");
    label(105, ".9");
    label(106, "0");
    label(107, "11");
    struct Case {
        RegStruct i;
        int64_t line;
    };
    const Case cases[] = {
        {Real(5), 101},
        {Real(13), 102},
        {Real(22), 103},
        {Real(24), 104},
        {Real(19.7), 105},
        {Real(-0.4), 106},
        {Real(std::nan("")), 106},
        {RegStruct{"mC", 2, 2}, 103},
        {RegStruct{"mA", 0, 0}, 107},
        {Real(4.99999999999), 101},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("I = " + Global_Methods::DspReg(c.i) + " " + c.i.Ty);
        GV::bError = false;
        IdxReg = c.i;
        prgLine = 50;
        // The argument "25" means that the target is taken from I.
        parVal = "25";
        Key22();
        EXPECT_FALSE(GV::bError) << GV::errMsg;
        EXPECT_EQ(prgLine, c.line);
    }
}

TEST_F(BranchingTest, GtoIndirectRefusesLabelsBeyondE) {
    // E is 24, so 25 is the first value refused. 1e300 and infinity do not fit an int64_t, and
    // casting them to one would be undefined behaviour.
    for (double i : {25.0, 99.0, 1e300, std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE("I = " + std::to_string(i));
        GV::bError = false;
        IdxReg = Real(i);
        prgLine = 50;
        parVal = "25";
        Key22();
        expectError("ERROR: [GTO] label function.", "Non-Existent Program Label.");
        EXPECT_EQ(prgLine, 50);
    }
}

TEST_F(BranchingTest, GtoIndirectWithANegativeIJumpsToTheLine) {
    IdxReg = Real(-12);
    prgLine = 50;
    parVal = "25";
    Key22();
    EXPECT_FALSE(GV::bError);
    EXPECT_EQ(prgLine, 12);
    // The last line is 999, so -1000 is the first magnitude out of range. The error is the one for
    // line numbers, not the one for labels.
    for (double i : {-1000.0, -1e300, -std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE("I = " + std::to_string(i));
        GV::bError = false;
        IdxReg = Real(i);
        prgLine = 50;
        parVal = "25";
        Key22();
        expectError("ERROR: [GTO] Line number", "Non-Existen Program Line");
        EXPECT_EQ(prgLine, 50);
    }
}

// The live entry is echoed once, by GTO, before the jump to the line that a negative I names.
TEST_F(BranchingTest, GtoIndirectToALineDuringEntryEchoesOnce) {
    GV::bPrint = true;
    bEdit = true;
    Stk[kX] = Real(42);
    IdxReg = Real(-12);
    parVal = "25";
    Key22();
    EXPECT_EQ(prgLine, 12);
    const std::string x = Global_Methods::DspReg(Stk[kX]);
    EXPECT_EQ(host.rows, (std::vector<TapeRow>{{"", x}, {"[ GTO ] Line", "012"}}));
    // GSB takes the same path.
    host.rows.clear();
    // The first jump ended the entry, so it is reopened here to get a second echo.
    bEdit = true;
    IdxReg = Real(-30);
    parVal = "25";
    Key32();
    EXPECT_EQ(host.rows, (std::vector<TapeRow>{{"", x}, {"[ GTO ] Line", "030"}}));
}

TEST_F(BranchingTest, GtoNamesAMissingLabelInItsMessage) {
    struct Case {
        std::string arg, text;
    };
    const Case cases[] = {{"11", "A"}, {"15", "E"}, {".3", ".3"}, {"7", "7"}, {"25", "[ I ]"}};
    IdxReg = Real(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arg);
        GV::bError = false;
        GV::errMsg = "stale";
        prgLine = 50;
        parVal = c.arg;
        Key22();
        expectError("ERROR: [GTO] label function.", "Label '" + c.text + "' Not Found.");
        EXPECT_EQ(prgLine, 50);
    }
}

TEST_F(BranchingTest, GtoFindsTheLabelItStandsOn) {
    label(30, "2");
    label(60, "2");
    prgLine = 30;
    parVal = "2";
    Key22();
    EXPECT_EQ(prgLine, 30);
}

TEST_F(BranchingTest, GtoEndsEntryAndPrintsTheJump) {
    label(7, "11");
    GV::bPrint = true;
    bEdit = true;
    bLift = false;
    Stk[kX] = Real(12);
    parVal = "11";
    Key22();
    EXPECT_FALSE(bEdit);
    // A jump to a label turns lift on, so the next number pushes the 12; GotoLine leaves lift as
    // it was.
    EXPECT_TRUE(bLift);
    const std::string x = Global_Methods::DspReg(Stk[kX]);
    EXPECT_EQ(host.rows, (std::vector<TapeRow>{{"", x}, {"[ GTO ] [ A ]\u2192", "Line: 007"}}));
}

TEST_F(BranchingTest, GsbPushesTheCurrentLineAndJumps) {
    label(40, "4");
    GV::bPrint = true;
    prgLine = 12;
    parVal = "4";
    Key32();
    EXPECT_EQ(prgLine, 40);
    // The line pushed is that of the GSB itself, 12, not the one after it.
    EXPECT_EQ(GsbRtn, (std::vector<int64_t>{12}));
    parVal = "4";
    Key32(); // no depth limit below the cap: each level adds an entry
    EXPECT_EQ(GsbRtn, (std::vector<int64_t>{12, 40}));
    EXPECT_EQ(host.rows.back(), (TapeRow{"[ GSB ] [ 4 ]\u2192", "Line: 040"}));
}

TEST_F(BranchingTest, GsbFailuresPushNothing) {
    struct Case {
        std::string arg;
        double i;
    };
    const Case cases[] = {{"11", 0}, {".3", 0}, {"25", 3}, {"25", 25}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arg + " I=" + std::to_string(c.i));
        GV::bError = false;
        IdxReg = Real(c.i);
        prgLine = 12;
        parVal = c.arg;
        Key32();
        expectError("ERROR: [GSB] label function.", "Non-Existent Program Label.");
        EXPECT_EQ(prgLine, 12);
        EXPECT_TRUE(GsbRtn.empty());
    }
}

TEST_F(BranchingTest, GsbIndirectWithANegativeIJumpsWithoutPushing) {
    IdxReg = Real(-30);
    prgLine = 12;
    parVal = "25";
    Key32();
    EXPECT_FALSE(GV::bError);
    EXPECT_EQ(prgLine, 30);
    EXPECT_TRUE(GsbRtn.empty());
}

TEST_F(BranchingTest, GsbRefusesToGrowTheReturnStackPastItsCap) {
    label(40, "4");
    // Fills the stack to one below the cap, so the first call takes the last place and the second
    // must be refused before it moves prgLine.
    GsbRtn.assign(kMaxReturnDepth - 1, 5);
    prgLine = 12;
    parVal = "4";
    Key32();
    ASSERT_FALSE(GV::bError);
    EXPECT_EQ(GsbRtn.size(), kMaxReturnDepth);
    prgLine = 13;
    parVal = "4";
    Key32();
    expectError("ERROR: [GSB] label function.", "Return Stack Overflow.");
    EXPECT_EQ(prgLine, 13);
    EXPECT_EQ(GsbRtn.size(), kMaxReturnDepth);
}

TEST_F(BranchingTest, GotoLineTakesAnyLineOfTheProgram) {
    GV::bPrint = true;
    for (size_t i = 1; i < kPrgLines; ++i)
        PrgLst[i] = "36";
    struct Case {
        std::string arg;
        int64_t line;
    };
    const Case cases[] = {{"000", 0}, {"999", 999}, {"007", 7}, {"12.9", 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arg);
        host.rows.clear();
        prgLine = 500;
        bLift = false;
        parVal = c.arg;
        GotoLine();
        EXPECT_FALSE(GV::bError);
        EXPECT_EQ(prgLine, c.line);
        EXPECT_FALSE(bLift); // neutral end of entry
        EXPECT_EQ(host.rows, (std::vector<TapeRow>{{"[ GTO ] Line", Util::fmt000(c.line)}}));
    }
}

TEST_F(BranchingTest, GotoLineOutsideMemoryChangesNothingElse) {
    GV::bPrint = true;
    // 1000 and -1 lie just outside the range; the 9e99 values are also too large for an int64_t.
    for (const std::string arg : {"1000", "-1", "9e99", "-9e99"}) {
        SCOPED_TRACE(arg);
        GV::bError = false;
        host.rows.clear();
        prgLine = 500;
        bEdit = true;
        parVal = arg;
        GotoLine();
        expectError("ERROR: [GTO] Line number", "Non-Existen Program Line");
        EXPECT_EQ(prgLine, 500);
        EXPECT_TRUE(bEdit);              // entry not ended
        ASSERT_EQ(host.rows.size(), 1u); // only the echo of the live entry
        EXPECT_EQ(host.rows[0].keys, "");
    }
}

TEST_F(BranchingTest, LabelKeyPositionsOnItsLabel) {
    label(70, "12");
    GV::bPrint = true;
    GV::bError = true; // a found label clears a pending error before the run starts
    parVal = "12";
    Key42();
    EXPECT_FALSE(GV::bError);
    EXPECT_EQ(prgLine, 70);
    EXPECT_EQ(host.rows, (std::vector<TapeRow>{{"RUN Label [ B ]", Global_Methods::DspReg(Stk[kX])}}));
}

TEST_F(BranchingTest, LabelKeyWithoutItsLabelGoesToTheTop) {
    GV::bPrint = true;
    prgLine = 70;
    parVal = "12";
    Key42();
    expectError("ERROR: [ f ] [ B ] function.", "Non-Existent program label.");
    EXPECT_EQ(prgLine, 0);
    EXPECT_EQ(host.rows, (std::vector<TapeRow>{{"RUN Label [ B ]", Global_Methods::DspReg(Stk[kX])}}));
}

TEST_F(BranchingTest, LabelKeyToleratesAnArgumentOutsideAToE) {
    for (const std::string arg : {"99", "", "-5", "1e300", "-1e300", "10"}) {
        SCOPED_TRACE(arg);
        parVal = arg;
        Key42();
        EXPECT_TRUE(GV::bError);
        EXPECT_EQ(prgLine, 0);
    }
}

} // namespace
