#include "functions/storage/user_elements.h"

#include "dispatch/calculator_reset.h"
#include "tests/functions/storage/storage_test.h"

#include <cmath>
#include <limits>

using namespace StorageTest;

namespace {

// Compared exactly, spaces included: the STO title has blanks inside its brackets and the RCL
// title has none. The tape labels differ in a similar way, "[STO ] " against "[RCL] ".
const std::string kStoTitle = "ERROR: [ STO ] Matrix element operation.";
const std::string kRclTitle = "ERROR: [RCL] Matrix element operation.";

class UserElementTest : public StorageFixture {
  protected:
    void SetUp() override {
        StorageFixture::SetUp();
        Regs[0] = Real(1);
        Regs[1] = Real(1);
        prgLine = 10;
    }
    // Sets parVal on each call, since the key function leaves it empty when the entry ends.
    static void sto(const std::string& arg) {
        parVal = arg;
        KeyU44();
    }
    static void rcl(const std::string& arg) {
        parVal = arg;
        KeyU45();
    }
};

} // namespace

TEST_F(UserElementTest, StoreWalksAMatrixRowByRowAndSkipsALineAtTheWrap) {
    Matrix.write('A') = Mtx(2, 3);
    GV::bPrint = true;
    const char* labels[] = {"A(1,1)", "A(1,2)", "A(1,3)", "A(2,1)", "A(2,2)", "A(2,3)"};
    // R0 and R1 as they stand after each access. The column runs first: the third access uses
    // (1,3) and leaves (2,1), and the sixth uses (2,3) and goes back to (1,1).
    const double next[][2] = {{1, 2}, {1, 3}, {2, 1}, {2, 2}, {2, 3}, {1, 1}};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(labels[i]);
        Stk[kX] = Real(10 + i);
        sto("11");
        EXPECT_FALSE(GV::bError);
        // Elements lie row by row, so access number 3, counted from 0, lands on A(2,1) in a matrix
        // of 3 columns.
        EXPECT_EQ(Matrix['A'].v[static_cast<size_t>(i)], 10 + i);
        EXPECT_EQ(Regs[0], Real(next[i][0]));
        EXPECT_EQ(Regs[1], Real(next[i][1]));
        EXPECT_EQ(prgLine, i < 5 ? 10 : 11); // only the wrap moves the line on
        EXPECT_EQ(Stk[kX], Real(10 + i));
        ASSERT_EQ(host.rows.size(), static_cast<size_t>(i + 1));
        EXPECT_EQ(host.rows.back(), (TapeRow{std::string("[STO ] ") + labels[i] + " = ", dsp(Real(10 + i))}));
        expectEntryEnded();
    }
}

TEST_F(UserElementTest, RecallWalksTheSameWayLiftsAndNamesTheElementRead) {
    Matrix.write('A') = counting(2, 3, 21);
    GV::bPrint = true;
    Stk[kX] = Real(-1);
    // With lift enabled the first recall already pushes the -1 up into Y, which is what the loop
    // expects for i = 0.
    bLift = true;
    const char* labels[] = {"A(1,1)", "A(1,2)", "A(1,3)", "A(2,1)", "A(2,2)", "A(2,3)"};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(labels[i]);
        rcl("11");
        EXPECT_EQ(Stk[kX], Real(21 + i));
        EXPECT_EQ(Stk[kY], Real(i == 0 ? -1 : 20 + i)); // every recall lifts: the last one is in Y
        EXPECT_EQ(prgLine, i < 5 ? 10 : 11);
        ASSERT_EQ(host.rows.size(), static_cast<size_t>(i + 1));
        EXPECT_EQ(host.rows.back(), (TapeRow{std::string("[RCL] ") + labels[i] + " = ", dsp(Real(21 + i))}));
    }
    EXPECT_EQ(Regs[0], Real(1));
    EXPECT_EQ(Regs[1], Real(1));
}

TEST_F(UserElementTest, TheWalkFollowsTheShapeOfTheMatrix) {
    struct Case {
        int64_t rows, cols;
        std::vector<std::array<int, 3>> steps; // R0, R1 and lines skipped so far after each access
    };
    // In a 1 by 1 matrix each access is also the last, so R0 and R1 stay at 1 and a line is
    // skipped every time. In the 3 by 1 case the third access wraps, and the fourth starts over
    // without a further skip.
    const Case cases[] = {
        {1, 1, {{1, 1, 1}, {1, 1, 2}, {1, 1, 3}}},
        {3, 1, {{2, 1, 0}, {3, 1, 0}, {1, 1, 1}, {2, 1, 1}}},
        {1, 3, {{1, 2, 0}, {1, 3, 0}, {1, 1, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rows) + " by " + std::to_string(c.cols));
        CalculatorReset::reset(CalculatorReset::Scope::Factory);
        Matrix.write('C') = Mtx(c.rows, c.cols);
        Regs[0] = Real(1);
        Regs[1] = Real(1);
        prgLine = 10;
        for (const auto& s : c.steps) {
            rcl("13");
            EXPECT_FALSE(GV::bError);
            EXPECT_EQ(Regs[0].re, s[0]);
            EXPECT_EQ(Regs[1].re, s[1]);
            // The skips add up because the line is set once per case and not between accesses.
            EXPECT_EQ(prgLine, 10 + s[2]);
        }
    }
}

TEST_F(UserElementTest, IndicesAreIntegerPartsAndKeepTheTagsOfTheIndexRegisters) {
    Matrix.write('B') = counting(3, 3);
    // The access writes the index back as an integer even where the row doesn't change: 1.9
    // becomes 1, while the tag "c" and the imaginary part 7 stay.
    Regs[0] = RegStruct{"c", 1.9, 7}; // row 1
    Regs[1] = Real(2);
    rcl("12");
    EXPECT_EQ(Stk[kX], Real(2));
    EXPECT_EQ(Regs[0], (RegStruct{"c", 1, 7}));
    EXPECT_EQ(Regs[1], Real(3));

    // The value has 12 significant digits, so rounding to 11 gives 3 before the fraction is cut.
    // Cutting alone would give row 2 and read 4 instead of 7.
    Regs[0] = Real(2.99999999999); // row 3 after rounding to 11 digits
    Regs[1] = Real(1);
    rcl("12");
    EXPECT_EQ(Stk[kX], Real(7));
}

TEST_F(UserElementTest, OnlyRealNumbersPassIntoAndOutOfElements) {
    bFlag[8] = true;
    Matrix.write('A') = counting(1, 2);
    // An element holds one double, so only the real part 3 is stored; X itself keeps its complex
    // value.
    Stk[kX] = RegStruct{"c", 3, 4};
    sto("11");
    EXPECT_EQ(Matrix['A'].at(0, 0), 3);
    EXPECT_EQ(Stk[kX], (RegStruct{"c", 3, 4}));
    // The store moved the indices to (1,2), so this reads 2. That is the last element of the 1 by
    // 2 matrix, so the wrap sends the next store to (1,1) again.
    rcl("11");
    EXPECT_EQ(Stk[kX], Real(2)); // tagged "r" with imaginary part 0 in complex mode too
    EXPECT_EQ(Stk[kY], (RegStruct{"c", 3, 4}));
    Stk[kX] = RegStruct{"mA", 1, 2};
    sto("11");
    EXPECT_EQ(Matrix['A'].at(0, 0), 1); // a descriptor stores the row count
}

TEST_F(UserElementTest, FailuresEndTheEntryAndChangeNothingElse) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The fields i, r0 and r1 are loaded into I, R0 and R1 before the call; i matters for operand
    // 24.
    struct Case {
        std::string arg;
        RegStruct i, r0, r1;
        std::string msg;
    };
    // A is 2 by 3, so column 4 and row 3 lie just past its edges, and 0.5 is cut to 0, just below
    // the first row. 1e300 and NaN have no int64_t value, so they have to be refused before any
    // conversion to an integer.
    const Case cases[] = {
        {"11", Real(0), Real(1), Real(4), "Index Out of Bounds."},
        {"11", Real(0), Real(3), Real(1), "Index Out of Bounds."},
        {"11", Real(0), Real(0), Real(1), "Index Out of Bounds."},
        {"11", Real(0), Real(0.5), Real(1), "Index Out of Bounds."},
        {"11", Real(0), Real(-1e300), Real(1), "Index Out of Bounds."},
        {"11", Real(0), Real(1e300), Real(1), "Index Out of Bounds."},
        {"11", Real(0), Real(nan), Real(1), "Index Out of Bounds."},
        {"14", Real(0), Real(1), Real(1), "Index Out of Bounds."}, // D never dimensioned
        {"15", Real(0), Real(1), Real(1), "Index Out of Bounds."}, // E empty
        {"11", Real(0), Real(1), RegStruct{"mA", 2, 3}, "Argument can't be a Matrix"},
        {"11", Real(0), RegStruct{"mB", 1, 1}, Real(1), "Argument can't be a Matrix"},
        {"24", RegStruct{"mZ", 1, 1}, Real(1), Real(1), "Index Out of Bounds."}, // no such matrix
        {"24", RegStruct{"mD", 1, 1}, Real(1), Real(1), "Index Out of Bounds."},
        {"10", Real(0), Real(1), Real(1), "Non-Existent Operation."},
        {"16", Real(0), Real(1), Real(1), "Non-Existent Operation."},
        {"25", Real(0), Real(1), Real(1), "Non-Existent Operation."},
        {"-1", Real(0), Real(1), Real(1), "Non-Existent Operation."},
        {"", Real(0), Real(1), Real(1), "Non-Existent Operation."},
        {"9999999999999999999999", Real(0), Real(1), Real(1), "Non-Existent Operation."},
    };
    for (bool store : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(store ? "STO " : "RCL ") + "\"" + c.arg + "\" expecting " + c.msg);
            CalculatorReset::reset(CalculatorReset::Scope::Factory);
            host.rows.clear();
            GV::bPrint = true;
            Matrix.write('A') = counting(2, 3);
            // Gives E an entry without elements, whereas D has no entry at all; both must be
            // reported as out of bounds.
            Matrix.write('E') = Mtx();
            IdxReg = c.i;
            Regs[0] = c.r0;
            Regs[1] = c.r1;
            prgLine = 10;
            // Comes before the snapshot, so the 42 in X is part of what must survive. It also sets
            // bEdit, which a failed call still has to end; the snapshot leaves the entry state
            // out.
            keyIn(42);
            Snapshot before;
            store ? sto(c.arg) : rcl(c.arg);
            expectError(store ? kStoTitle : kRclTitle, c.msg);
            EXPECT_EQ(before.diff(), "");
            expectEntryEnded();
            // These failures print no row although printing is on, unlike the register failure
            // tested further down.
            EXPECT_TRUE(host.rows.empty());
            // Looking up the matrix named by "mZ" must not create an entry for it.
            EXPECT_EQ(Matrix.count('Z'), 0u);
        }
    }
}

TEST_F(UserElementTest, IndirectWithADescriptorWalksThatMatrix) {
    Matrix.write('C') = counting(1, 2);
    // The letter after the "m" in the tag selects the matrix, so operand 24 walks C here.
    IdxReg = RegStruct{"mC", 1, 2};
    GV::bPrint = true;
    Stk[kX] = Real(8);
    sto("24");
    rcl("24");
    EXPECT_EQ(Matrix['C'].at(0, 0), 8);
    EXPECT_EQ(Stk[kX], Real(2));
    ASSERT_EQ(host.rows.size(), 2u);
    EXPECT_EQ(host.rows[0].keys, "[STO ] C(1,1) = ");
    EXPECT_EQ(host.rows[1].keys, "[RCL] C(1,2) = ");
    EXPECT_EQ(prgLine, 11);
}

TEST_F(UserElementTest, IndirectWithANumberReachesARegisterWithoutAdvancing) {
    GV::bPrint = true;
    // The sign and the fraction are dropped: -12.5 addresses register 12.
    IdxReg = Real(-12.5);
    Stk[kX] = RegStruct{"c", 1, 2};
    sto("24");
    EXPECT_EQ(Regs[12], (RegStruct{"c", 1, 2}));
    Regs[12] = RegStruct{"mB", 2, 2};
    Stk[kX] = Real(3);
    bLift = true;
    rcl("24");
    EXPECT_EQ(Stk[kX], (RegStruct{"mB", 2, 2})); // the whole value, a descriptor included
    EXPECT_EQ(Stk[kY], Real(3));
    EXPECT_FALSE(GV::bError);
    // A register access is no step of a walk, so R0, R1 and the line stay put.
    EXPECT_EQ(Regs[0], Real(1));
    EXPECT_EQ(Regs[1], Real(1));
    EXPECT_EQ(prgLine, 10);
    ASSERT_EQ(host.rows.size(), 2u);
    EXPECT_EQ(host.rows[0], (TapeRow{"[STO] [( i )] ", dsp(RegStruct{"c", 1, 2})}));
    EXPECT_EQ(host.rows[1], (TapeRow{"[RCL] [( i )] ", dsp(RegStruct{"mB", 2, 2})}));
}

TEST_F(UserElementTest, IndirectRegisterBeyondTheLastPrintsItsRow) {
    for (bool store : {true, false}) {
        SCOPED_TRACE(store ? "STO" : "RCL");
        CalculatorReset::reset(CalculatorReset::Scope::Factory);
        host.rows.clear();
        GV::bPrint = true;
        IdxReg = Real(150);
        keyIn(6);
        Snapshot before;
        store ? sto("24") : rcl("24");
        expectError(store ? kStoTitle : kRclTitle, "Non-Existent Register R(150).");
        EXPECT_EQ(before.diff(), "");
        expectEntryEnded();
        ASSERT_EQ(host.rows.size(), 1u);
        // This failure does print a row, showing the unchanged X. Its label has no blank between
        // the two brackets, unlike the label of a successful access.
        EXPECT_EQ(host.rows[0], (TapeRow{store ? "[STO][( i )] " : "[RCL][( i )] ", dsp(Real(6))}));
    }
}

TEST_F(UserElementTest, RecallOverwritesAfterEnterAndLiftsAKeyedNumber) {
    Matrix.write('A') = counting(2, 2, 5);
    TestSupport::SetStack(1, 2, 3, 4);
    // With lift off the recall replaces the 1 in X and leaves the 2 in Y.
    bLift = false; // as ENTER leaves it
    rcl("11");
    EXPECT_EQ(Stk[kX], Real(5));
    EXPECT_EQ(Stk[kY], Real(2));

    // Entry enables lift, so the keyed 9 moves up to Y while the second element, 6, comes into X.
    keyIn(9);
    rcl("11");
    EXPECT_EQ(Stk[kX], Real(6));
    EXPECT_EQ(Stk[kY], Real(9));
}
