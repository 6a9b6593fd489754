/*
 * Tests recall of a register, the index register or a matrix element into X. The argument travels
 * as text in the global parVal, the handler resolves it with the help of IdxReg and, for elements,
 * registers 0 and 1, and the value is pushed by the stack lift rule. A refused argument must leave
 * the stack and a live entry as they were, with only the error globals changed.
 */
#include "engine/display.h"
#include "engine/entry.h"
#include "engine/stack.h"
#include "functions/storage/recall.h"
#include "ground/globals.h"
#include "ground/state.h"
#include "tests/support/engine_test.h"

#include <cmath>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

using namespace Calculator;
using TestSupport::EngineTest;
using TestSupport::TapeRow;
namespace GV = Global_Variables;

namespace {

class RecallTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Every level gets a different number, so a wrong lift or a lost level shows up in the
        // comparisons.
        Stk[kX] = Real(1);
        Stk[kY] = Real(2);
        Stk[kZ] = Real(3);
        Stk[kT] = Real(4);
        Stk[kLastX] = Real(9);
        bLift = true;
    }
    // The handler takes no parameter, so the argument has to be in parVal before the call.
    void rcl(const std::string& arg) {
        parVal = arg;
        Key45();
    }
};

TEST_F(RecallTest, LiftsTheStackAndPrintsTheArgument) {
    Regs[5] = Real(55);
    GV::bPrint = true;
    rcl("5");
    EXPECT_EQ(Stk[kX], Real(55));
    EXPECT_EQ(Stk[kY], Real(1));
    EXPECT_EQ(Stk[kZ], Real(2));
    EXPECT_EQ(Stk[kT], Real(3));
    EXPECT_EQ(Stk[kLastX], Real(9));
    EXPECT_TRUE(bLift);
    EXPECT_FALSE(GV::bError);
    ASSERT_EQ(host.rows.size(), 1u);
    EXPECT_EQ(host.rows[0], (TapeRow{"[RCL] 5 ", Global_Methods::DspReg(Real(55))}));
}

TEST_F(RecallTest, OverwritesXWhenLiftIsDisabled) {
    Regs[5] = Real(55);
    bLift = false;
    rcl("5");
    EXPECT_EQ(Stk[kX], Real(55));
    EXPECT_EQ(Stk[kY], Real(2));
    EXPECT_EQ(Stk[kT], Real(4));
}

TEST_F(RecallTest, ArgumentsNameRegistersIAndIndirectRegisters) {
    struct Case {
        std::string arg;
        RegStruct index;
        int reg; // -1: the index register itself
        std::string tape;
    };
    const std::vector<Case> cases = {
        {"0", Real(0), 0, "[RCL] 0 "},
        {"9", Real(0), 9, "[RCL] 9 "},
        {".0", Real(0), 10, "[RCL] .0 "},
        {".3", Real(0), 13, "[RCL] .3 "},
        {"24", Real(13), 13, "[RCL] [( i )] "},
        {"24", Real(-13.7), 13, "[RCL] [( i )] "},
        {"24", Real(45), 45, "[RCL] [( i )] "},
        {"24", RegStruct{"c", 99, 500}, 99, "[RCL] [( i )] "},
        {"25", RegStruct{"c", 2.5, 7}, -1, "[RCL] [ I ] "},
    };
    // Each register holds its own number plus 100 and a nonzero imaginary part, so a neighbouring
    // register or a dropped part cannot pass unnoticed.
    for (size_t i = 0; i < kRegCount; ++i)
        Regs[i] = RegStruct{"c", 100.0 + static_cast<double>(i), 0.5};
    GV::bPrint = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arg + " with I = " + std::to_string(c.index.re));
        host.rows.clear();
        IdxReg = c.index;
        rcl(c.arg);
        const RegStruct expected = c.reg < 0 ? c.index : Regs[static_cast<size_t>(c.reg)];
        EXPECT_EQ(Stk[kX], expected);
        EXPECT_FALSE(GV::bError);
        ASSERT_EQ(host.rows.size(), 1u);
        EXPECT_EQ(host.rows[0].keys, c.tape);
    }
}

TEST_F(RecallTest, RecallsADescriptorWhole) {
    Matrix.write('B') = Mtx(2, 3);
    Regs[7] = RegStruct{"mB", 2, 3};
    rcl("7");
    EXPECT_EQ(Stk[kX], (RegStruct{"mB", 2, 3}));
}

TEST_F(RecallTest, BadArgumentsChangeNothing) {
    struct Case {
        std::string arg;
        RegStruct index;
        std::string msg;
    };
    // An index a hair below a whole number counts as that number, so 99.999999999999 is 100 and
    // out of range, while 123.4 is cut to 123. The huge 1e300 is held at the largest 64-bit
    // integer instead of overflowing. In ".12" the point acts as a leading 1, which gives 112.
    const std::vector<Case> cases = {
        {"10", Real(0), "Non-Existent Operation."},
        {"16", Real(0), "Non-Existent Operation."},
        {"23", Real(0), "Non-Existent Operation."},
        {"26", Real(0), "Non-Existent Operation."},
        {"24", Real(99.999999999999), "Non-Existent Register R(100)."},
        {"24", Real(123.4), "Non-Existent Register R(123)."},
        {"24", Real(1e300), "Non-Existent Register R(9223372036854775807)."},
        {"24", RegStruct{"mF", 1, 1}, "Non-Existent Operation."},
        // Steps that only a hand-edited program can hold: never a register outside 0..99.
        {"-3", Real(0), "Non-Existent Register R(-3)."},
        {".12", Real(0), "Non-Existent Register R(112)."},
    };
    GV::bPrint = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arg);
        GV::bError = false;
        IdxReg = c.index;
        Key0_9("7"); // a live entry stays live
        // The copy is taken after the digit, so it includes the number being keyed.
        const auto before = Stk;
        rcl(c.arg);
        EXPECT_TRUE(GV::bError);
        EXPECT_EQ(GV::errTitle, "ERROR: [RCL] operation.");
        EXPECT_EQ(GV::errMsg, c.msg);
        EXPECT_EQ(Stk, before);
        EXPECT_TRUE(bEdit);
        // Ends the entry here, because otherwise the next case's 7 would be appended to this one.
        EndOfEditing();
    }
    EXPECT_TRUE(host.rows.empty());
}

TEST_F(RecallTest, AnIndexThatIsNotANumberStaysInsideTheRegisters) {
    // NaN compares false with any bound, so a plain range check could let it through; it has to
    // select register 0.
    IdxReg = Real(std::numeric_limits<double>::quiet_NaN());
    Regs[0] = Real(42);
    rcl("24");
    EXPECT_FALSE(GV::bError);
    EXPECT_EQ(Stk[kX], Real(42));
}

TEST_F(RecallTest, RecallsAMatrixElementWithAnEmptyTag) {
    Mtx a(2, 2);
    a.at(0, 1) = 7.5;
    Matrix.write('A') = a;
    // Registers 0 and 1 hold the row and column counted from 1, while at() counts from 0: (1,2) is
    // at(0, 1). The argument "11" stands for matrix A.
    Regs[0] = Real(1);
    Regs[1] = Real(2);
    GV::bPrint = true;
    rcl("11");
    EXPECT_EQ(Stk[kX], (RegStruct{"", 7.5, 0}));
    EXPECT_EQ(Stk[kY], Real(1));
    ASSERT_EQ(host.rows.size(), 1u);
    EXPECT_EQ(host.rows[0].keys, "[RCL] 11(1,2) ");
}

TEST_F(RecallTest, RecallsAnElementThroughADescriptorInI) {
    Mtx c(3, 3);
    c.at(2, 0) = -4;
    Matrix.write('C') = c;
    // With a descriptor in I, argument 24 means an element of that matrix: row 3, column 1 is
    // at(2, 0). The tape still names the index, not the element.
    IdxReg = RegStruct{"mC", 3, 3};
    Regs[0] = Real(3);
    Regs[1] = Real(1);
    GV::bPrint = true;
    rcl("24");
    EXPECT_EQ(Stk[kX], (RegStruct{"", -4, 0}));
    ASSERT_EQ(host.rows.size(), 1u);
    EXPECT_EQ(host.rows[0].keys, "[RCL] [( i )] ");
}

TEST_F(RecallTest, AnElementOutsideTheMatrixIsRefused) {
    Matrix.write('A') = Mtx(2, 2);
    const auto before = Stk;
    // The three cases are a row below 1, a column past the second, and matrix B, which this test
    // gives no size, so that even element (1,1) lies outside it.
    for (auto [row, col, letter] : {std::tuple{0.0, 1.0, "11"}, {1.0, 3.0, "11"}, {1.0, 1.0, "12"}}) {
        SCOPED_TRACE(letter);
        GV::bError = false;
        Regs[0] = Real(row);
        Regs[1] = Real(col);
        rcl(letter);
        EXPECT_TRUE(GV::bError);
        EXPECT_EQ(GV::errTitle, "ERROR: [RCL] matrix element");
        EXPECT_EQ(GV::errMsg, "Index out of bounds.");
        EXPECT_EQ(Stk, before);
    }
}

TEST_F(RecallTest, AProgramStepKeepsTheImaginaryPartAfterAMarker) {
    // As a program step, RCL finds the marker of the previous step (ENTER, Σ+, Σ−) in LastFn; the value
    // is recalled whole all the same.
    Matrix.write('D') = Mtx(2, 3);
    for (const char* marker : {"36", "49", "43|49"}) {
        SCOPED_TRACE(marker);
        bFlag[8] = true;
        Regs[5] = RegStruct{"c", 3, 4};
        Regs[6] = RegStruct{"mD", 2, 3};
        LastFn = marker;
        rcl("5");
        EXPECT_EQ(Stk[kX], (RegStruct{"c", 3, 4}));
        // The marker is set again so that the second recall starts from it, whatever the first one
        // left in LastFn.
        LastFn = marker;
        rcl("6");
        EXPECT_EQ(Stk[kX], (RegStruct{"mD", 2, 3}));
    }
}

TEST_F(RecallTest, DuringEntryLiftsTheKeyedNumberWithoutEcho) {
    Regs[2] = Real(22);
    GV::bPrint = true;
    Key0_9("1");
    Key0_9("2");
    host.rows.clear();
    rcl("2");
    EXPECT_EQ(Stk[kX], Real(22));
    // The keyed 12 is completed and lifted to Y before 22 arrives. The tape gets the recall row
    // alone, without a row for the 12.
    EXPECT_EQ(Stk[kY].re, 12);
    EXPECT_FALSE(bEdit);
    ASSERT_EQ(host.rows.size(), 1u);
    EXPECT_EQ(host.rows[0].keys, "[RCL] 2 ");
}

} // namespace
