#include "engine/display.h"
#include "engine/format.h"
#include "engine/run_controller.h"
#include "functions/f/eval.h"
#include "functions/f/solve.h"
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

class SolveTest : public FnTest {
  protected:
    void solve(const std::string& label, double y, double x) {
        setXY(y, x);
        parVal = label;
        Key4210();
    }
    void expectNoError() { EXPECT_FALSE(GV::bError) << GV::errTitle << " / " << GV::errMsg; }
    void expectError(const std::string& msg, const std::string& label = "0") {
        EXPECT_TRUE(GV::bError);
        EXPECT_EQ(GV::errTitle, "ERROR: [SOLVE] " + label + " function.");
        EXPECT_EQ(GV::errMsg, msg);
    }
};

// x² − 2
const std::vector<std::string> kSquareMinusTwo = {kSquare, "2", kMinus};
// cos x − x (radians)
const std::vector<std::string> kCosMinusX = {kCos, kSwap, kMinus};

TEST_F(SolveTest, FindsTheSquareRootOfTwoToTheLastDigit) {
    // The bracket narrows down to two neighbouring numbers around √2: a root found to the last digit is
    // an answer, not a failure.
    loadFunction("0", {}, kSquareMinusTwo);
    GV::bPrint = true;
    solve("0", 1, 2);
    expectNoError();
    EXPECT_NEAR(Stk[kX].re, std::sqrt(2.0), 2.3e-16);
    EXPECT_LE(std::fabs(Stk[kZ].re), 4.5e-16);
    EXPECT_EQ(Global_Methods::Display(Stk[kX].re), Global_Methods::Display(std::sqrt(2.0)));
    ASSERT_EQ(host.rows.size(), 1u);
    EXPECT_EQ(host.rows[0], (TapeRow{"[SOLVE] 0  \u2192", Global_Methods::DspReg(Stk[kX])}));
}

TEST_F(SolveTest, FindsTheFixedPointOfTheCosine) {
    GV::angMode = "RAD";
    loadFunction("1", {}, kCosMinusX);
    for (auto [y, x] : {std::pair{0.0, 1.0}, {1.0, 0.0}, {-3.0, 3.0}, {0.5, 0.5}}) {
        SCOPED_TRACE(std::to_string(y) + ", " + std::to_string(x));
        solve("1", y, x);
        expectNoError();
        // The root of cos x = x, 0.739085133215160641655...
        EXPECT_NEAR(Stk[kX].re, 0.7390851332151607, 2.3e-16);
        EXPECT_EQ(Global_Methods::Display(Stk[kX].re), "+0.7391");
    }
}

TEST_F(SolveTest, EstimatesAreSpreadOrOrdered) {
    struct Case {
        double y, x;
        double first, second; // the points of the start values
    };
    const std::vector<Case> cases = {
        {0, 0, -1e-5, 1e-5}, {8, 8, 7, 9}, {-8, -8, -9, -7}, {3, 1, 1, 3}, {1, 3, 1, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.y) + ", " + std::to_string(c.x));
        loadFunction("2", kRecordPoint, {"5", kMinus});
        startRecording();
        solve("2", c.y, c.x);
        expectNoError();
        const std::vector<double> points = recorded();
        ASSERT_GE(points.size(), 2u);
        EXPECT_EQ(points[0], c.first);
        EXPECT_EQ(points[1], c.second);
        EXPECT_NEAR(Stk[kX].re, 5, 1e-12);
    }
}

TEST_F(SolveTest, FromZeroEstimatesASecantStepIsLimitedAndTheSearchWidens) {
    loadFunction("2", kRecordPoint, {"2", kMinus});
    startRecording();
    solve("2", 0, 0);
    expectNoError();
    const std::vector<double> points = recorded();
    ASSERT_GE(points.size(), 3u);
    // The secant estimate 2 exceeds 100 times the width 2e-5.
    EXPECT_EQ(points[2], -1e-5 + 100 * 2e-5);
    EXPECT_EQ(Stk[kX].re, 2);
}

TEST_F(SolveTest, ALimitedSecantStepBracketsTheRootAndBisects) {
    loadFunction("2", kRecordPoint, {"1", "0", "0", "1", kMinus});
    startRecording();
    solve("2", 999, 1000);
    expectNoError();
    const std::vector<double> points = recorded();
    ASSERT_GE(points.size(), 4u);
    EXPECT_EQ(points[2], 1099);
    EXPECT_EQ(points[3], (999.0 + 1099.0) / 2);
    EXPECT_NEAR(Stk[kX].re, 1001, 2.3e-13);
}

TEST_F(SolveTest, AZeroAtAnEstimateEndsWithoutMessage) {
    loadFunction("2", {}, {"4", kMinus});
    solve("2", 3, 5);
    expectNoError();
    EXPECT_EQ(Stk[kX].re, 4);
    EXPECT_EQ(Stk[kZ].re, 0);
}

TEST_F(SolveTest, NoRealRootEndsAfterAThousandPasses) {
    loadFunction("3", kCountCall, {kSquare, "1", kPlus});
    GV::bPrint = true;
    solve("3", 1, 2);
    expectError("Unable to find a root using given estimates.", "3");
    // The two start values and one evaluation per pass.
    EXPECT_EQ(Regs[9].re, 1002);
    ASSERT_EQ(host.rows.size(), 1u);
    EXPECT_EQ(host.rows[0], (TapeRow{"[SOLVE] 3  \u2192", Global_Methods::DspReg(Stk[kX])}));
}

TEST_F(SolveTest, AConstantFunctionStopsAtTheFirstEstimate) {
    loadFunction("4", {}, {"5"});
    solve("4", 1, 2);
    expectError("Function value doesn't change with  new estimation.", "4");
    EXPECT_EQ(Stk[kX].re, 101);
    EXPECT_EQ(Stk[kZ].re, 5);
}

TEST_F(SolveTest, MessagesOfTheMainLoop) {
    Regs[5] = Real(1e200);
    Regs[6] = Real(1e98);
    struct Case {
        std::vector<std::string> body;
        double y, x;
        const char* msg;
        double finalX;
    };
    const std::vector<Case> cases = {
        // x·1e200·1e200 + 1e200 overflows at both estimates alike: the first new estimate a + 100·|b − a|
        // has |f| above 1e99.
        {{"45|20|5", "45|20|5", "45|40|5"}, 1, 2, "Function Overflow.", 101},
        // 1e98/x never changes sign: the secant estimates grow until they pass 1e99.
        {{"45|6", kSwap, kDivide}, 1, 2, "Estimation Overflow.", 9.999999999e99},
        // Equal estimates too small to spread: the interval is empty from the start.
        {{"1", kPlus}, 5e-324, 5e-324, "Search Interval Underflow.", 5e-324},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        for (auto& line : PrgLst)
            line.clear();
        GV::bError = false;
        loadFunction("6", {}, cases[i].body);
        solve("6", cases[i].y, cases[i].x);
        expectError(cases[i].msg, "6");
        EXPECT_EQ(Stk[kX].re, cases[i].finalX);
    }
}

TEST_F(SolveTest, AFunctionFailingAtTheFirstEstimateMovesIt) {
    // 1/x fails at 0: the estimate moves to 0 + 1e-20.
    loadFunction("8", kRecordPoint, {kRecip, "2", kMinus});
    startRecording();
    solve("8", 0, 1);
    expectNoError();
    const std::vector<double> points = recorded();
    ASSERT_GE(points.size(), 3u);
    EXPECT_EQ(points[0], 0);
    EXPECT_EQ(points[1], 1e-20);
    EXPECT_EQ(points[2], 1);
    EXPECT_NEAR(Stk[kX].re, 0.5, 1e-15);
}

TEST_F(SolveTest, StartValuesThatCannotBeEvaluatedFail) {
    // 1/x of a constant 0 fails everywhere; the last title is the failing step's own.
    loadFunction("9", {}, {"0", kRecip});
    GV::bPrint = true;
    prgLine = 40;
    GsbRtn = {3, 17};
    solve("9", 1, 2);
    EXPECT_TRUE(GV::bError);
    EXPECT_EQ(GV::errMsg, "Function error for initial estimations.");
    EXPECT_NE(GV::errTitle, "ERROR: [SOLVE] 9 function.");
    EXPECT_TRUE(host.rows.empty());
    EXPECT_EQ(prgLine, 40);
    EXPECT_EQ(GsbRtn, (std::vector<int64_t>{3, 17}));
    EXPECT_TRUE(GV::bPrint);
}

TEST_F(SolveTest, AFirstEstimateThatNeverEvaluatesIsNotHiddenByTheSecond) {
    // √(0.01 − (x − 2)²) exists only from 1.9 to 2.1: the first estimate 1 moving upward never lands
    // there, the second estimate 2 can be evaluated at once.
    loadFunction("5", {}, {"2", kMinus, kSquare, kPoint, "0", "1", kSwap, kMinus, kSqrt});
    solve("5", 1, 2);
    EXPECT_TRUE(GV::bError);
    EXPECT_EQ(GV::errMsg, "Function error for initial estimations.");
}

TEST_F(SolveTest, AnEndlessSearchEnds) {
    // (3E99 − x)·1E111 from 1E99 and 2E99: the secant numerator overflows to infinity minus infinity.
    Regs[5] = Real(3e99);
    Regs[6] = Real(1e111);
    loadFunction("0", {}, {"45|5", kSwap, kMinus, "45|20|6"});
    solve("0", 1e99, 2e99);
    EXPECT_TRUE(GV::bError);
    EXPECT_EQ(GV::errTitle, "ERROR: [SOLVE] 0 function.");
    EXPECT_TRUE(GV::errMsg == "Estimation Overflow." || GV::errMsg == "Function Overflow.") << GV::errMsg;
    EXPECT_EQ(Stk[kX].re, 9.999999999e99);
    EXPECT_TRUE(std::isfinite(Stk[kZ].re));
}

TEST_F(SolveTest, AWeightedPointWithOppositeValuesFallsBackToTheMidpoint) {
    // 1/x from −1 and 1: the bisection point 0 fails, and fa + fb = 0 would put the weighted point at
    // infinity, where 1/x is a harmless −0. The midpoint fails again and the failure stays pending.
    loadFunction("0", {}, {kRecip});
    solve("0", -1, 1);
    EXPECT_TRUE(GV::bError);
    EXPECT_EQ(GV::errTitle, "ERROR: [SOLVE] 0 function.");
    EXPECT_EQ(Stk[kX].re, 0);
}

TEST_F(SolveTest, APassCapEndsASearchThatWouldGoOn) {
    const int64_t saved = solvePassCap;
    solvePassCap = 20; // x² − 2 needs more passes than this
    loadFunction("0", {}, kSquareMinusTwo);
    solve("0", 1, 2);
    solvePassCap = saved;
    expectError("Unable to find a root using given estimates.");
    EXPECT_NEAR(Stk[kX].re, std::sqrt(2.0), 1e-5);
}

TEST_F(SolveTest, AsAProgramStepTheRunGoesOn) {
    // A run: 5 STO 1; 1 ENTER 2; SOLVE 0; STO 2; RTN, the function x² − 2 further down.
    load({"1", "36", "2", kSolve + "0", "44|2", kRtn});
    loadFunction("0", {}, kSquareMinusTwo, 20);
    prgLine = 1;
    bPrgRun = true;
    RunController::RunUntilStopped(1000);
    expectNoError();
    EXPECT_FALSE(bPrgRun);
    EXPECT_NEAR(Regs[2].re, std::sqrt(2.0), 2.3e-16);
    EXPECT_TRUE(host.drawn.empty()); // no progress display inside a run
    EXPECT_EQ(host.processEventsCalls, 0);
}

TEST_F(SolveTest, AsAProgramStepAMessageStopsTheRunAfterTheStep) {
    load({"1", "36", "2", kSolve + "3", "44|2", kRtn});
    loadFunction("3", {}, {kSquare, "1", kPlus}, 20);
    prgLine = 1;
    bPrgRun = true;
    RunController::RunUntilStopped(1000);
    EXPECT_TRUE(GV::bError);
    EXPECT_EQ(GV::errMsg, "Unable to find a root using given estimates.");
    EXPECT_EQ(prgLine, 5); // on the step after SOLVE, which did not run
    EXPECT_EQ(Regs[2], Real(0));
}

TEST_F(SolveTest, InsideASubroutineTheRunReturnsToItsCaller) {
    // GSB 1 at line 1; the subroutine solves and returns; line 2 stores the root.
    load({"32|1", "44|3", kRtn});
    load({kLbl + "1", "1", "36", "2", kSolve + "0", kRtn}, 10);
    loadFunction("0", {}, kSquareMinusTwo, 30);
    prgLine = 1;
    bPrgRun = true;
    RunController::RunUntilStopped(1000);
    expectNoError();
    EXPECT_NEAR(Regs[3].re, std::sqrt(2.0), 2.3e-16);
    EXPECT_TRUE(GsbRtn.empty());
}

} // namespace
