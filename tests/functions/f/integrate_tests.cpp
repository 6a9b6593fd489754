/*
 * Stores small functions in program memory, integrates them with Key4220 and checks what the
 * operation leaves behind. The limits come from X and Y; afterwards X holds the integral, Y an
 * error estimate, and Z and T the old X and Y. The limits are evaluated first, then levels of
 * inner points that double in number until the result settles or the levels run out. The function
 * runs with a raised decimal count, so the tests also check that the user's settings, program line
 * and return stack come back.
 */
#include "engine/display.h"
#include "engine/run_controller.h"
#include "functions/f/eval.h"
#include "functions/f/integrate.h"
#include "ground/globals.h"
#include "ground/settings.h"
#include "ground/state.h"
#include "tests/functions/f/fn_program.h"

#include <cmath>
#include <string>
#include <vector>

using namespace Calculator;
using namespace FnTestSupport;
using TestSupport::TapeRow;
namespace GV = Global_Variables;

namespace {

constexpr double kPiValue = 3.141592653589793;

class IntegrateTest : public FnTest {
  protected:
    // Either register may hold the larger limit, and the tests use both orders.
    void integrate(const std::string& label, double y, double x) {
        setXY(y, x);
        parVal = label;
        Key4220();
    }
    void expectNoError() { EXPECT_FALSE(GV::bError) << GV::errTitle << " / " << GV::errMsg; }
};

struct Integral {
    const char* what;
    // The body starts with x in the whole stack, not just in X. The third integral relies on this:
    // after SIN, minus finds x still in Y and gives x - sin x.
    std::vector<std::string> body;
    double lo, hi;
    double exact;
};

// Integrals with known values, in radians.
const std::vector<Integral> kIntegrals = {
    {"sin x over 0..pi", {kSin}, 0, kPiValue, 2},
    {"4/(1+x^2) over 0..1", {kSquare, "1", kPlus, "4", kSwap, kDivide}, 0, 1, kPiValue},
    // (1/π)∫ cos(x − sin x) dx over 0..π is the Bessel function J1(1).
    {"cos(x - sin x)/pi over 0..pi", {kSin, kMinus, kCos, kPi, kDivide}, 0, kPiValue, 0.44005058574493355},
};

TEST_F(IntegrateTest, AgreesWithKnownIntegralsToTheDisplayedDigits) {
    struct Format {
        const char* mode;
        int64_t decimals;
    };
    // The limits and exact values hold for radians only.
    GV::angMode = "RAD";
    for (const Format f : {Format{"FIX", 4}, Format{"SCI", 9}, Format{"ALL", 4}}) {
        for (const auto& c : kIntegrals) {
            SCOPED_TRACE(std::string(c.what) + " in " + f.mode);
            // Loading overwrites only as many lines as the new function has, so steps of a longer
            // one before it would remain.
            for (auto& line : PrgLst)
                line.clear();
            Settings_Vars::fixMode = f.mode;
            Settings_Vars::nDecs = f.decimals;
            loadFunction("1", {}, c.body);
            // The operation must overwrite this 77 with the limit from X.
            Stk[kZ] = Real(77);
            integrate("1", c.hi, c.lo);
            expectNoError();
            // Half a unit of the last displayed digit: FIX 4 decimals, SCI 9 decimals of the mantissa, ALL
            // ten significant digits.
            const double tolerance = std::string(f.mode) == "FIX" ? 0.5e-4 : 0.5e-9 * std::fabs(c.exact);
            EXPECT_NEAR(Stk[kX].re, c.exact, tolerance);
            EXPECT_GE(Stk[kY].re, 0);
            EXPECT_LT(Stk[kY].re, 1e-3);
            EXPECT_EQ(Stk[kZ], Real(c.lo));
            EXPECT_EQ(Stk[kT], Real(c.hi));
            EXPECT_EQ(Settings_Vars::nDecs, f.decimals);
        }
    }
}

TEST_F(IntegrateTest, EqualLimitsGiveZeroWithoutEvaluating) {
    loadFunction("2", kCountCall, {"0", kRecip}); // would fail
    // The limits differ only in their imaginary parts, so equality is decided by the real parts.
    // Each imaginary part stays in its place in X and Y, and the complete limits are copied to Z
    // and T. R9 at 0 and an untouched LAST X show that the function never ran.
    Stk[kX] = RegStruct{"c", 3, 1};
    Stk[kY] = RegStruct{"c", 3, 2};
    Stk[kLastX] = Real(9);
    GV::bPrint = true;
    prgLine = 30;
    parVal = "2";
    Key4220();
    EXPECT_FALSE(GV::bError);
    EXPECT_EQ(Stk[kX], (RegStruct{"c", 0, 1}));
    EXPECT_EQ(Stk[kY], (RegStruct{"c", 0, 2}));
    EXPECT_EQ(Stk[kZ], (RegStruct{"c", 3, 1}));
    EXPECT_EQ(Stk[kT], (RegStruct{"c", 3, 2}));
    EXPECT_EQ(Stk[kLastX], Real(9));
    EXPECT_EQ(Regs[9], Real(0));
    EXPECT_EQ(prgLine, 30);
    EXPECT_TRUE(GV::bPrint);
    ASSERT_EQ(host.rows.size(), 1u);
    EXPECT_EQ(host.rows[0], (TapeRow{"[\u222By,x] 2 \u2192", Global_Methods::DspReg(Stk[kX])}));
}

TEST_F(IntegrateTest, ALinearFunctionIsExactAfterThreeLevels) {
    loadFunction("11", kCountCall, {});
    // Both orders of the limits give +0.5: swapping them changes what Z and T hold, not the sign
    // of the result.
    for (auto [y, x] : {std::pair{1.0, 0.0}, {0.0, 1.0}}) {
        SCOPED_TRACE(x);
        Regs[9] = Real(0);
        GV::bPrint = true;
        host.rows.clear();
        integrate("11", y, x);
        expectNoError();
        EXPECT_EQ(Stk[kX].re, 0.5);
        EXPECT_EQ(Stk[kY].re, 0);
        EXPECT_EQ(Stk[kZ], Real(x));
        EXPECT_EQ(Stk[kT], Real(y));
        EXPECT_EQ(Regs[9].re, 9); // the limits and 1 + 2 + 4 inner points
        ASSERT_EQ(host.rows.size(), 1u);
        EXPECT_EQ(host.rows[0].keys, "[\u222By,x] A \u2192");
    }
}

TEST_F(IntegrateTest, LastXIsWhatTheLastEvaluationLeftInX) {
    loadFunction("3", {}, {kSquare});
    // The third level adds the odd eighths and ends with 7/8. The function squares it, and that
    // square, not the point itself, goes to LAST X.
    integrate("3", 1, 0);
    // The last inner point of three levels on 0..1 is 7/8.
    EXPECT_EQ(Stk[kLastX].re, 0.875 * 0.875);
}

TEST_F(IntegrateTest, TheFunctionSeesOneMoreDecimalAtMostTen) {
    // RND of 0.123456789012 in the raised number of decimals, integrated over 0..1.
    Regs[5] = Real(0.123456789012);
    loadFunction("4", {}, {"45|5", kRnd});
    struct Case {
        int64_t decimals;
        double value;
    };
    // The integrand is constant and the interval has length 1, so the integral equals the rounded
    // value. With 4 decimals RND works to 5 and gives 0.12346. With 12 it works to 10, not 13, so
    // the trailing 12 of the constant is rounded away.
    for (const Case c :
         {Case{4, 0.12346}, Case{8, 0.123456789}, Case{9, 0.123456789}, Case{12, 0.123456789}}) {
        SCOPED_TRACE(c.decimals);
        Settings_Vars::nDecs = c.decimals;
        integrate("4", 0, 1);
        expectNoError();
        EXPECT_NEAR(Stk[kX].re, c.value, 1e-15);
        EXPECT_EQ(Settings_Vars::nDecs, c.decimals);
    }
}

TEST_F(IntegrateTest, TheTapeRowShowsTheUsersDecimals) {
    loadFunction("3", {}, {kSquare});
    GV::bPrint = true;
    integrate("3", 1, 0);
    ASSERT_EQ(host.rows.size(), 1u);
    // The count must be back at 4 before the row is formatted, or the tape would show an extra
    // decimal.
    EXPECT_EQ(Settings_Vars::nDecs, 4);
    EXPECT_EQ(host.rows[0].display, Global_Methods::DspReg(Stk[kX]));
}

TEST_F(IntegrateTest, ALimitWhereTheFunctionFailsMovesInward) {
    loadFunction("5", kRecordPoint, {kRecip});
    startRecording();
    integrate("5", 1, 0);
    const std::vector<double> points = recorded();
    ASSERT_GE(points.size(), 3u);
    EXPECT_EQ(points[0], 0);
    EXPECT_EQ(points[1], 1e-99);
    EXPECT_EQ(points[2], 1);
}

TEST_F(IntegrateTest, AnIntegralThatNeverSettlesStopsAfterFourteenLevels) {
    // 1/x from 0 (moved to 1e-99) to 1.
    loadFunction("6", kCountCall, {kRecip});
    integrate("6", 1, 0);
    expectNoError();
    // The failed try at 0, the two limits and 1 + 2 + ... + 8192 inner points.
    EXPECT_EQ(Regs[9].re, 1 + 2 + 16383);
    // Running out of levels raises no error. The large estimate in Y is the only sign that the
    // result is poor.
    EXPECT_GT(Stk[kY].re, 1);
}

TEST_F(IntegrateTest, AStepFailingInsideKeepsItsMessageAndTheResults) {
    // √(|x − 0.5| − 0.1) fails on (0.4, 0.6) only: the limits work, the first midpoint does not.
    loadFunction("7", {}, {kPoint, "5", kMinus, "43|16", kPoint, "1", kMinus, kSqrt});
    Stk[kZ] = Real(5);
    GV::bPrint = true;
    integrate("7", 1, 0);
    EXPECT_TRUE(GV::bError);
    // The pending error is that of the failing step, here the root of -0.1 at x = 0.5, and the
    // integral must not replace it with its own title. The results and the tape row are still
    // written.
    EXPECT_NE(GV::errTitle, "ERROR: [\u222By,x] 7 function.");
    EXPECT_EQ(Stk[kZ], Real(0));
    EXPECT_EQ(Stk[kT], Real(1));
    EXPECT_TRUE(std::isfinite(Stk[kX].re));
    EXPECT_EQ(host.rows.size(), 1u);
}

TEST_F(IntegrateTest, LimitsThatCannotBeEvaluatedFail) {
    struct Case {
        const char* what;
        std::vector<std::string> body;
    };
    const std::vector<Case> cases = {
        {"fails everywhere", {"0", kRecip}},
        // √(0.01 − (x − 2)²) exists only from 1.9 to 2.1: the lower limit 1 moving upward never lands
        // there, while the upper limit 2 can be evaluated at once; the second search must not hide it.
        {"fails on the lower limit's whole path",
         {"2", kMinus, kSquare, kPoint, "0", "1", kSwap, kMinus, kSqrt}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (auto& line : PrgLst)
            line.clear();
        GV::bError = false;
        loadFunction("8", {}, c.body);
        Settings_Vars::nDecs = 6;
        GV::bPrint = true;
        host.rows.clear();
        // Line, return stack, print flag and decimals get recognizable values here, because the
        // failure must restore them all. Unlike a failure at an inner point, this one prints no
        // row.
        prgLine = 40;
        GsbRtn = {3, 17};
        integrate("8", 2, 1);
        EXPECT_TRUE(GV::bError);
        EXPECT_EQ(GV::errMsg, "Function error for Integral limits.");
        EXPECT_EQ(Settings_Vars::nDecs, 6);
        EXPECT_TRUE(GV::bPrint);
        EXPECT_EQ(prgLine, 40);
        EXPECT_EQ(GsbRtn, (std::vector<int64_t>{3, 17}));
        EXPECT_TRUE(host.rows.empty());
    }
}

TEST_F(IntegrateTest, AnIntegralThatIsNotFiniteIsAnOverflow) {
    // Each value is finite, but 1e308 over a width of 10 is 1e309, beyond the largest double of
    // about 1.8e308. X then gets the calculator's largest number, and the row is still printed.
    Regs[5] = Real(1e308);
    loadFunction("9", {}, {"45|5"});
    GV::bPrint = true;
    integrate("9", 10, 0);
    EXPECT_TRUE(GV::bError);
    EXPECT_EQ(GV::errTitle, "ERROR: [\u222By,x] 9 function.");
    EXPECT_EQ(GV::errMsg, "Function Overflow.");
    EXPECT_EQ(Stk[kX].re, 9.999999999e99);
    EXPECT_TRUE(std::isfinite(Stk[kY].re));
    EXPECT_EQ(host.rows.size(), 1u);
}

TEST_F(IntegrateTest, AsAProgramStepTheRunGoesOn) {
    // 0 ENTER 1 ∫ 3 STO 2, with f(x) = x² further down.
    load({"0", "36", "1", kIntegrate + "3", "44|2", kRtn});
    loadFunction("3", {}, {kSquare}, 20);
    prgLine = 1;
    bPrgRun = true;
    RunController::RunUntilStopped(1000);
    expectNoError();
    EXPECT_NEAR(Regs[2].re, 1.0 / 3.0, 0.5e-5);
    // Within a running program the integral draws no progress display.
    EXPECT_TRUE(host.drawn.empty());
}

TEST_F(IntegrateTest, AsAProgramStepAFailingFunctionStopsTheRunAfterTheStep) {
    load({"0", "36", "1", kIntegrate + "7", "44|2", kRtn});
    loadFunction("7", {}, {kPoint, "5", kMinus, "43|16", kPoint, "1", kMinus, kSqrt}, 20);
    prgLine = 1;
    bPrgRun = true;
    RunController::RunUntilStopped(1000);
    EXPECT_TRUE(GV::bError);
    EXPECT_EQ(prgLine, 5);
    EXPECT_EQ(Regs[2], Real(0));
    EXPECT_EQ(Stk[kZ], Real(1)); // the results were written
}

} // namespace
