/*
 * Checks the keys that join Y and X into a complex number, exchange the two parts of X, and show
 * its imaginary part. They work on shared global state, so each test sets the stack, flags and
 * print setting by hand, calls a key function, and compares registers, error texts and the tape
 * rows the host recorded. Flag 8 is complex mode: Key4225 and Key4230 switch it on when needed,
 * while Key4224 reports an error without it. The last test runs two of the keys as stored program
 * steps.
 */
#include "engine/display.h"
#include "engine/executor.h"
#include "functions/f/complex_entry.h"
#include "ground/globals.h"
#include "ground/state.h"
#include "tests/support/engine_test.h"

#include <string>
#include <vector>

using namespace Calculator;
using TestSupport::TapeRow;
namespace GV = Global_Variables;

namespace {

class ComplexEntryTest : public TestSupport::EngineTest {};

} // namespace

TEST_F(ComplexEntryTest, JoinsYAndXIntoOneComplexNumber) {
    GV::bPrint = true;
    Stk[kLastX] = RegStruct{"r", 7, 5}; // an imaginary part left from before complex mode
    Stk[kT] = Real(10);
    Stk[kZ] = Real(9);
    Stk[kY] = Real(3);
    Stk[kX] = Real(4);
    bLift = false;
    // Y supplies the real part and X the imaginary one, giving 3 + i4. The stack then drops by
    // one: Z moves to Y, T moves to Z, and T keeps its 10.
    Key4225();
    EXPECT_TRUE(bFlag[8]);
    EXPECT_EQ(Stk[kX], (RegStruct{"c", 3, 4}));
    EXPECT_EQ(Stk[kY], Real(9));
    EXPECT_EQ(Stk[kZ], Real(10));
    EXPECT_EQ(Stk[kT], Real(10));
    EXPECT_EQ(Stk[kLastX], (RegStruct{"r", 7, 0})); // switching complex mode on cleared it
    EXPECT_TRUE(bLift);
    EXPECT_EQ(host.rows, (std::vector<TapeRow>{{"[ I ]→", "+3.0000+i•4.0000"}}));

    // A zero imaginary part gives a real tag.
    Stk[kY] = Real(3);
    Stk[kX] = Real(0);
    Key4225();
    EXPECT_EQ(Stk[kX], Real(3));
}

TEST_F(ComplexEntryTest, InComplexModeXReplacesTheImaginaryPartOfY) {
    bFlag[8] = true;
    Stk[kY] = RegStruct{"c", 1, 2};
    Stk[kX] = RegStruct{"c", 5, 8};
    Stk[kZ] = RegStruct{"c", 6, 6};
    // Just the real parts are joined, 1 from Y and 5 from X; the old imaginary parts 2 and 8 are
    // lost.
    Key4225();
    EXPECT_EQ(Stk[kX], (RegStruct{"c", 1, 5}));
    EXPECT_EQ(Stk[kY], (RegStruct{"c", 6, 6})); // existing imaginary parts survive
}

TEST_F(ComplexEntryTest, MatrixDescriptorsAreRefusedBeforeComplexModeComesOn) {
    struct Case {
        void (*op)();
        bool inY;
        const char* title;
        const char* msg;
    };
    const std::vector<Case> cases = {
        {Key4225, true, "ERROR: [ I ] operation", "Invalid Argument."},
        {Key4225, false, "ERROR: [ I ] operation", "Invalid Argument."},
        {Key4230, false, "ERROR: [Re⇄Im] function.", "Incompatible Argument."},
    };
    GV::bPrint = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.title) + (c.inY ? " in Y" : " in X"));
        // Error flag, tape and mode are global and would otherwise carry over from the case
        // before.
        GV::bError = false;
        host.rows.clear();
        bFlag[8] = false;
        // One register gets the matrix descriptor and the other a plain number, so a single
        // operand is to blame for the refusal.
        Stk[kX] = c.inY ? RegStruct{"r", 2, 1} : RegStruct{"mA", 1, 1};
        Stk[kY] = c.inY ? RegStruct{"mA", 1, 1} : RegStruct{"r", 2, 1};
        const auto before = Stk;
        bLift = false;
        c.op();
        EXPECT_TRUE(GV::bError);
        EXPECT_EQ(GV::errTitle, c.title);
        EXPECT_EQ(GV::errMsg, c.msg);
        EXPECT_FALSE(bFlag[8]);
        EXPECT_EQ(Stk, before);
        // Stack lift is switched on even when the key is refused.
        EXPECT_TRUE(bLift);
        EXPECT_TRUE(host.rows.empty());
    }
}

TEST_F(ComplexEntryTest, ExchangeOfRealAndImaginaryParts) {
    GV::bPrint = true;
    Stk[kX] = Real(7);
    Stk[kY] = RegStruct{"mA", 1, 1}; // no error for Re⇄Im
    Stk[kLastX] = RegStruct{"r", 1, 3};
    Key4230();
    EXPECT_FALSE(GV::bError);
    EXPECT_TRUE(bFlag[8]);
    EXPECT_EQ(Stk[kX], (RegStruct{"r", 0, 7})); // the tag stays
    EXPECT_EQ(Stk[kLastX], (RegStruct{"r", 1, 0}));
    // A second exchange restores 7 + i0, while complex mode stays on.
    Key4230();
    EXPECT_EQ(Stk[kX], Real(7));
    EXPECT_EQ(host.rows, (std::vector<TapeRow>{{"Im→", "+0.0000+i•7.0000"}, {"Im→", "+7.0000+i•0.0000"}}));
}

TEST_F(ComplexEntryTest, ImaginaryPartShownWhileTheKeyIsHeld) {
    GV::bPrint = true;
    bFlag[8] = true;
    Stk[kX] = RegStruct{"c", 12, -4};
    bEdit = true; // 12 is being keyed
    bLift = false;
    // Ends the entry first, which prints the keyed number as a row without a label, and then
    // prints the imaginary part. Just the display line changes; X keeps both parts.
    Key4224();
    EXPECT_FALSE(GV::bError);
    EXPECT_FALSE(bEdit);
    EXPECT_FALSE(bLift); // stack lift as the keyed digits left it
    EXPECT_EQ(dspLine, "-4.0000");
    EXPECT_EQ(Stk[kX], (RegStruct{"c", 12, -4}));
    EXPECT_EQ(host.rows, (std::vector<TapeRow>{{"", "+12.0000-i•4.0000"}, {"[ ( i ) ] -> Img", "-4.0000"}}));
}

TEST_F(ComplexEntryTest, ImaginaryPartNeedsComplexMode) {
    GV::bPrint = true;
    Stk[kX] = Real(5);
    Key4224();
    EXPECT_TRUE(GV::bError);
    EXPECT_EQ(GV::errTitle, "ERROR: [( i )] operation");
    EXPECT_EQ(GV::errMsg, "Inmaginary Stack not exist. Set Complex mode to create it.");
    // Saved before DisplayX() writes the line again; equal texts show that the failed key left X
    // on display.
    const std::string shown = dspLine; // the display of X, left alone
    DisplayX();
    EXPECT_EQ(shown, dspLine);
    // The row is printed despite the error, with zero as the imaginary part.
    EXPECT_EQ(host.rows, (std::vector<TapeRow>{{"[ ( i ) ] -> Img", "+0.0000"}}));
}

TEST_F(ComplexEntryTest, StoredComplexSteps) {
    PrgLst[1] = "42|25";
    PrgLst[2] = "42|30";
    Stk[kY] = Real(1);
    Stk[kX] = Real(2);
    prgLine = 1;
    // The first step joins 1 and 2 into 1 + i2, the second swaps the parts to 2 + i1. Each call
    // advances prgLine by one, from 1 to 3.
    ExecuteCommand();
    ExecuteCommand();
    EXPECT_EQ(Stk[kX], (RegStruct{"c", 2, 1}));
    EXPECT_EQ(prgLine, 3);
    EXPECT_FALSE(GV::bError);
}
