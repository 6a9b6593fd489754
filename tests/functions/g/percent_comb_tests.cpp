/*
 * Checks percent, percent change, combinations, permutations and the random number key on a stack
 * that setXY fills. The percent keys leave Y in place, while the two counting keys use up X and Y
 * and let the stack drop, even when the count overflows. With a matrix descriptor in X the same
 * two keys rearrange a complex matrix in place, each undoing the other. The random tests work on
 * the shared generator randNum, whose sequence starts over when it is seeded.
 */
#include "functions/f/perm_random.h"
#include "functions/g/percent_comb.h"
#include "ground/globals.h"
#include "ground/state.h"
#include "tests/support/engine_test.h"

#include <cfloat>
#include <cmath>

using namespace Calculator;
using TestSupport::EngineTest;

class PercentCombTest : public EngineTest {};
using TestSupport::TapeRow;
namespace GV = Global_Variables;

namespace {
// Takes Y before X, in the order of the Cy,x notation. The default 7 in Z is the mark of a stack
// drop: afterwards it must be in Y. Last X is not written here.
void setXY(const RegStruct& y, const RegStruct& x, double z = 7, double t = 8) {
    Stk[kX] = x;
    Stk[kY] = y;
    Stk[kZ] = Real(z);
    Stk[kT] = Real(t);
}
} // namespace

TEST_F(PercentCombTest, PercentAndPercentChangeKeepY) {
    // 20 percent of 50 is 10.
    setXY(Real(50), Real(20));
    Key4314();
    EXPECT_EQ(Stk[kX], Real(10));
    EXPECT_EQ(Stk[kY], Real(50));
    EXPECT_EQ(Stk[kLastX], Real(20));

    // From 50 to 60 the change is (60 − 50) / 50, or 20 percent of Y.
    setXY(Real(50), Real(60));
    Key4315();
    EXPECT_EQ(Stk[kX], Real(20));
    EXPECT_EQ(Stk[kY], Real(50));

    // Only the real parts count, in complex mode too, and the result is real.
    bFlag[8] = true;
    setXY(RegStruct{"c", 5, 2}, RegStruct{"c", 2, 3});
    Key4314();
    EXPECT_EQ(Stk[kX], Real(0.1));
    EXPECT_EQ(Stk[kLastX], (RegStruct{"c", 2, 3}));
}

TEST_F(PercentCombTest, PercentErrors) {
    GV::bPrint = true;
    setXY(RegStruct{"mA", 1, 1}, Real(2));
    bEdit = true;
    Key4314();
    EXPECT_EQ(GV::errTitle, "ERROR: [ % ]  function.");
    EXPECT_EQ(GV::errMsg, "Matrix arguments");
    EXPECT_TRUE(bEdit);                  // no end of entry
    EXPECT_TRUE(host.rows.size() == 1u); // only the echo

    GV::bError = false;
    host.rows.clear();
    // The first half left entry live; without this the echo would be a second row below.
    bEdit = false;
    // Negative zero compares equal to zero, so it must be refused as a base like plain zero.
    setXY(Real(-0.0), Real(5));
    Key4315();
    EXPECT_TRUE(GV::bError);
    EXPECT_EQ(GV::errTitle, "ERROR: [ ∆% ]  calculation.");
    EXPECT_EQ(GV::errMsg, "Division by 0. Y-stack = 0.0");
    EXPECT_EQ(Stk[kX], Real(5));
    ASSERT_EQ(host.rows.size(), 1u);
    EXPECT_EQ(host.rows[0].keys, "[ ∆% ] =");
}

TEST_F(PercentCombTest, CombinationsAndPermutations) {
    struct Case {
        // The two results differ by the factor x!: 2598960 × 5! = 311875200. With 0 and 0 both are
        // the empty product, 1.
        double y, x, comb, perm;
    } cases[] = {{5, 2, 10, 20}, {0, 0, 1, 1}, {52, 5, 2598960, 311875200}, {10, 3, 120, 720}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.y) + " " + std::to_string(c.x));
        setXY(Real(c.y), Real(c.x));
        Key4340();
        EXPECT_FALSE(GV::bError);
        EXPECT_EQ(Stk[kX].re, c.comb);
        EXPECT_EQ(Stk[kY], Real(7)); // the stack dropped
        EXPECT_EQ(Stk[kLastX], Real(c.x));
        // The first count dropped the stack, so the operands have to be loaded again.
        setXY(Real(c.y), Real(c.x));
        Key4240();
        EXPECT_FALSE(GV::bError);
        EXPECT_EQ(Stk[kX].re, c.perm);
    }
}

TEST_F(PercentCombTest, CountsOfWholeNumbersAreExactWhileTheResultIs) {
    // Exact counts (by integer arithmetic), each the nearest double where it has more digits than a double.
    struct Case {
        double y, x, comb, perm;
    } cases[] = {
        {1E8, 1, 1E8, 1E8},
        {1E8, 2, 4999999950000000, 9999999900000000},
        {1E5, 2, 4999950000, 9999900000},
        {1000, 3, 166167000, 997002000},
        {200, 10, 22451004309013280, 8.14702044365474e+22},
        {60, 30, 1.1826458156486142e+17, 3.1370018474571624e+49},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.y) + " " + std::to_string(c.x));
        setXY(Real(c.y), Real(c.x));
        Key4340();
        EXPECT_FALSE(GV::bError);
        // The bound is relative, about 52 for the count of 1.18e17. Logarithms could not meet it:
        // ln Γ(1E8) is about 1.7e9, where neighbouring doubles are 2.4e-7 apart, so roughly half
        // the digits would be lost.
        EXPECT_NEAR(Stk[kX].re, c.comb, 2 * DBL_EPSILON * c.comb);
        setXY(Real(c.y), Real(c.x));
        Key4240();
        EXPECT_FALSE(GV::bError);
        EXPECT_NEAR(Stk[kX].re, c.perm, 2 * DBL_EPSILON * c.perm);
    }
    // Where the log-gamma difference is no number the product still has the answer, and its overflow is
    // the usual one.
    setXY(Real(1e308), Real(0));
    Key4340();
    EXPECT_FALSE(GV::bError);
    EXPECT_EQ(Stk[kX], Real(1));
    setXY(Real(1e308), Real(1));
    Key4240();
    // The single factor 1e308 fits in a double but is above the calculator's own limit of 1e100.
    EXPECT_EQ(GV::errMsg, "Overflow → result > 10^100");
    EXPECT_EQ(Stk[kX].re, 9.999999999e99);
    GV::bError = false;
    // The smaller of x and y − x: C(1E8, 1E8 − 1) is one factor.
    setXY(Real(1E8), Real(1E8 - 1));
    Key4340();
    EXPECT_EQ(Stk[kX].re, 1E8);
    // Beyond a double's integers the product is still right to the last digit or so.
    setXY(Real(300), Real(150));
    Key4340();
    // Looser than two epsilons, because 150 factors each add a little rounding.
    EXPECT_NEAR(Stk[kX].re, 9.375970277282745e+88, 1E-13 * 9.375970277282745e+88);
}

TEST_F(PercentCombTest, PermutationsKeepYsTagButCombinationsAreReal) {
    bFlag[8] = true;
    setXY(RegStruct{"c", 5, 2}, Real(2));
    Key4240();
    // P(5,2) = 20 replaces the real part only; the tag c and the imaginary part 2 come from Y.
    EXPECT_EQ(Stk[kX], (RegStruct{"c", 20, 2}));
    setXY(RegStruct{"c", 5, 2}, Real(2));
    Key4340();
    EXPECT_EQ(Stk[kX], Real(10));
}

TEST_F(PercentCombTest, CountArgumentChecksLastFailureWins) {
    // A matrix in Y does not end the checks, and its first dimension then serves as the number of
    // items. For the 2 by 2 matrix, 2 is not below the sample size 2, so the incompatible argument
    // message stays; for the 1 by 1 matrix, 1 < 2 and the later message replaces it.
    struct Case {
        RegStruct y, x;
        const char* msg;
    } cases[] = {
        {Real(5), Real(-1.5), "Non-Integer sample size"},
        {Real(3), Real(5), "Number of items < Sample size"},
        {Real(-2), Real(1), "Number of items < Sample size"},
        {Real(2.5), Real(1), "Non-Integer number of items"},
        {RegStruct{"mA", 2, 2}, Real(2), "Incompatible argument."},
        {RegStruct{"mA", 1, 1}, Real(2), "Number of items < Sample size"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.msg);
        GV::bError = false;
        setXY(c.y, c.x);
        Key4340();
        EXPECT_TRUE(GV::bError);
        EXPECT_EQ(GV::errTitle, "ERROR: [Cy,x] function.");
        EXPECT_EQ(GV::errMsg, c.msg);
        EXPECT_EQ(Stk[kX], c.x); // the stack is unchanged
        GV::bError = false;
        setXY(c.y, c.x);
        Key4240();
        EXPECT_EQ(GV::errTitle, "ERROR: [Py,x] calculation");
        EXPECT_EQ(GV::errMsg, c.msg);
    }
}

TEST_F(PercentCombTest, CountOverflowStoresTheCapAndDrops) {
    setXY(Real(336), Real(168));
    Key4340();
    EXPECT_FALSE(GV::bError);
    // Dividing by the expected value turns the absolute tolerance of EXPECT_NEAR into a relative
    // one.
    EXPECT_NEAR(Stk[kX].re / 6.0887175863e99, 1.0, 1e-9);

    // One more item multiplies the count by 337/169, giving about 1.21e100, just over the limit.
    setXY(Real(337), Real(168));
    Key4340();
    EXPECT_TRUE(GV::bError);
    EXPECT_EQ(GV::errMsg, "Overflow → result > 10^100");
    EXPECT_EQ(Stk[kX].re, 1e100);
    EXPECT_EQ(Stk[kLastX], Real(168));
    EXPECT_EQ(Stk[kY], Real(7));

    GV::bError = false;
    setXY(Real(69), Real(69));
    Key4240();
    EXPECT_FALSE(GV::bError);
    EXPECT_NEAR(Stk[kX].re / 1.7112245243e98, 1.0, 1e-9);
    // 69! is about 1.7e98 and 70! about 1.2e100, so this is the first factorial that overflows.
    // Permutations store 9.999999999e99 as the cap, where combinations store 1e100.
    setXY(Real(70), Real(70));
    Key4240();
    EXPECT_TRUE(GV::bError);
    EXPECT_EQ(Stk[kX].re, 9.999999999e99);
    EXPECT_EQ(Stk[kY], Real(7));
}

TEST_F(PercentCombTest, CountWhoseLogarithmIsNotANumberIsNotStored) {
    // ln Γ of a huge count is infinite, and the difference of two infinite terms is no number.
    struct Case {
        void (*op)();
        const char* title;
        const char* label;
    } cases[] = {{Key4340, "ERROR: [Cy,x] function.", "[ Cy,x ] ="},
                 {Key4240, "ERROR: [Py,x] calculation", "[ Py,x ] ="}};
    GV::bPrint = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        GV::bError = false;
        host.rows.clear();
        Stk[kLastX] = Real(-1);
        // ln Γ(1e308) would be about 7e310, beyond a double, while ln Γ(1e300) still fits; the two
        // infinite terms therefore belong to y and y − x. Unlike an overflow, this failure leaves
        // the stack undropped.
        setXY(Real(1e308), Real(1e300));
        c.op();
        EXPECT_TRUE(GV::bError);
        EXPECT_EQ(GV::errTitle, c.title);
        EXPECT_EQ(GV::errMsg, "Result is not a number.");
        EXPECT_EQ(Stk[kX], Real(1e300));
        EXPECT_EQ(Stk[kY], Real(1e308));
        EXPECT_EQ(Stk[kLastX], Real(-1));
        ASSERT_EQ(host.rows.size(), 1u);
        EXPECT_EQ(host.rows[0].keys, c.label);
    }
}

TEST_F(PercentCombTest, CountKeysConvertComplexMatricesBackAndForth) {
    Matrix.write('B') = Mtx(2, 4);
    for (int i = 0; i < 8; ++i)
        Matrix.write('B').v[static_cast<size_t>(i)] = i + 1;
    // A copy taken before the keys change matrix B in place, for the check of the round trip.
    const Mtx original = Matrix['B'];
    Stk[kX] = RegStruct{"mB", 2, 4};
    // The rows 1 2 3 4 and 5 6 7 8 hold real and imaginary parts side by side. Stacking them turns
    // 2 by 4 into 4 by 2, and the descriptor in X has to follow.
    Key4240();
    EXPECT_FALSE(GV::bError);
    EXPECT_EQ(Stk[kX], (RegStruct{"mB", 4, 2}));
    // Real parts (columns 1, 3) above the imaginary parts (columns 2, 4).
    EXPECT_EQ(Matrix['B'].v, (std::vector<double>{1, 3, 5, 7, 2, 4, 6, 8}));
    Key4340();
    EXPECT_EQ(Stk[kX], (RegStruct{"mB", 2, 4}));
    EXPECT_EQ(Matrix['B'], original);

    GV::bPrint = true;
    // Three columns cannot be split into pairs of real and imaginary parts.
    Matrix.write('C') = Mtx(2, 3);
    Stk[kX] = RegStruct{"mC", 2, 3};
    Key4240();
    EXPECT_TRUE(GV::bError);
    EXPECT_EQ(GV::errTitle, "ERROR: [Py,x] Matrix transformation");
    EXPECT_EQ(GV::errMsg, "Inconsistent dimensions.");
    EXPECT_EQ(Stk[kX], (RegStruct{"mC", 2, 3}));
    EXPECT_EQ(host.rows.back().keys, "[Py,x]: Zc→Zp");
}

TEST_F(PercentCombTest, RandomNumbersFollowTheSeed) {
    randNum.setSeed(0.25);
    Key4236();
    const double first = Stk[kX].re;
    Key4236();
    const double second = Stk[kX].re;
    EXPECT_EQ(Stk[kY].re, first); // the second draw lifted the first
    EXPECT_GE(first, 0.0);
    EXPECT_LT(first, 1.0);
    EXPECT_NE(first, second);
    // The same seed must replay both draws in the same order.
    randNum.setSeed(0.25);
    Key4236();
    EXPECT_EQ(Stk[kX].re, first);
    Key4236();
    EXPECT_EQ(Stk[kX].re, second);

    // The reset seeds with 0: the same sequence after every reset.
    InitMemory();
    Key4236();
    const double afterReset = Stk[kX].re;
    InitMemory();
    Key4236();
    EXPECT_EQ(Stk[kX].re, afterReset);
}

TEST_F(PercentCombTest, RandomReplacesXWhenLiftIsOff) {
    Stk[kX] = RegStruct{"mA", 1, 1};
    Stk[kY] = Real(5);
    // With lift off the new number overwrites X, so the descriptor disappears instead of moving up
    // and Y keeps its 5.
    bLift = false;
    Key4236();
    EXPECT_EQ(Stk[kX].Ty, "r");
    EXPECT_EQ(Stk[kY], Real(5));
}
