/*
 * Checks the keys that work on whole matrices: STO MATRIX fills a matrix with a number or copies
 * another one into it, RCL MATRIX puts a descriptor into X, and RCL DIM puts the row count into Y
 * and the column count into X. The matrix number, 11 to 15 for A to E, goes through parVal, and
 * RCL DIM also accepts "24" to read it from IdxReg. The table tests reset the engine for each case
 * and then rebuild matrices, stack and flags before the call. Refused arguments must leave the
 * snapshot unchanged.
 */
#include "functions/storage/sto_rcl_matrix.h"

#include "dispatch/calculator_reset.h"
#include "tests/functions/storage/storage_test.h"

#include <limits>

using namespace StorageTest;

namespace {

class MatrixStorageTest : public StorageFixture {
  protected:
    void SetUp() override {
        StorageFixture::SetUp();
        // This runs once per test, so tests that reset the engine inside a loop have to fill A
        // again themselves.
        Matrix.write('A') = counting(2, 3);
    }
    static void stoMatrix(const std::string& arg) {
        parVal = arg;
        Key4416();
    }
    static void rclMatrix(const std::string& arg) {
        parVal = arg;
        Key4516();
    }
    static void rclDim(const std::string& arg) {
        parVal = arg;
        Key4523();
    }
};

} // namespace

TEST_F(MatrixStorageTest, StoreMatrixOfANumberFillsEveryElement) {
    GV::bPrint = true;
    bFlag[8] = true;
    Stk[kX] = RegStruct{"c", 4, 5};
    Snapshot before;
    stoMatrix("11");
    EXPECT_EQ(Matrix['A'], Mtx(2, 3, 4.0)); // the imaginary part is ignored
    // The expected matrix goes into the snapshot, so the empty diff also shows that X keeps its
    // complex value.
    before.matrices['A'] = Mtx(2, 3, 4.0);
    EXPECT_EQ(before.diff(), "");
    expectEntryEnded();
    ASSERT_EQ(host.rows.size(), 1u);
    EXPECT_EQ(host.rows[0], (TapeRow{"[ STO ][MATRIX] A ", dsp(RegStruct{"c", 4, 5})}));

    // Filling keeps the shape, so a matrix without elements has nothing to receive the number.
    stoMatrix("12"); // B has no matrix: it stays 0 by 0
    EXPECT_TRUE(Matrix['B'].empty());
    EXPECT_FALSE(GV::bError);
}

TEST_F(MatrixStorageTest, StoreMatrixOfADescriptorCopiesThatMatrix) {
    // B starts with a different shape, so the copy has to replace its dimensions as well as its
    // elements.
    Matrix.write('B') = counting(4, 4);
    Stk[kX] = RegStruct{"mA", 0, 0}; // the descriptor's counts are not read
    stoMatrix("12");
    EXPECT_EQ(Matrix['B'], counting(2, 3));
    Matrix.write('A').at(0, 0) = 99; // the copy is independent
    EXPECT_EQ(Matrix['B'].at(0, 0), 1);

    // X still names A, so source and target are the same. Clearing the target before reading the
    // source would lose the 99 and the two rows.
    stoMatrix("11"); // onto itself
    EXPECT_EQ(Matrix['A'].at(0, 0), 99);
    EXPECT_EQ(Matrix['A'].rows, 2);

    // C is filled first so that its becoming empty can be seen; a source with no matrix clears the
    // target instead of raising an error.
    Matrix.write('C') = counting(2, 2);
    Stk[kX] = RegStruct{"mD", 2, 2}; // D has no matrix: C becomes empty
    stoMatrix("13");
    EXPECT_TRUE(Matrix['C'].empty());

    // A descriptor of a letter outside A to E counts as an absent matrix.
    Matrix.write('C') = counting(2, 2);
    Stk[kX] = RegStruct{"mZ", 2, 2};
    stoMatrix("13");
    EXPECT_TRUE(Matrix['C'].empty());
    EXPECT_EQ(Matrix.count('Z'), 0u);
    EXPECT_FALSE(GV::bError);
}

TEST_F(MatrixStorageTest, RecallMatrixGivesTheDescriptorWithTheStoredCounts) {
    struct Case {
        bool lift;
        std::string arg;
        RegStruct x, y, z, t;
    };
    const RegStruct dA{"mA", 2, 3};
    // With lift, 7 8 9 10 becomes descriptor 7 8 9. Without it the descriptor overwrites 7 and the
    // rest stays where it was.
    const Case cases[] = {
        {true, "11", dA, Real(7), Real(8), Real(9)},
        {false, "11", dA, Real(8), Real(9), Real(10)},
        {true, "14", RegStruct{"mD", 0, 0}, Real(7), Real(8), Real(9)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arg + (c.lift ? " with lift" : " without lift"));
        CalculatorReset::reset(CalculatorReset::Scope::Factory);
        host.rows.clear();
        GV::bPrint = true;
        Matrix.write('A') = counting(2, 3);
        TestSupport::SetStack(7, 8, 9, 10);
        Stk[kLastX] = Real(-1);
        bLift = c.lift;
        rclMatrix(c.arg);
        EXPECT_FALSE(GV::bError);
        EXPECT_EQ(Stk[kX], c.x);
        EXPECT_EQ(Stk[kY], c.y);
        EXPECT_EQ(Stk[kZ], c.z);
        EXPECT_EQ(Stk[kT], c.t);
        EXPECT_EQ(Stk[kLastX], Real(-1));
        expectEntryEnded();
        ASSERT_EQ(host.rows.size(), 1u);
        EXPECT_EQ(host.rows[0], (TapeRow{"[ RCL ][MATRIX]", c.arg == "11" ? "A 2, 3" : "D 0, 0"}));
    }
}

TEST_F(MatrixStorageTest, RecallDimensionPutsRowsIntoYAndColumnsIntoX) {
    struct Case {
        bool lift;
        std::string arg;
        double i;
        double rows, cols, z, t;
        std::string label;
    };
    const Case cases[] = {
        {true, "11", 0, 2, 3, 7, 8, "A"},
        {false, "11", 0, 2, 3, 8, 9, "A"},
        {true, "13", 0, 0, 0, 7, 8, "C"}, // no matrix, no error
        {true, "24", 12, 4, 1, 7, 8, "[ ( i ) ]"},
        {true, "24", -12.6, 4, 1, 7, 8, "[ ( i ) ]"},
        {true, "24", 10.99999999999, 2, 3, 7, 8, "[ ( i ) ]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arg + " I = " + std::to_string(c.i) + (c.lift ? " with lift" : " without lift"));
        CalculatorReset::reset(CalculatorReset::Scope::Factory);
        host.rows.clear();
        GV::bPrint = true;
        bFlag[8] = true;
        Matrix.write('A') = counting(2, 3);
        Matrix.write('B') = counting(4, 1);
        IdxReg = Real(c.i);
        TestSupport::SetStack(7, 8, 9, 10);
        Stk[kLastX] = Real(-1);
        bLift = c.lift;
        rclDim(c.arg);
        EXPECT_FALSE(GV::bError);
        EXPECT_EQ(Stk[kX], Real(c.cols)); // tagged "r" in complex mode too
        EXPECT_EQ(Stk[kY], Real(c.rows));
        EXPECT_EQ(Stk[kZ], Real(c.z));
        EXPECT_EQ(Stk[kT], Real(c.t));
        EXPECT_EQ(Stk[kLastX], Real(-1));
        expectEntryEnded();
        ASSERT_EQ(host.rows.size(), 1u);
        EXPECT_EQ(host.rows[0], (TapeRow{"[ RCL ][ DIM ] " + c.label, dsp(Real(c.cols))}));
    }
}

TEST_F(MatrixStorageTest, RecallDimensionThroughADescriptorInIUsesItsRowCount) {
    Matrix.write('B') = counting(2, 2);
    Matrix.write('C') = Mtx(12, 1);
    IdxReg = RegStruct{"mC", 12, 1};
    rclDim("24");
    EXPECT_FALSE(GV::bError);
    EXPECT_EQ(Stk[kX], Real(2)); // the dimensions of B, matrix number 12
    // The row count 2 is now taken as the matrix number, and 2 lies outside 11 to 15.
    IdxReg = RegStruct{"mB", 2, 2};
    rclDim("24");
    EXPECT_TRUE(GV::bError);
}

TEST_F(MatrixStorageTest, RecallDimensionRefusesAnythingButAToE) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        std::string arg;
        double i;
    };
    const Case cases[] = {{"24", 10}, {"24", 16}, {"24", 0}, {"24", nan}, {"24", 1e300}, {"24", -1e300},
                          {"25", 12}, {"16", 0},  {"10", 0}, {"", 0},     {"-11", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arg + " I = " + std::to_string(c.i));
        CalculatorReset::reset(CalculatorReset::Scope::Factory);
        host.rows.clear();
        GV::bPrint = true;
        Matrix.write('B') = counting(2, 2);
        IdxReg = Real(c.i);
        // Keyed before the snapshot, so the 5 in X belongs to the state that must survive. It also
        // opens the entry that the refused key has to echo and end.
        keyIn(5);
        Snapshot before;
        rclDim(c.arg);
        expectError("ERROR: [RCL][DIM]  function.", "Illegal Matrix  ");
        EXPECT_EQ(before.diff(), "");
        expectEntryEnded();
        // Only the echo of the number being keyed, which comes before the check.
        ASSERT_EQ(host.rows.size(), 1u);
        EXPECT_EQ(host.rows[0], (TapeRow{"", dsp(Real(5))}));
    }
}

TEST_F(MatrixStorageTest, RecallsEchoAKeyedNumberAndLiftIt) {
    GV::bPrint = true;
    TestSupport::SetStack(1, 2, 3, 4);
    keyIn(5);
    rclMatrix("11");
    ASSERT_EQ(host.rows.size(), 2u);
    EXPECT_EQ(host.rows[0], (TapeRow{"", dsp(Real(5))}));
    EXPECT_EQ(Stk[kY], Real(5));

    host.rows.clear();
    keyIn(6);
    // Rows and columns make two pushes, so the keyed 6 ends up in Z, not in Y as with the single
    // descriptor above.
    rclDim("11");
    ASSERT_EQ(host.rows.size(), 2u);
    EXPECT_EQ(host.rows[0], (TapeRow{"", dsp(Real(6))}));
    EXPECT_EQ(Stk[kZ], Real(6));

    host.rows.clear();
    keyIn(7);
    // B has no matrix and stays empty, so the single row is the store's own and not an echo of the
    // 7.
    stoMatrix("12"); // STO MATRIX echoes nothing
    EXPECT_EQ(host.rows.size(), 1u);
}

TEST_F(MatrixStorageTest, UnknownArgumentsOfStoreAndRecallMatrixAreRefused) {
    struct Case {
        bool store;
        std::string arg;
    };
    // 10 and 16 lie on either side of the valid numbers. "24" is refused for STO MATRIX, which has
    // no indirect form, unlike RCL DIM.
    const Case cases[] = {{true, "10"},  {true, "16"},   {true, "24"},  {true, ""},
                          {true, "-3"},  {true, "1e30"}, {false, "10"}, {false, "16"},
                          {false, "25"}, {false, ""},    {false, "-3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.store ? "STO" : "RCL") + " MATRIX \"" + c.arg + "\"");
        CalculatorReset::reset(CalculatorReset::Scope::Factory);
        host.rows.clear();
        GV::bPrint = true;
        Matrix.write('A') = counting(2, 3);
        TestSupport::SetStack(1, 2, 3, 4);
        // Taken after the setup, so the diff covers only what the refused key does.
        Snapshot before;
        c.store ? stoMatrix(c.arg) : rclMatrix(c.arg);
        expectError(c.store ? "ERROR: [STO][MATRIX] operation." : "ERROR: [RCL][MATRIX] operation.",
                    "Non-Existent Operation.");
        EXPECT_EQ(before.diff(), ""); // in particular no entry under a new letter
        EXPECT_TRUE(host.rows.empty());
    }
}
