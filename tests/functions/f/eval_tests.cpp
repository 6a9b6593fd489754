#include "engine/display.h"
#include "engine/entry.h"
#include "functions/f/eval.h"
#include "functions/f/integrate.h"
#include "functions/f/solve.h"
#include "ground/globals.h"
#include "ground/settings.h"
#include "ground/state.h"
#include "tests/functions/f/fn_program.h"

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

using namespace Calculator;
using namespace FnTestSupport;
using TestSupport::TapeRow;
namespace GV = Global_Variables;

namespace {

class EvalTest : public FnTest {
  protected:
    void run(void (*op)(), const std::string& label, double y, double x) {
        setXY(y, x);
        parVal = label;
        op();
    }
};

TEST_F(EvalTest, LabelTextsShowLettersForTheLetterLabels) {
    EXPECT_EQ(FnEval::labelText("11"), "A");
    EXPECT_EQ(FnEval::labelText("15"), "E");
    EXPECT_EQ(FnEval::labelText(".5"), ".5");
    EXPECT_EQ(FnEval::labelText("7"), "7");
    EXPECT_EQ(FnEval::labelText("10"), "10");
}

TEST_F(EvalTest, AFunctionOfItsLabelAloneReturnsX) {
    loadFunction("0", {}, {}, 5);
    Stk[kT] = RegStruct{"c", 1, 7};
    Stk[kLastX] = Real(42);
    EXPECT_EQ(EvalFnLabel(5, 3.5), 3.5);
    EXPECT_EQ(Stk[kT], (RegStruct{"c", 3.5, 7})); // real parts only
    EXPECT_EQ(Stk[kLastX], Real(42));
    EXPECT_EQ(prgLine, 6); // the line after the label step
    EXPECT_TRUE(GsbRtn.empty());
}

TEST_F(EvalTest, TheEndOfMemoryAndAnEmptyLineReturnLikeRtn) {
    load({kLbl + "0", kSquare}, 998);
    EXPECT_EQ(EvalFnLabel(998, 3), 9);
    EXPECT_TRUE(GsbRtn.empty());
    load({kLbl + "1", kSquare}, 10); // line 12 is empty
    EXPECT_EQ(EvalFnLabel(10, 4), 16);
    EXPECT_EQ(prgLine, 11);
}

TEST_F(EvalTest, ASubroutineReturnsIntoTheFunction) {
    // f(x) = g(x) + 1 with g(x) = x² in a subroutine below.
    load({kLbl + "0", "32|1", "1", kPlus, kRtn, kLbl + "1", kSquare, kRtn});
    EXPECT_EQ(EvalFnLabel(1, 3), 10);
    EXPECT_TRUE(GsbRtn.empty());
}

TEST_F(EvalTest, AFailingStepDoesNotEndTheEvaluation) {
    // 0 1/x fails; the steps after it run all the same and the error stays pending.
    loadFunction("0", {}, {"0", kRecip, "5", "44|9"});
    Regs[9] = Real(7);
    EXPECT_EQ(EvalFnLabel(1, 2), 5);
    EXPECT_TRUE(GV::bError);
    EXPECT_EQ(Regs[9].re, 5);
    EXPECT_TRUE(GsbRtn.empty());
    EXPECT_EQ(prgLine, 2);
}

TEST_F(EvalTest, AFailedStartValueSearchLeavesNoInfinityBehind) {
    // The moving point runs off to infinity before the 1000 tries are spent, and the last evaluation wrote
    // it into the stack. "0 1/x" leaves it in Y, Z and T; "1/x 0 1/x" also leaves it in LAST X.
    struct Case {
        void (*op)();
        const char* msg;
    };
    const std::vector<std::vector<std::string>> bodies = {{"0", kRecip}, {kRecip, "0", kRecip}};
    for (const Case c : {Case{Key4210, "Function error for initial estimations."},
                         Case{Key4220, "Function error for Integral limits."}}) {
        for (const auto& body : bodies) {
            SCOPED_TRACE(std::string(c.msg) + " with " + std::to_string(body.size()) + " steps");
            for (auto& line : PrgLst)
                line.clear();
            loadFunction("8", {}, body);
            GV::bError = false;
            bFlag[9] = false;
            Stk[kLastX] = Real(5);
            run(c.op, "8", 1, 2);
            EXPECT_TRUE(GV::bError);
            EXPECT_EQ(GV::errMsg, c.msg);
            for (const RegStruct& r : Stk) {
                EXPECT_TRUE(std::isfinite(r.re)) << r.re;
                EXPECT_TRUE(std::isfinite(r.im)) << r.im;
            }
            EXPECT_EQ(Stk[kT].re, DBL_MAX);
            EXPECT_EQ(Stk[kLastX].re, body.size() == 3 ? DBL_MAX : 5);
            EXPECT_TRUE(bFlag[9]); // shown as overflow
            EXPECT_FALSE(bBusy);
        }
    }
}

TEST_F(EvalTest, TheStackKeepsFiniteValuesAsTheyAre) {
    GV::bError = false;
    bFlag[9] = false;
    loadFunction("0", {}, {kSquare, "2", kMinus});
    run(Key4210, "0", 5, 6);
    EXPECT_FALSE(GV::bError) << GV::errMsg;
    EXPECT_EQ(Stk[kX].re, 1.4142135623730949);
    EXPECT_FALSE(bFlag[9]);
}

TEST_F(EvalTest, ABranchThatFailsWhereItStandsEndsTheOperationWithItsOwnError) {
    struct Case {
        const char* what;
        std::vector<std::string> body;
        double index; // I
        const char* title;
        const char* msg;
    };
    const std::vector<Case> cases = {
        {"GSB to a missing label",
         {"32|9"},
         0,
         "ERROR: [GSB] label function.",
         "Non-Existent Program Label."},
        {"GTO to a missing label", {"22|9"}, 0, "ERROR: [GTO] label function.", "Label '9' Not Found."},
        {"GTO I to a label out of range",
         {"22|25"},
         30,
         "ERROR: [GTO] label function.",
         "Non-Existent Program Label."},
        {"GTO I to a line out of range",
         {"22|25"},
         -1000,
         "ERROR: [GTO] Line number",
         "Non-Existen Program Line"},
        {"GSB after an earlier failing step",
         {"0", kRecip, "32|9"},
         0,
         "ERROR: [GSB] label function.",
         "Non-Existent Program Label."},
        {"a step of more than three fields",
         {"42|5|0|1"},
         0,
         "ERROR: Program step",
         "Unrecognized step code."},
    };
    for (void (*op)() : {Key4210, Key4220}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(op == Key4210 ? "SOLVE: " : "integral: ") + c.what);
            for (auto& line : PrgLst)
                line.clear();
            loadFunction("8", kCountCall, c.body);
            Regs[9] = Real(0);
            IdxReg = Real(c.index);
            GV::bError = false;
            GV::bPrint = true;
            host.rows.clear();
            prgLine = 40;
            GsbRtn = {3};
            run(op, "8", 1, 2);
            EXPECT_TRUE(GV::bError);
            EXPECT_EQ(GV::errTitle, c.title);
            EXPECT_EQ(GV::errMsg, c.msg);
            EXPECT_EQ(Regs[9].re, 1); // the first evaluation ended it
            EXPECT_EQ(prgLine, 40);
            EXPECT_EQ(GsbRtn, std::vector<int64_t>{3});
            EXPECT_TRUE(GV::bPrint);
            EXPECT_TRUE(host.rows.empty());
            EXPECT_FALSE(bBusy);
        }
    }
}

TEST_F(EvalTest, ABranchThatFailsInANestedOperationEndsEveryOperation) {
    // SOLVE 0 integrates f1, ∫ 0 solves f1; f1's GSB 9 names no label.
    load({kLbl + "0", "0", kIntegrate + "1", kRtn}, 1);
    load({kLbl + "2", "0", kSolve + "1", kRtn}, 10);
    load({kLbl + "1", "1", "44|40|9", kRollDown, "32|9", kRtn}, 20);
    struct Case {
        void (*op)();
        const char* label;
    };
    for (const Case c : {Case{Key4210, "0"}, Case{Key4220, "2"}}) {
        SCOPED_TRACE(c.label);
        Regs[9] = Real(0);
        GV::bError = false;
        prgLine = 40;
        GsbRtn = {3};
        run(c.op, c.label, 1, 2);
        EXPECT_TRUE(GV::bError);
        EXPECT_EQ(GV::errTitle, "ERROR: [GSB] label function.");
        EXPECT_EQ(GV::errMsg, "Non-Existent Program Label.");
        EXPECT_EQ(Regs[9].re, 1);
        EXPECT_EQ(prgLine, 40);
        EXPECT_EQ(GsbRtn, std::vector<int64_t>{3});
        EXPECT_FALSE(bBusy);
    }
}

TEST_F(EvalTest, ABranchToItsOwnLineIsNoFailureEvenWithAnErrorPending) {
    // 0 1/x fails and leaves its error pending; GTO I with I = −4 then jumps to its own line 4 for ever.
    // That is a function that never returns, not a failing branch.
    const int64_t saved = evalStepBudget;
    evalStepBudget = 5'000;
    loadFunction("0", {}, {"0", kRecip, "22|25"});
    IdxReg = Real(-4);
    GV::bError = false;
    run(Key4210, "0", 1, 2);
    evalStepBudget = saved;
    EXPECT_EQ(GV::errTitle, "ERROR: [SOLVE] 0 function.");
    EXPECT_EQ(GV::errMsg, "Function does not return.");
}

TEST_F(EvalTest, OperandAndLabelChecksEndBeforeAnything) {
    struct Case {
        void (*op)();
        const char* head;
        RegStruct x, y;
        std::string label;
        const char* msg;
    };
    const RegStruct desc{"mA", 1, 1};
    const std::vector<Case> cases = {
        {Key4210, "ERROR: [SOLVE] ", desc, Real(1), "0", "Wrong Estimates Arguments."},
        {Key4210, "ERROR: [SOLVE] ", Real(1), desc, "0", "Wrong Estimates Arguments."},
        {Key4220, "ERROR: [\u222By,x] ", Real(1), desc, "0", "Wrong Estimates Arguments."},
        {Key4210, "ERROR: [SOLVE] ", Real(1), Real(2), "12", "Label Non-Exist in the program."},
        {Key4220, "ERROR: [\u222By,x] ", Real(1), Real(2), ".5", "Label Non-Exist in the program."},
    };
    loadFunction("0", {}, {});
    Matrix.write('A') = Mtx(1, 1);
    GV::bPrint = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.msg);
        GV::bError = false;
        host.rows.clear();
        Stk[kX] = c.x;
        Key0_9("7");
        Stk[kX] = c.x;
        Stk[kY] = c.y;
        prgLine = 33;
        parVal = c.label;
        c.op();
        EXPECT_TRUE(GV::bError);
        EXPECT_EQ(GV::errTitle, std::string(c.head) + FnEval::labelText(c.label) + " function.");
        EXPECT_EQ(GV::errMsg, c.msg);
        EXPECT_EQ(prgLine, 33);
        EXPECT_TRUE(bEdit);              // number entry is not ended
        EXPECT_EQ(host.rows.size(), 1u); // the echo only
        EXPECT_FALSE(bBusy);
    }
}

TEST_F(EvalTest, ThePreScanRefusesTheOperationsOwnStepOnEveryPath) {
    struct Case {
        const char* what;
        std::vector<std::string> program;
        std::string msg;
    };
    const std::vector<Case> cases = {
        {"in the function", {kLbl + "0", kSolve + "1", kRtn}, "Recursive at line \u2192002"},
        {"behind a test that skips it",
         {kLbl + "0", "43|20", kSolve + "1", kRtn},
         "Recursive at line \u2192003"},
        {"through GTO",
         {kLbl + "0", "22|2", kRtn, kLbl + "2", kSolve + "1", kRtn},
         "Recursive at line \u2192005"},
        {"through GSB",
         {kLbl + "0", "32|2", kRtn, kRtn, kRtn, kRtn, kLbl + "2", "36", kSolve + "1", kRtn},
         "Recursive at line \u2192009"},
        {"after a subroutine returned",
         {kLbl + "0", "32|2", kSolve + "1", kRtn, kLbl + "2", kRtn},
         "Recursive at line \u2192003"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (auto& line : PrgLst)
            line.clear();
        GV::bError = false;
        load(c.program);
        load({kLbl + "1", kRtn}, 100);
        prgLine = 50;
        GsbRtn = {4};
        run(Key4210, "0", 1, 2);
        EXPECT_TRUE(GV::bError);
        EXPECT_EQ(GV::errTitle, "ERROR: [SOLVE] 0 function.");
        EXPECT_EQ(GV::errMsg, c.msg);
        EXPECT_EQ(prgLine, 50); // back where it was
        EXPECT_EQ(GsbRtn, std::vector<int64_t>{4});
    }
}

TEST_F(EvalTest, ThePreScanRefusesOnlyItsOwnKind) {
    // ∫ in the function of SOLVE: SOLVE for b with ∫ from 0 to b of x dx = 2, that is b = 2.
    load({kLbl + "2", "0", kIntegrate + "3", "2", kMinus, kRtn, kLbl + "3", kRtn});
    run(Key4210, "2", 1, 3);
    EXPECT_FALSE(GV::bError) << GV::errMsg;
    EXPECT_NEAR(Stk[kX].re, 2, 1e-9);

    // SOLVE in the function of ∫: ∫ from 1 to 4 of √t, each √t found by SOLVE of x² − t.
    for (auto& line : PrgLst)
        line.clear();
    load({kLbl + "1", "44|8", "1", "36", "2", kSolve + "0", kRtn, kLbl + "0", kSquare, "45|30|8", kRtn});
    run(Key4220, "1", 1, 4);
    EXPECT_FALSE(GV::bError) << GV::errMsg;
    EXPECT_NEAR(Stk[kX].re, 14.0 / 3.0, 0.5e-4);
}

TEST_F(EvalTest, ThePreScanSurvivesBranchesToMissingLabels) {
    // GTO 9 and GSB 8 name no label and GTO I names none either; none of them is taken at run time.
    load({kLbl + "0", "43|20", "22|9", "43|20", "32|8", "43|20", "22|25", kSquare, "2", kMinus, kRtn});
    run(Key4210, "0", 1, 2);
    EXPECT_FALSE(GV::bError) << GV::errMsg;
    EXPECT_NEAR(Stk[kX].re, std::sqrt(2.0), 2.3e-16);
}

TEST_F(EvalTest, ThePreScanEndsAtTheEndOfMemory) {
    // A subroutine called from the last line: its return leads past the end of memory.
    load({kLbl + "0", "22|1"}, 1);
    load({kLbl + "1", "32|2"}, 998);
    load({kLbl + "2", kRtn}, 20);
    run(Key4210, "0", 1, 2); // f(x) = x
    EXPECT_FALSE(GV::bError) << GV::errMsg;
    EXPECT_EQ(Stk[kX].re, 0);
}

TEST_F(EvalTest, AnAbortRequestEndsTheOperationAndRestoresTheContext) {
    struct Case {
        void (*op)();
        const char* title;
    };
    loadFunction("0", {}, {kSquare, "2", kMinus});
    for (const Case c :
         {Case{Key4210, "ERROR: [SOLVE] 0 function."}, Case{Key4220, "ERROR: [\u222By,x] 0 function."}}) {
        SCOPED_TRACE(c.title);
        GV::bError = false;
        GV::bPrint = true;
        host.rows.clear();
        host.abort = true;
        prgLine = 40;
        GsbRtn = {3, 17};
        Settings_Vars::nDecs = 4;
        run(c.op, "0", 1, 2);
        EXPECT_TRUE(GV::bError);
        EXPECT_EQ(GV::errTitle, c.title);
        EXPECT_EQ(GV::errMsg, "Function does not return.");
        EXPECT_EQ(prgLine, 40);
        EXPECT_EQ(GsbRtn, (std::vector<int64_t>{3, 17}));
        EXPECT_TRUE(GV::bPrint);
        EXPECT_EQ(Settings_Vars::nDecs, 4);
        EXPECT_TRUE(host.rows.empty());
        EXPECT_FALSE(bBusy);
    }
}

class AbortDuringEventsHost : public TestSupport::RecorderHost {
  public:
    void processEvents(int ms) override {
        RecorderHost::processEvents(ms);
        abort = true; // a key pressed while the display blinks
    }
};

TEST_F(EvalTest, AKeyPressedWhileTheDisplayBlinksAborts) {
    AbortDuringEventsHost keyed;
    Ports::setHost(&keyed);
    loadFunction("3", kCountCall, {kSquare, "1", kPlus});
    run(Key4210, "3", 1, 2);
    Ports::setHost(&host);
    EXPECT_EQ(GV::errMsg, "Function does not return.");
    EXPECT_EQ(keyed.processEventsCalls, 1);
    EXPECT_EQ(Regs[9].re, 2 + 6); // the start values and six passes ran
}

TEST_F(EvalTest, AFunctionThatNeverReturnsIsStoppedByTheStepBudget) {
    EXPECT_EQ(kEvalStepBudget, 10'000'000);
    // LBL 0, GTO 0: the pre-scan lets it pass after its 1000 walk steps; the evaluation would never end.
    // The budget is lowered to keep the test short; it counts every step of the operation.
    const int64_t saved = evalStepBudget;
    evalStepBudget = 20'000;
    load({kLbl + "0", "22|0"});
    load({kLbl + "1", "1", "44|40|8", "22|1"}, 10); // counts its rounds in R8
    for (const char* label : {"0", "1"}) {
        SCOPED_TRACE(label);
        GV::bError = false;
        prgLine = 12;
        GsbRtn = {5};
        GV::bPrint = true;
        run(Key4210, label, 1, 2);
        EXPECT_TRUE(GV::bError);
        EXPECT_EQ(GV::errTitle, std::string("ERROR: [SOLVE] ") + label + " function.");
        EXPECT_EQ(GV::errMsg, "Function does not return.");
        EXPECT_EQ(prgLine, 12);
        EXPECT_EQ(GsbRtn, std::vector<int64_t>{5});
        EXPECT_TRUE(GV::bPrint);
    }
    evalStepBudget = saved;
    // A round is four steps (GTO makes the label step the next one executed); the third step of each
    // round counts, until 20 000 steps ran.
    EXPECT_EQ(Regs[8].re, 5000);
}

TEST_F(EvalTest, OperationsNestedWithoutEndAreRefused) {
    // SOLVE 0 integrates f1 from 0 to x, and f1 solves f0 again: neither pre-scan meets its own kind, so
    // the operations would nest for ever. The nesting is refused at the SOLVE step on line 6, and every
    // operation around it ends.
    load({kLbl + "0", "0", kIntegrate + "1", kRtn, kLbl + "1", kSolve + "0", kRtn});
    GV::bPrint = true;
    prgLine = 40;
    GsbRtn = {3};
    run(Key4210, "0", 1, 2);
    EXPECT_TRUE(GV::bError);
    EXPECT_EQ(GV::errTitle, "ERROR: [SOLVE] 0 function.");
    EXPECT_EQ(GV::errMsg, "Recursive at line \u2192006");
    EXPECT_EQ(prgLine, 40);
    EXPECT_EQ(GsbRtn, std::vector<int64_t>{3});
    EXPECT_TRUE(GV::bPrint);
    EXPECT_TRUE(host.rows.empty());
    EXPECT_FALSE(bBusy);

    // The next operation starts afresh.
    GV::bError = false;
    for (auto& line : PrgLst)
        line.clear();
    loadFunction("0", {}, {kSquare, "2", kMinus});
    run(Key4210, "0", 1, 2);
    EXPECT_FALSE(GV::bError) << GV::errMsg;
}

class BusyWatchingHost : public TestSupport::RecorderHost {
  public:
    int busySeen = 0;
    int idleSeen = 0;
    bool abortRequested() override {
        (Calculator::bBusy ? busySeen : idleSeen) += 1;
        return false;
    }
};

TEST_F(EvalTest, TheEngineIsBusyWhileTheFunctionRuns) {
    BusyWatchingHost watching;
    Ports::setHost(&watching);
    loadFunction("0", {}, {kSquare, "2", kMinus});
    run(Key4210, "0", 1, 2);
    EXPECT_FALSE(bBusy);
    run(Key4220, "0", 1, 2);
    EXPECT_FALSE(bBusy);
    Ports::setHost(&host);
    EXPECT_GT(watching.busySeen, 0);
    EXPECT_EQ(watching.idleSeen, 0);
}

// Closes the window while the function runs, and records the state the quit then finds.
class QuitDuringEventsHost : public TestSupport::RecorderHost {
  public:
    int quits = 0;
    int64_t line = 0;
    bool print = false;
    bool busy = true;
    void processEvents(int ms) override {
        RecorderHost::processEvents(ms);
        bQuitPending = true; // the window was asked to close
    }
    void quit() override {
        ++quits;
        line = prgLine;
        print = GV::bPrint;
        busy = bBusy;
    }
};

TEST_F(EvalTest, AQuitAskedForMeanwhileIsCarriedOutAfterTheContextIsRestored) {
    QuitDuringEventsHost closing;
    Ports::setHost(&closing);
    loadFunction("3", {}, {kSquare, "1", kPlus});
    GV::bPrint = true;
    prgLine = 21;
    run(Key4210, "3", 1, 2);
    Ports::setHost(&host);
    EXPECT_EQ(closing.quits, 1);
    EXPECT_EQ(closing.line, 21);
    EXPECT_TRUE(closing.print);
    EXPECT_FALSE(closing.busy);
    EXPECT_FALSE(bQuitPending);
    EXPECT_EQ(closing.rows.size(), 1u); // the operation ended as usual, its tape row included
}

TEST_F(EvalTest, TheProgressDisplayBlinksEverySixthPassFromTheKeyboard) {
    loadFunction("3", {}, {kSquare, "1", kPlus});
    run(Key4210, "3", 1, 2); // 1000 passes
    EXPECT_EQ(host.drawn, std::vector<std::string>{"  RUNNIN9  "});
    // At the start of passes 7, 13, ..., 997.
    EXPECT_EQ(host.processEventsCalls, 166);
    EXPECT_TRUE(host.visible); // an even number of blinks
}

} // namespace
