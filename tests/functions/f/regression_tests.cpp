/*
 * Checks linear regression over the sums in registers R2 to R7. The sums come either from data
 * pairs sent through Key49 or directly from setSums. Key4249 then fits the line and leaves the
 * intercept in X and the slope in Y, while Key4248 takes an x from X and leaves the estimate in X
 * and r in Y. Failures show in bError, errTitle and errMsg, and tape rows appear while bPrint is
 * set, so tests that loop over cases reset the error flag and the rows in each round.
 */
#include "engine/executor.h"
#include "engine/stats_keys.h"
#include "functions/f/regression.h"
#include "ground/globals.h"
#include "ground/state.h"
#include "tests/support/engine_test.h"

#include <array>
#include <string>
#include <vector>

using namespace Calculator;
using TestSupport::TapeRow;
namespace GV = Global_Variables;

namespace {

class RegressionTest : public TestSupport::EngineTest {
  protected:
    // One data pair entered as y ENTER x Σ+ would enter it.
    static void addPair(double x, double y) {
        // The operands go straight into the stack, so no digit entry is live when the pair is
        // added, and LastFn is set as if ENTER had just run.
        Stk[kY] = Real(y);
        Stk[kX] = Real(x);
        LastFn = "36";
        Key49();
    }
    // The order is n, ∑x, ∑x², ∑y, ∑y², ∑xy in R2 to R7. The pairs (1,3), (2,5), (3,7) give {3, 6,
    // 14, 15, 83, 34}.
    static void setSums(const std::array<double, 6>& s) {
        for (size_t i = 0; i < s.size(); ++i)
            Regs[2 + i] = Real(s[i]);
    }
};

} // namespace

// The sums are n = 5, ∑x = 15, ∑x² = 55, ∑y = 30.1 and ∑xy = 110.2. The slope is (551 −
// 451.5)/(275 − 225) = 1.99 and the intercept (30.1 − 1.99·15)/5 = 0.05. At x = 6 the estimate is
// 11.94 + 0.05 = 11.99.
TEST_F(RegressionTest, LineThroughTheReferenceData) {
    const double ys[] = {2.1, 3.9, 6.2, 7.8, 10.1};
    for (int i = 0; i < 5; ++i)
        addPair(i + 1, ys[i]);
    Key4249();
    EXPECT_FALSE(GV::bError);
    EXPECT_NEAR(Stk[kX].re, 0.05, 1e-13); // intercept
    EXPECT_NEAR(Stk[kY].re, 1.99, 1e-13); // slope
    Stk[kX] = Real(6);
    Key4248();
    EXPECT_FALSE(GV::bError);
    EXPECT_NEAR(Stk[kX].re, 11.99, 1e-12);
    // Y holds r, not its square: 99.5/√(50·198.54) ≈ 0.99865.
    EXPECT_NEAR(Stk[kY].re, 0.9986517555689657, 1e-14);
    EXPECT_EQ(Stk[kLastX], Real(6));
}

TEST_F(RegressionTest, ExactLineAndItsTapeRows) {
    for (double x : {1.0, 2.0, 3.0})
        addPair(x, 2 * x + 1);
    // Printing starts only after the pairs are in, so the expected rows come from the two
    // regression keys alone.
    GV::bPrint = true;
    host.rows.clear();
    Key4249();
    EXPECT_EQ(Stk[kX].re, 1);
    EXPECT_EQ(Stk[kY].re, 2);
    Stk[kX] = Real(4);
    Key4248();
    EXPECT_EQ(Stk[kX].re, 9);
    EXPECT_EQ(Stk[kY].re, 1);
    EXPECT_EQ(Stk[kLastX], Real(4));
    EXPECT_EQ(host.rows, (std::vector<TapeRow>{{"[ L.R. ] →", ""},
                                               {"Slope =", "+2.0000"},
                                               {"Y-intercept =", "+1.0000"},
                                               {"[ Ŷ,r ]→", ""},
                                               {"R² =", "+1.0000"},
                                               {"Ŷ =", "+9.0000"}}));
}

TEST_F(RegressionTest, RegressionPushesByStackLiftEstimateLiftsOnce) {
    for (bool lift : {true, false}) {
        SCOPED_TRACE(lift ? "lift on" : "lift off");
        setSums({3, 6, 14, 15, 83, 34}); // y = 2x + 1 at x = 1, 2, 3
        TestSupport::SetStack(1, 2, 3, 4);
        Stk[kLastX] = Real(-1);
        bLift = lift;
        Key4249();
        // L.R. pushes two results. With lift on, the old X and Y move up to Z and T. With lift
        // off, the first push overwrites X = 1 and only the second lifts, so the old Y and Z end
        // up there.
        EXPECT_EQ(Stk[kZ], lift ? Real(1) : Real(2));
        EXPECT_EQ(Stk[kT], lift ? Real(2) : Real(3));
        EXPECT_EQ(Stk[kLastX], Real(-1));

        TestSupport::SetStack(4, 2, 3, 5);
        bLift = lift;
        Key4248();
        EXPECT_EQ(Stk[kX].re, 9);
        // The estimate replaces x and r is inserted in Y, so the old Y and Z move up one place and
        // the old T = 5 is lost, whatever bLift was.
        EXPECT_EQ(Stk[kZ], Real(2));
        EXPECT_EQ(Stk[kT], Real(3));
        EXPECT_TRUE(bLift);
    }
}

// A single pair (2, 3) makes the slope's divisor 1·4 − 2² = 0, so no line can be fitted.
TEST_F(RegressionTest, RegressionOfTooFewDataChangesNothing) {
    addPair(2, 3);
    GV::bPrint = true;
    host.rows.clear();
    const auto before = Stk;
    bEdit = true;
    Key4249();
    EXPECT_TRUE(GV::bError);
    EXPECT_EQ(GV::errTitle, "ERROR: [ L.R. ] calculation.");
    EXPECT_EQ(GV::errMsg, "Insufficient number of data samples. 'R₀' = 0");
    EXPECT_EQ(Stk, before);
    EXPECT_TRUE(bEdit);              // nothing ended
    EXPECT_EQ(host.rows.size(), 1u); // the echo alone
}

TEST_F(RegressionTest, EstimateTestsReportTheLastFailure) {
    struct Case {
        std::array<double, 6> sums;
        const char* msg;
    };
    // A later failing check overwrites an earlier message. The first two rows fail one check each:
    // in row two the cross term is 2·0 − 0·0 = 0 while the product is 4·4 = 16. In the other rows
    // the cross term is zero too, but the product message is the one that remains.
    const std::vector<Case> cases = {
        {{0, 1, 0, 1, 0, 0}, "Insufficient number of data samples. 'R₂' = 0"},
        {{2, 0, 2, 0, 2, 0}, "R₀•∑x•y - ∑x•∑y = 0"},
        {{1, 2, 4, 3, 9, 6}, "[R₂•∑x^2-(∑x)^2]•[R₂•∑y^2-(∑y)^2] ≤ 0"},     // one pair
        {{0, 0, 0, 0, 0, 0}, "[R₂•∑x^2-(∑x)^2]•[R₂•∑y^2-(∑y)^2] ≤ 0"},     // no data
        {{3, 6, 14, 15, 75, 30}, "[R₂•∑x^2-(∑x)^2]•[R₂•∑y^2-(∑y)^2] ≤ 0"}, // y = 5 throughout
    };
    GV::bPrint = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.msg);
        GV::bError = false;
        host.rows.clear();
        setSums(c.sums);
        TestSupport::SetStack(4, 6, 7, 8);
        Stk[kLastX] = Real(-1);
        const auto before = Stk;
        bLift = false;
        Key4248();
        EXPECT_TRUE(GV::bError);
        EXPECT_EQ(GV::errTitle, "ERROR: [ Ŷ,r ] calculation");
        EXPECT_EQ(GV::errMsg, c.msg);
        EXPECT_EQ(Stk, before);
        EXPECT_TRUE(bLift);
        // The rows are printed despite the error and show the unchanged stack, Y = 6 and X = 4.
        EXPECT_EQ(host.rows,
                  (std::vector<TapeRow>{{"[ Ŷ,r ]→", ""}, {"R² =", "+6.0000"}, {"Ŷ =", "+4.0000"}}));
    }
}

// The slope is (3·30 − 6·15)/(3·14 − 6²) = 0/6 = 0 and the intercept 15/3 = 5. Key4248 refuses
// these same sums because its divisor also contains the spread of y.
TEST_F(RegressionTest, ConstantYGivesAFlatLine) {
    setSums({3, 6, 14, 15, 75, 30});
    Key4249();
    EXPECT_FALSE(GV::bError);
    EXPECT_EQ(Stk[kY].re, 0);
    EXPECT_EQ(Stk[kX].re, 5);
}

TEST_F(RegressionTest, MatrixDescriptorsAreRefused) {
    struct Case {
        void (*op)();
        bool inX;
        size_t reg;
        const char* title;
    };
    const std::vector<Case> cases = {
        {Key4249, false, 7, "ERROR: [ L.R. ] calculation."},
        {Key4249, false, 2, "ERROR: [ L.R. ] calculation."},
        {Key4248, false, 6, "ERROR: [ Ŷ,r ] calculation"},
        {Key4248, true, 0, "ERROR: [ Ŷ,r ] calculation"},
    };
    GV::bPrint = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.title) + (c.inX ? " X" : " R" + testing::PrintToString(c.reg)));
        GV::bError = false;
        host.rows.clear();
        // Refilling R2 to R7 also removes the descriptor that the previous row left in a register.
        setSums({3, 6, 14, 15, 83, 34});
        TestSupport::SetStack(4, 6, 7, 8);
        if (c.inX)
            Stk[kX] = RegStruct{"mA", 1, 1};
        else
            Regs[c.reg] = RegStruct{"mA", 1, 1};
        const auto before = Stk;
        bLift = false;
        c.op();
        EXPECT_TRUE(GV::bError);
        EXPECT_EQ(GV::errTitle, c.title);
        EXPECT_EQ(GV::errMsg, "Incompatible Arguments");
        EXPECT_EQ(Stk, before);
        EXPECT_TRUE(bLift);
        // Unlike a numeric failure of Key4248, a refused descriptor leaves no rows on the tape.
        EXPECT_TRUE(host.rows.empty());
    }
}

TEST_F(RegressionTest, ClearSigmaClearsSumsIndexAndStack) {
    GV::bPrint = true;
    setSums({3, 6, 14, 15, 83, 34});
    // R0, R1 and R8 lie just outside the summed range and must survive, which catches a clearing
    // loop with wrong bounds.
    Regs[0] = Real(2);
    Regs[1] = Real(3);
    Regs[8] = Real(9);
    IdxReg = RegStruct{"mB", 1, 1};
    TestSupport::SetStack(1, 2, 3, 4);
    Stk[kLastX] = Real(5);
    bEdit = true; // a live entry is dropped, not echoed
    bLift = false;
    Key4232();
    for (size_t r = 2; r <= 7; ++r)
        EXPECT_EQ(Regs[r], Real(0)) << "R" << r;
    EXPECT_EQ(IdxReg, Real(0));
    for (int i = kX; i <= kT; ++i)
        EXPECT_EQ(Stk[static_cast<size_t>(i)], Real(0)) << "stack " << i;
    EXPECT_EQ(Stk[kLastX], Real(5));
    EXPECT_EQ(Regs[0], Real(2));
    EXPECT_EQ(Regs[1], Real(3));
    EXPECT_EQ(Regs[8], Real(9));
    EXPECT_FALSE(bEdit);
    EXPECT_FALSE(bLift); // stack lift as it was
    EXPECT_EQ(host.rows, (std::vector<TapeRow>{{"Clear [ ∑ ]", "+0.0000"}}));
}

TEST_F(RegressionTest, StoredStepsOfRegression) {
    PrgLst[1] = "42|49";
    PrgLst[2] = "42|48";
    PrgLst[3] = "42|32";
    setSums({3, 6, 14, 15, 83, 34});
    Stk[kX] = Real(4);
    // With lift off the intercept overwrites the 4, and the next step takes that intercept as its
    // x: 2·1 + 1 = 3.
    bLift = false;
    prgLine = 1;
    ExecuteCommand();
    EXPECT_EQ(Stk[kX].re, 1);
    ExecuteCommand();
    EXPECT_EQ(Stk[kX].re, 3); // ŷ at the intercept's x = 1
    ExecuteCommand();
    EXPECT_EQ(Regs[2], Real(0));
    EXPECT_EQ(prgLine, 4);
    EXPECT_FALSE(GV::bError);
}
