/*
 * Checks the recall of two sums from Regs[3] and Regs[5] into X and Y, and the storing of X's real
 * part as the seed of randNum. Both keys depend on shared engine state, so the tests set the stack
 * and bLift before the call.
 */
#include "functions/storage/stats_recall.h"
#include "ground/globals.h"
#include "ground/state.h"
#include "tests/support/engine_test.h"

using namespace Calculator;
using TestSupport::EngineTest;

class StatsRecallTest : public EngineTest {};
using TestSupport::TapeRow;
namespace GV = Global_Variables;

TEST_F(StatsRecallTest, RecallSumsLiftsTwiceWithLiftOnceWithout) {
    Regs[3] = Real(10);
    Regs[5] = Real(20);
    TestSupport::SetStack(1, 2, 3, 4);
    bLift = true;
    Key4549();
    EXPECT_EQ(Stk[kX], Real(10));
    EXPECT_EQ(Stk[kY], Real(20));
    EXPECT_EQ(Stk[kZ], Real(1));
    EXPECT_EQ(Stk[kT], Real(2));
    EXPECT_EQ(LastFn, "49");
    EXPECT_TRUE(bLift);

    // Without lift the first value overwrites the old 1 and only the second pushes, so 2 reaches Z
    // and 3 reaches T.
    TestSupport::SetStack(1, 2, 3, 4);
    bLift = false;
    Key4549();
    EXPECT_EQ(Stk[kZ], Real(2));
    EXPECT_EQ(Stk[kT], Real(3));
}

TEST_F(StatsRecallTest, RecallSumsPrintsRealPartsOnly) {
    GV::bPrint = true;
    bFlag[8] = true;
    // The imaginary 9 must appear neither in X nor on the tape.
    Regs[3] = RegStruct{"c", 1.5, 9};
    Regs[5] = Real(2);
    Key4549();
    EXPECT_EQ(Stk[kX], Real(1.5));
    ASSERT_EQ(host.rows.size(), 3u);
    EXPECT_EQ(host.rows[0], (TapeRow{"[RCL][ ∑+ ]→", ""}));
    EXPECT_EQ(host.rows[1], (TapeRow{"∑y =", "+2.0000"}));
    EXPECT_EQ(host.rows[2], (TapeRow{"∑x =", "+1.5000"}));
}

TEST_F(StatsRecallTest, StoreSeedTakesTheRealPartAndLeavesTheStack) {
    TestSupport::SetStack(1, 2, 3, 4);
    Stk[kX] = RegStruct{"c", 0.5, 2};
    bLift = false;
    Key4436();
    EXPECT_EQ(randNum.seed(), 0.5);
    EXPECT_EQ(Stk[kX], (RegStruct{"c", 0.5, 2}));
    EXPECT_TRUE(bLift);

    // The refused store still prints its row, and the seed stays at the 0.5 stored above.
    GV::bPrint = true;
    Stk[kX] = RegStruct{"mA", 0, 0};
    Key4436();
    EXPECT_TRUE(GV::bError);
    EXPECT_EQ(GV::errTitle, "ERROR: [ STO ] [ RAN# ]  function.");
    EXPECT_EQ(GV::errMsg, "Not allowed with Matrix arguments.");
    EXPECT_EQ(randNum.seed(), 0.5);
    ASSERT_EQ(host.rows.size(), 1u);
    EXPECT_EQ(host.rows[0], (TapeRow{"[STO] [RAN#]", "A 0, 0"}));
}
