#include "functions/storage/sto.h"

#include "dispatch/calculator_reset.h"
#include "tests/functions/storage/storage_test.h"

#include <cmath>
#include <limits>

using namespace StorageTest;

namespace {

class StoTest : public StorageFixture {
  protected:
    // Key44 reads its argument from parVal, so this has to be set before each call.
    void store(const std::string& arg) {
        parVal = arg;
        Key44();
    }
};

// The imaginary part is not zero, so a store that dropped it or the tag would fail the comparison.
const RegStruct kComplexX{"c", 3, 4};

} // namespace

TEST_F(StoTest, StoresTheWholeOfXIntoTheNamedRegisterOrI) {
    struct Case {
        std::string arg;
        double i;   // I's real part
        int target; // register number, or -1 for I
        std::string keys;
    };
    const Case cases[] = {
        {"7", 0, 7, "[STO] 7 "},
        {"9", 0, 9, "[STO] 9 "},
        {"0", 0, 0, "[STO] 0 "},
        {"", 0, 0, "[STO]  "}, // no number counts as 0
        {".0", 0, 10, "[STO] .0 "},
        {".3", 0, 13, "[STO] .3 "},
        {".5", 0, 15, "[STO] .5 "},
        {"25", 5, -1, "[STO] [ I ] "},
        {"24", -7.6, 7, "[STO] [( i )] "}, // |I|, cut toward zero
        {"24", 12, 12, "[STO] [( i )] "},  // a register, never the matrix B
        {"24", 11, 11, "[STO] [( i )] "},
        {"24", 24, 24, "[STO] [( i )] "}, // never back through (i)
        {"24", 25, 25, "[STO] [( i )] "}, // never I
        {"24", 45, 45, "[STO] [( i )] "},
        {"24", 99.99999999949, 99, "[STO] [( i )] "},
        {"24", 2.99999999999, 3, "[STO] [( i )] "}, // rounded to 11 digits first
        {"24", std::numeric_limits<double>::quiet_NaN(), 0, "[STO] [( i )] "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("argument \"" + c.arg + "\", I = " + std::to_string(c.i));
        CalculatorReset::reset(CalculatorReset::Scope::Factory);
        host.rows.clear();
        GV::bPrint = true;
        bFlag[8] = true;
        // The imaginary 8 must have no influence on which register is chosen.
        IdxReg = RegStruct{"c", c.i, 8};
        Stk[kX] = kComplexX;
        Stk[kLastX] = Real(-1);
        Snapshot before;
        store(c.arg);
        EXPECT_FALSE(GV::bError);
        EXPECT_EQ(GV::errTitle, "ERROR: [STO] operation.");
        // The expected change is copied into the snapshot at the same place, so the diff reports
        // any second write.
        if (c.target < 0) {
            EXPECT_EQ(IdxReg, kComplexX);
            before.idx = kComplexX;
        } else {
            EXPECT_EQ(Regs[c.target], kComplexX);
            before.regs[c.target] = kComplexX;
        }
        EXPECT_EQ(before.diff(), ""); // nothing else changed: stack and LAST X included
        expectEntryEnded();
        ASSERT_EQ(host.rows.size(), 1u);
        EXPECT_EQ(host.rows[0], (TapeRow{c.keys, dsp(kComplexX)}));
    }
}

// Shows the two steps together: "25" keeps the descriptor's tag in I, and that tag makes the
// following "24" write to a matrix instead of a register.
TEST_F(StoTest, ADescriptorStoredInIMakesIndirectStoresReachThatMatrix) {
    Matrix.write('B') = counting(2, 3);
    Stk[kX] = RegStruct{"mB", 2, 3};
    store("25");
    EXPECT_EQ(IdxReg, (RegStruct{"mB", 2, 3}));

    GV::bPrint = true;
    // Row 2 and column 3 are 1-based and correspond to at(1, 2).
    Regs[0] = Real(2);
    Regs[1] = Real(3);
    Stk[kX] = RegStruct{"c", 7.5, 1};
    store("24");
    EXPECT_FALSE(GV::bError);
    EXPECT_EQ(Matrix['B'].at(1, 2), 7.5);
    // The argument 24 must not be taken as a register number of its own.
    EXPECT_EQ(Regs[24], Real(0));
    ASSERT_EQ(host.rows.size(), 1u);
    EXPECT_EQ(host.rows[0].keys, "[STO] [( i )] ");
}

TEST_F(StoTest, AMatrixElementReceivesOnlyTheRealPartOfX) {
    struct Case {
        std::string arg;
        char letter;
        double r0, r1;
        RegStruct x;
        int64_t row, col; // 0-based element that changes
        double stored;
        std::string keys;
    };
    // R0 and R1 follow the same rounding and cutting as I: 1.9 gives row 1, and 2.99999999999
    // gives row 3, which is index 2. The printed keys show these final indices, not the raw
    // register values.
    const Case cases[] = {
        {"12", 'B', 2, 3, Real(5), 1, 2, 5, "[STO] 12(2,3) "},
        {"11", 'A', 1, 1, Real(-4), 0, 0, -4, "[STO] 11(1,1) "},
        {"15", 'E', 2, 1, Real(6), 1, 0, 6, "[STO] 15(2,1) "},
        {"11", 'A', 1.9, 2, Real(1), 0, 1, 1, "[STO] 11(1,2) "},
        {"11", 'A', 2.99999999999, 1, Real(1), 2, 0, 1, "[STO] 11(3,1) "},
        {"11", 'A', 1, 1, RegStruct{"c", 3, 4}, 0, 0, 3, "[STO] 11(1,1) "},
        {"11", 'A', 1, 1, RegStruct{"mB", 2, 3}, 0, 0, 2, "[STO] 11(1,1) "}, // the row count
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys + " r0 = " + std::to_string(c.r0));
        CalculatorReset::reset(CalculatorReset::Scope::Factory);
        host.rows.clear();
        GV::bPrint = true;
        // Filling all five matrices means a write to the wrong letter changes an existing element
        // and shows in the diff. B is then made 2 by 3, so that (2,3) is its last element.
        for (char l : {'A', 'B', 'C', 'D', 'E'})
            Matrix.write(l) = counting(3, 3);
        Matrix.write('B') = counting(2, 3);
        Regs[0] = RegStruct{"c", c.r0, 5}; // tags and imaginary parts of R0 and R1 play no part
        Regs[1] = Real(c.r1);
        Stk[kX] = c.x;
        Snapshot before;
        store(c.arg);
        EXPECT_FALSE(GV::bError);
        EXPECT_EQ(Matrix[c.letter].at(c.row, c.col), c.stored);
        before.matrices[c.letter].at(c.row, c.col) = c.stored;
        EXPECT_EQ(before.diff(), "");
        expectEntryEnded();
        ASSERT_EQ(host.rows.size(), 1u);
        EXPECT_EQ(host.rows[0], (TapeRow{c.keys, dsp(c.x)}));
    }
}

TEST_F(StoTest, FailuresChangeNothingPrintNothingAndKeepTheEntry) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        std::string arg;
        RegStruct i;
        double r0, r1;
        std::string title, msg;
    };
    // The first title covers bad arguments and registers; the second applies once a matrix is
    // chosen and its row or column is out of range.
    const std::string op = "ERROR: [STO] operation.";
    const std::string el = "ERROR: [STO] matrix element";
    // A is 2 by 3, so row 3 and column 4 are the first ones outside. The message shows the
    // register number after rounding and cutting: -123.4 is reported as 123, and 99.9999999999
    // rounds up to 100, one past the last register.
    const Case cases[] = {
        {"10", Real(0), 1, 1, op, "Non-Existent Operation."},
        {"16", Real(0), 1, 1, op, "Non-Existent Operation."},
        {"23", Real(0), 1, 1, op, "Non-Existent Operation."},
        {"26", Real(0), 1, 1, op, "Non-Existent Operation."},
        {"99", Real(0), 1, 1, op, "Non-Existent Operation."},
        {"24", Real(100), 1, 1, op, "Non-Existent Register R(100)."},
        {"24", Real(-123.4), 1, 1, op, "Non-Existent Register R(123)."},
        {"24", Real(99.9999999999), 1, 1, op, "Non-Existent Register R(100)."},
        {"24", RegStruct{"mZ", 1, 1}, 1, 1, op, "Non-Existent Operation."}, // a letter outside A to E
        {"24", RegStruct{"m", 1, 1}, 1, 1, op, "Non-Existent Operation."},
        {"11", Real(0), 0, 1, el, "Index out of bounds."},
        {"11", Real(0), 1, 4, el, "Index out of bounds."},
        {"11", Real(0), 3, 1, el, "Index out of bounds."},
        {"11", Real(0), -1e300, 1, el, "Index out of bounds."},
        {"11", Real(0), 1e300, 1, el, "Index out of bounds."},
        {"11", Real(0), nan, 1, el, "Index out of bounds."},
        {"13", Real(0), 1, 1, el, "Index out of bounds."}, // C never dimensioned
        {"24", RegStruct{"mC", 1, 1}, 1, 1, el, "Index out of bounds."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("argument \"" + c.arg + "\", I " + c.i.Ty + " " + std::to_string(c.i.re) + ", R0 " +
                     std::to_string(c.r0));
        CalculatorReset::reset(CalculatorReset::Scope::Factory);
        host.rows.clear();
        GV::bPrint = true;
        Matrix.write('A') = counting(2, 3);
        IdxReg = c.i;
        Regs[0] = Real(c.r0);
        Regs[1] = Real(c.r1);
        // An open entry together with lift switched off differs from the state after a successful
        // store, so a failure that ended the entry would be noticed.
        keyIn(42);
        bLift = false; // must stay as it is
        Snapshot before;
        store(c.arg);
        expectError(c.title, c.msg);
        EXPECT_EQ(before.diff(), "");
        EXPECT_TRUE(bEdit);
        EXPECT_FALSE(bLift);
        EXPECT_TRUE(host.rows.empty());
    }
}

// The list mixes negative numbers, dotted forms past the last valid one and values too large for
// their type. "-9223372036854775808" is the smallest 64-bit integer, whose sign can't be flipped
// without overflow, and "-1e400" is beyond the range of a double.
TEST_F(StoTest, NoArgumentReachesOutsideTheRegisters) {
    // Hand-edited program steps: none of these may touch anything outside the hundred registers.
    for (const char* arg : {"-1", "-3", "-9223372036854775808", ".55", ".9e9", "1e30", "-1e400"}) {
        SCOPED_TRACE(arg);
        CalculatorReset::reset(CalculatorReset::Scope::Factory);
        Stk[kX] = Real(5);
        Snapshot before;
        store(arg);
        EXPECT_TRUE(GV::bError);
        EXPECT_EQ(before.diff(), "");
    }
}

TEST_F(StoTest, AnIndexTooLargeForAnIntegerIsANonExistentRegister) {
    // 1e19 already exceeds the largest signed 64-bit integer, about 9.22e18, so converting it
    // directly would be undefined behaviour. The checks below fix only the start and end of the
    // message and leave the digits for such values open.
    for (double i : {1e19, -1e300, std::numeric_limits<double>::max()}) {
        SCOPED_TRACE(i);
        CalculatorReset::reset(CalculatorReset::Scope::Factory);
        IdxReg = Real(i);
        Snapshot before;
        store("24");
        EXPECT_TRUE(GV::bError);
        EXPECT_TRUE(GV::errMsg.starts_with("Non-Existent Register R(")) << GV::errMsg;
        EXPECT_TRUE(GV::errMsg.ends_with(").")) << GV::errMsg;
        EXPECT_EQ(before.diff(), "");
    }
}

TEST_F(StoTest, StoreDuringEntryKeepsTheNumberAndEndsTheEntry) {
    TestSupport::SetStack(1, 2, 3, 4);
    keyIn(12);
    // "49" is what recalling the sums leaves in LastFn; a plain store must not touch it.
    LastFn = "49";
    store("3");
    EXPECT_EQ(Regs[3], Real(12));
    EXPECT_EQ(Stk[kX], Real(12));
    // Keying 12 replaced the 1 in X, and the store moved nothing, so Y still holds 2.
    EXPECT_EQ(Stk[kY], Real(2));
    expectEntryEnded();
    EXPECT_EQ(LastFn, "49");
    EXPECT_TRUE(host.rows.empty()); // tape printing is off; nothing echoed either way
}
