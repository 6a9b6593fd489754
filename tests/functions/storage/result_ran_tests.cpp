/*
 * Runs the keys that store and recall the letter of the result matrix, and the one that recalls
 * the random seed. The letter lives in resultMtx; a recall builds its descriptor from that letter
 * and the counts Matrix holds at that moment. Each test sets the stack, lift and print flags,
 * calls the key function directly, then checks the stack and the tape rows in host.rows. Where a
 * key must leave other state alone, a Snapshot taken just before the call is compared afterwards.
 */
#include "functions/storage/result_ran.h"

#include "dispatch/calculator_reset.h"
#include "numeric/matrix_store.h"
#include "tests/functions/storage/storage_test.h"

using namespace StorageTest;

namespace {
class ResultRanTest : public StorageFixture {};
} // namespace

TEST_F(ResultRanTest, StoreResultTakesTheLetterOfADescriptor) {
    GV::bPrint = true;
    Stk[kX] = RegStruct{"mC", 0, 0}; // C has no matrix: accepted all the same
    Snapshot before;
    Key4426();
    EXPECT_FALSE(GV::bError);
    EXPECT_EQ(resultMtx, "C");
    EXPECT_EQ(Matrix_Fns::resultLetter(), 'C'); // where the matrix operations now put their results
    // Putting the one expected change into the snapshot makes the empty diff show that nothing
    // else it covers has moved.
    before.result = "C";
    EXPECT_EQ(before.diff(), "");
    expectEntryEnded();
    ASSERT_EQ(host.rows.size(), 1u);
    EXPECT_EQ(host.rows[0], (TapeRow{"[ STO ][RESULT] ", "C 0, 0"}));
}

TEST_F(ResultRanTest, StoreResultOfANumberFailsButStillPrints) {
    // A real, a complex, a letter outside A to E and an "m" with no letter after it: none of them
    // names a matrix.
    for (const RegStruct& x : {Real(3), RegStruct{"c", 3, 1}, RegStruct{"mZ", 1, 1}, RegStruct{"m", 1, 1}}) {
        SCOPED_TRACE(x.Ty);
        CalculatorReset::reset(CalculatorReset::Scope::Factory);
        host.rows.clear();
        GV::bPrint = true;
        resultMtx = "B";
        Stk[kX] = x;
        // Keying opens an entry but also overwrites X, so the operand is put back afterwards.
        keyIn(3);
        Stk[kX] = x;
        Snapshot before;
        Key4426();
        expectError("ERROR: [STO][RESULT] operation.", "Not a matrix in Stack-X.");
        EXPECT_EQ(before.diff(), "");
        expectEntryEnded();
        ASSERT_EQ(host.rows.size(), 1u);
        EXPECT_EQ(host.rows[0], (TapeRow{"[ STO ][RESULT] ", dsp(x)}));
    }
}

TEST_F(ResultRanTest, RecallResultGivesTheResultDescriptorWithCurrentCounts) {
    GV::bPrint = true;
    TestSupport::SetStack(1, 2, 3, 4);
    bLift = true;
    Key4526();
    EXPECT_EQ(Stk[kX], (RegStruct{"mA", 0, 0})); // after a reset
    EXPECT_EQ(Stk[kY], Real(1));
    Matrix.write('A') = counting(2, 3);
    Key4526();
    EXPECT_EQ(Stk[kX], (RegStruct{"mA", 2, 3}));
    resultMtx = "E";
    // The recall before this one lifted, so the stack is now mA 2,3 / mA 0,0 / 1. With lift off
    // only the top value is replaced.
    bLift = false; // as after ENTER: X is overwritten
    Key4526();
    EXPECT_EQ(Stk[kX], (RegStruct{"mE", 0, 0}));
    EXPECT_EQ(Stk[kY], (RegStruct{"mA", 0, 0}));
    EXPECT_EQ(Stk[kZ], Real(1));
    ASSERT_EQ(host.rows.size(), 3u);
    EXPECT_EQ(host.rows[1], (TapeRow{"[RCL][RESULT] ", "A 2, 3"}));
    expectEntryEnded();
}

TEST_F(ResultRanTest, RecallSeedGivesTheSeedAsARealNumber) {
    GV::bPrint = true;
    bFlag[8] = true;
    Stk[kX] = RegStruct{"mB", 2, 2};
    Stk[kY] = RegStruct{"c", 1, 2};
    bLift = true;
    Key4536();
    EXPECT_EQ(Stk[kX], Real(0)); // after a reset
    EXPECT_EQ(Stk[kY], (RegStruct{"mB", 2, 2}));
    EXPECT_EQ(Stk[kZ], (RegStruct{"c", 1, 2}));

    randNum.setSeed(0.25);
    // A second generator with the same seed supplies the expected first number without advancing
    // randNum.
    const double first = [] {
        RandomSource r;
        r.setSeed(0.25);
        return r.next();
    }();
    bLift = false;
    Key4536();
    EXPECT_EQ(Stk[kX], Real(0.25));
    EXPECT_EQ(Stk[kY], (RegStruct{"mB", 2, 2}));
    EXPECT_EQ(randNum.next(), first); // reading the seed did not move the generator
    ASSERT_EQ(host.rows.size(), 2u);
    EXPECT_EQ(host.rows[1], (TapeRow{"[ RCL ][ RAN# ] =", dsp(Real(0.25))}));
    expectEntryEnded();
}

TEST_F(ResultRanTest, RecallsDuringEntryEchoTheKeyedNumberFirst) {
    GV::bPrint = true;
    randNum.setSeed(0.5);
    keyIn(8);
    Key4536();
    ASSERT_EQ(host.rows.size(), 2u);
    EXPECT_EQ(host.rows[0], (TapeRow{"", dsp(Real(8))}));
    EXPECT_EQ(host.rows[1], (TapeRow{"[ RCL ][ RAN# ] =", dsp(Real(0.5))}));
    EXPECT_EQ(Stk[kY], Real(8));

    host.rows.clear();
    keyIn(9);
    Key4526();
    ASSERT_EQ(host.rows.size(), 2u);
    EXPECT_EQ(host.rows[0], (TapeRow{"", dsp(Real(9))}));

    host.rows.clear();
    keyIn(9);
    // The store needs a descriptor, and keying 9 has just put a number into X.
    Stk[kX] = RegStruct{"mA", 0, 0};
    Key4426(); // STO RESULT echoes nothing
    EXPECT_EQ(host.rows.size(), 1u);
}
