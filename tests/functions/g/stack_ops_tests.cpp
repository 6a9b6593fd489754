/*
 * Calls the handlers for pi, roll-up and last X directly on a prepared stack, then compares the
 * stack levels and, when printing is on, the captured tape rows. The lift, edit and print flags
 * are globals, so a test sets those it depends on before the call.
 */
#include "functions/g/stack_ops.h"
#include "ground/globals.h"
#include "ground/state.h"
#include "tests/support/engine_test.h"

using namespace Calculator;
using TestSupport::EngineTest;

class StackOpsTest : public EngineTest {};
using TestSupport::TapeRow;

TEST_F(StackOpsTest, PiLiftsOnlyWhenLiftIsEnabled) {
    TestSupport::SetStack(1, 2, 3, 4);
    bLift = false; // as after ENTER
    Key4326();
    EXPECT_EQ(Stk[kX], Real(3.141592653589793));
    EXPECT_EQ(Stk[kY], Real(2));
    EXPECT_TRUE(bLift);

    // The lift is on this time, so every level moves up: the old Z, 3, reaches T and the old T, 4,
    // is lost.
    TestSupport::SetStack(1, 2, 3, 4);
    Stk[kX] = RegStruct{"mA", 2, 2}; // a descriptor is replaced without a check
    Key4326();
    EXPECT_EQ(Stk[kX], Real(3.141592653589793));
    EXPECT_EQ(Stk[kY], (RegStruct{"mA", 2, 2}));
    EXPECT_EQ(Stk[kT], Real(3));
}

TEST_F(StackOpsTest, RollUpRotatesAndKeepsLastX) {
    TestSupport::SetStack(1, 2, 3, 4);
    Stk[kLastX] = Real(9);
    Key4333();
    EXPECT_EQ(Stk[kX], Real(4));
    EXPECT_EQ(Stk[kY], Real(1));
    EXPECT_EQ(Stk[kZ], Real(2));
    EXPECT_EQ(Stk[kT], Real(3));
    EXPECT_EQ(Stk[kLastX], Real(9));
}

TEST_F(StackOpsTest, LastXTwiceFillsXAndY) {
    TestSupport::SetStack(1, 2, 3, 4);
    Stk[kLastX] = RegStruct{"c", 5, 6};
    Key4336();
    // The second recall pushes the first copy to Y and the old X, 1, to Z, which works only if the
    // first recall leaves the lift enabled.
    Key4336();
    EXPECT_EQ(Stk[kX], (RegStruct{"c", 5, 6}));
    EXPECT_EQ(Stk[kY], (RegStruct{"c", 5, 6}));
    EXPECT_EQ(Stk[kZ], Real(1));
}

TEST_F(StackOpsTest, StackOperationsPrintEchoThenTheirLabel) {
    Global_Variables::bPrint = true;
    TestSupport::SetStack(12, 0, 0, 0);
    bEdit = true; // 12 is being keyed
    Key4326();
    ASSERT_EQ(host.rows.size(), 2u);
    EXPECT_EQ(host.rows[0], (TapeRow{"", "+12.0000"}));
    EXPECT_EQ(host.rows[1], (TapeRow{"[ π ]→", "+3.1416"}));
    EXPECT_EQ(Stk[kY], Real(12));
    Key4333();
    EXPECT_EQ(host.rows.back().keys, "[ R↑ ] ");
    Key4336();
    EXPECT_EQ(host.rows.back().keys, "[ LSTX ]→");
}
