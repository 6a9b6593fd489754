/*
 * Checks Key4335, which zeroes X, drops a live entry and disables stack lift, so that the next
 * number replaces the zero instead of pushing it up.
 */
#include "functions/g/clear_x.h"

#include "engine/entry.h"
#include "ground/globals.h"
#include "ground/state.h"
#include "tests/support/engine_test.h"

using namespace Calculator;
using TestSupport::EngineTest;

class ClearXTest : public EngineTest {};
using TestSupport::TapeRow;

TEST_F(ClearXTest, ClxClearsOnlyTheRealPartOfANumber) {
    bFlag[8] = true;
    Stk[kX] = RegStruct{"c", 3, 4};
    Key4335();
    EXPECT_EQ(Stk[kX], (RegStruct{"c", 0, 4}));
}

// Only the reference in X goes; the matrix it names keeps its size and contents.
TEST_F(ClearXTest, ClxTurnsAMatrixDescriptorIntoRealZero) {
    Matrix.write('A') = Mtx(2, 3);
    Stk[kX] = RegStruct{"mA", 2, 3};
    Key4335();
    EXPECT_EQ(Stk[kX], Real(0));
    EXPECT_EQ(Matrix['A'], Mtx(2, 3));
}

TEST_F(ClearXTest, ClxEndsEntryDisablesLiftAndKeepsLastX) {
    Global_Variables::bPrint = true;
    Stk[kLastX] = Real(9);
    Stk[kY] = Real(2);
    Key0_9("1");
    Key0_9("2");
    Key4335();
    EXPECT_FALSE(bEdit);
    EXPECT_FALSE(bLift);
    EXPECT_EQ(Stk[kLastX], Real(9));
    EXPECT_EQ(dspLine, "+0.0000     ");
    // No echo of the dropped entry: only the key's own row.
    ASSERT_EQ(host.rows.size(), 1u);
    EXPECT_EQ(host.rows[0], (TapeRow{"[ CLX ] =", "+0.0000"}));
}

// The code of Σ+ in LastFn survives the key, while another code, here that of ENTER, is blanked.
TEST_F(ClearXTest, ClxKeepsTheSumMarkerOnly) {
    LastFn = "49";
    Key4335();
    EXPECT_EQ(LastFn, "49");
    LastFn = "36";
    Key4335();
    EXPECT_EQ(LastFn, "");
}

// With lift off the 5 lands on the zero in X. If lift were still on, the 2 in Y would move to Z
// and the 4 in T would be lost.
TEST_F(ClearXTest, NumberKeyedAfterClxOverwritesX) {
    Stk[kX] = Real(1);
    Stk[kY] = Real(2);
    Stk[kZ] = Real(3);
    Stk[kT] = Real(4);
    Key4335();
    Key0_9("5");
    EXPECT_EQ(Stk[kX], Real(5));
    EXPECT_EQ(Stk[kY], Real(2));
    EXPECT_EQ(Stk[kZ], Real(3));
    EXPECT_EQ(Stk[kT], Real(4));
}

TEST_F(ClearXTest, ClxPrintsNothingWithoutTapePrinting) {
    Key4335();
    EXPECT_TRUE(host.rows.empty());
}
