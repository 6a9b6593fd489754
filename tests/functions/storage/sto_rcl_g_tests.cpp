/*
 * Checks the keys that store and recall a single matrix element, with its 1-based row in Y and
 * column in X. The argument in parVal names the matrix, for example "12" for B, while "24" takes
 * the matrix from the descriptor in IdxReg. A store writes the real part of Z and drops the stack
 * twice; a recall drops once and overwrites X with the element. A refused key leaves the snapshot
 * unchanged and prints nothing, yet still ends the entry.
 */
#include "functions/storage/sto_rcl_g.h"

#include "dispatch/calculator_reset.h"
#include "tests/functions/storage/storage_test.h"

#include <limits>

using namespace StorageTest;

namespace {

// The store title has a space between its key names and the recall title has none, so neither can
// be built from the other by swapping the name.
const std::string kStoTitle = "ERROR: [STO] [ g ] Matrix element operation.";
const std::string kRclTitle = "ERROR: [RCL][ g ] Matrix element operation.";

class StoRclGTest : public StorageFixture {
  protected:
    void SetUp() override {
        StorageFixture::SetUp();
        Matrix.write('B') = counting(2, 3, 11); // 11 12 13 / 14 15 16
        // R0 and R1 address element (1,1), while the main store and recall tests use row 2 and
        // column 3. Code that took its indices from these registers would hit the wrong element
        // and fail there.
        Regs[0] = Real(1);
        Regs[1] = Real(1);
        Stk[kLastX] = Real(-5);
    }
    // The key functions take no parameter, so the argument has to be in parVal before the call.
    static void stoG(const std::string& arg) {
        parVal = arg;
        Key4443();
    }
    static void rclG(const std::string& arg) {
        parVal = arg;
        Key4543();
    }
};

} // namespace

TEST_F(StoRclGTest, StoreTakesZIntoElementYXAndDropsTwice) {
    GV::bPrint = true;
    TestSupport::SetStack(3, 2, 7, 9);
    Snapshot before;
    stoG("12");
    EXPECT_FALSE(GV::bError);
    EXPECT_EQ(GV::errTitle, kStoTitle); // set on success too
    EXPECT_EQ(Matrix['B'].at(1, 2), 7);
    before.matrices['B'].at(1, 2) = 7;
    before.stk[kX] = Real(7);
    // Two drops with T kept turn 3 2 7 9 into 7 9 9 9.
    before.stk[kY] = before.stk[kZ] = Real(9);
    EXPECT_EQ(before.diff(), ""); // LAST X, R0 and R1 included
    expectEntryEnded();
    ASSERT_EQ(host.rows.size(), 1u);
    EXPECT_EQ(host.rows[0], (TapeRow{"[STO ][ g ] B(2,3) = ", dsp(Real(7))}));
}

TEST_F(StoRclGTest, RecallDropsOnceAndPutsTheElementIntoX) {
    GV::bPrint = true;
    bFlag[8] = true;
    TestSupport::SetStack(3, 2, 5, 9);
    Stk[kZ] = RegStruct{"c", 5, 1};
    // The drop removes the column and the element then replaces the row, so the complex value
    // falls from Z to Y and the 9 in T fills Z.
    rclG("12");
    EXPECT_FALSE(GV::bError);
    EXPECT_EQ(Stk[kX], Real(16)); // real in complex mode too
    EXPECT_EQ(Stk[kY], (RegStruct{"c", 5, 1}));
    EXPECT_EQ(Stk[kZ], Real(9));
    EXPECT_EQ(Stk[kT], Real(9));
    EXPECT_EQ(Stk[kLastX], Real(-5));
    EXPECT_EQ(Regs[0], Real(1));
    ASSERT_EQ(host.rows.size(), 1u);
    EXPECT_EQ(host.rows[0], (TapeRow{"[RCL][ g ] B(2,3) = ", dsp(Real(16))}));
}

TEST_F(StoRclGTest, RowAndColumnAreIntegerPartsOfYAndX) {
    struct Case {
        double y, x, element;
    };
    Matrix.write('A') = counting(3, 3); // 1..9
    // Y = 2.7 and X = 1.2 cut to row 2, column 1, which holds 4. Y = 2.99999999999 must count as
    // row 3 and give 7, so rounding comes before the cut.
    const Case cases[] = {{2.7, 1.2, 4}, {2.99999999999, 1, 7}, {1, 3.5, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE("Y = " + std::to_string(c.y) + ", X = " + std::to_string(c.x));
        TestSupport::SetStack(c.x, c.y, 0, 0);
        rclG("11");
        EXPECT_FALSE(GV::bError);
        EXPECT_EQ(Stk[kX], Real(c.element));
    }
}

TEST_F(StoRclGTest, IndirectNamesTheMatrixOfTheDescriptorInI) {
    Matrix.write('C') = counting(2, 2);
    IdxReg = RegStruct{"mC", 0, 0}; // only the letter counts
    GV::bPrint = true;
    TestSupport::SetStack(2, 1, 8, 0);
    stoG("24");
    EXPECT_EQ(Matrix['C'].at(0, 1), 8);
    ASSERT_EQ(host.rows.size(), 1u);
    EXPECT_EQ(host.rows[0].keys, "[STO ][ g ] C(1,2) = ");
}

TEST_F(StoRclGTest, StoreTakesOnlyTheRealPartOfZ) {
    bFlag[8] = true;
    TestSupport::SetStack(1, 1, 0, 0);
    Stk[kZ] = RegStruct{"c", 4, 5};
    stoG("12");
    EXPECT_EQ(Matrix['B'].at(0, 0), 4);
    EXPECT_EQ(Stk[kX], (RegStruct{"c", 4, 5}));

    TestSupport::SetStack(1, 1, 0, 0);
    // The real part of a descriptor is its row count, here 2, and it is stored like any other
    // number.
    Stk[kZ] = RegStruct{"mB", 2, 3};
    stoG("12");
    EXPECT_FALSE(GV::bError);
    EXPECT_EQ(Matrix['B'].at(0, 0), 2);          // a descriptor in Z stores its row count ...
    EXPECT_EQ(Stk[kX], (RegStruct{"mB", 2, 3})); // ... and ends up in X
}

TEST_F(StoRclGTest, ChecksRunInOrderAndEveryFailureChangesNothing) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        std::string arg;
        RegStruct y, x, i;
        std::string msg;
    };
    const RegStruct num = Real(0);
    // Each case lists Y before X, the reverse of SetStack. B is 2 by 3, so column 4 and row 3 are
    // the first ones past its edges, and 0.5 cuts to row 0, just before the first.
    const Case cases[] = {
        {"12", RegStruct{"mA", 1, 1}, Real(1), num, "Argument can't be a Matrix"},
        {"12", Real(1), RegStruct{"mA", 1, 1}, num, "Argument can't be a Matrix"},
        {"12", RegStruct{"mA", 1, 1}, Real(0), num, "Argument can't be a Matrix"}, // before any index
        // The index check comes before the check of I.
        {"24", Real(0), Real(1), num, "Index Out of Bounds."},
        {"24", Real(1), Real(-1), num, "Index Out of Bounds."},
        {"24", Real(1e300), Real(1), num, "Index Out of Bounds."}, // too large for an integer
        {"24", Real(nan), Real(1), num, "Index Out of Bounds."},
        {"24", Real(1), Real(1), num, "Index Register has no matrix defined."},
        {"12", Real(1), Real(4), num, "Index Out of Bounds."},
        {"12", Real(3), Real(1), num, "Index Out of Bounds."},
        {"12", Real(0.5), Real(1), num, "Index Out of Bounds."},
        {"12", Real(-1e300), Real(1), num, "Index Out of Bounds."},
        {"13", Real(1), Real(1), num, "Index Out of Bounds."}, // C has no matrix
        {"14", Real(1), Real(1), num, "Index Out of Bounds."}, // D empty
        {"16", Real(1), Real(1), num, "Index Out of Bounds."}, // names no matrix
        {"", Real(1), Real(1), num, "Index Out of Bounds."},
        {"24", Real(1), Real(1), RegStruct{"mZ", 1, 1}, "Index Out of Bounds."},
    };
    // Both keys go through the same table because they share the checks, their order and the
    // messages; only the title differs.
    for (bool store : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(store ? "STO g " : "RCL g ") + "\"" + c.arg + "\" expecting " + c.msg);
            CalculatorReset::reset(CalculatorReset::Scope::Factory);
            host.rows.clear();
            GV::bPrint = true;
            Matrix.write('B') = counting(2, 3);
            // D gets an entry with no elements, whereas C has no entry at all. Both must give the
            // same error.
            Matrix.write('D') = Mtx();
            IdxReg = c.i;
            Stk[kX] = c.x;
            Stk[kY] = c.y;
            Stk[kZ] = Real(7);
            // An open entry lets the check after the call show that even a refused key closes it.
            bEdit = true;
            Snapshot before;
            store ? stoG(c.arg) : rclG(c.arg);
            expectError(store ? kStoTitle : kRclTitle, c.msg);
            EXPECT_EQ(before.diff(), "");
            expectEntryEnded();
            EXPECT_TRUE(host.rows.empty());
            // Looking up the letter Z must not insert an entry for it.
            EXPECT_EQ(Matrix.count('Z'), 0u);
        }
    }
}
