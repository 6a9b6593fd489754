#include "engine/run_controller.h"

#include "dispatch/calculator_reset.h"
#include "engine/branching.h"
#include "engine/display.h"
#include "engine/entry.h"

#include "ground/globals.h"
#include "ground/settings.h"
#include "ground/state.h"
#include "tests/support/engine_test.h"

#include <string>
#include <utility>
#include <vector>

namespace {

using namespace Calculator;
namespace GV = Global_Variables;
namespace RC = RunController;
using TestSupport::EngineTest;
using TestSupport::TapeRow;

constexpr int64_t kManyTicks = 100000;

class RunTest : public EngineTest {
  protected:
    // Stores the steps from line 1 on.
    static void program(const std::vector<std::string>& steps) {
        for (size_t i = 0; i < steps.size(); ++i)
            PrgLst[i + 1] = steps[i];
    }
    // R/S from the keyboard at the current line, then ticks until the run is over.
    int64_t run(int64_t maxTicks = kManyTicks) {
        RC::StartFromKey();
        return RC::RunUntilStopped(maxTicks);
    }
    int stopSounds() const {
        int n = 0;
        for (const auto& s : host.sounds)
            n += s.first == 2;
        return n;
    }
};

TEST_F(RunTest, PrgStartShowsTheRunningTextAndStartsTheTimer) {
    bEdit = true;
    prgLine = 40;
    RC::PrgStart();
    EXPECT_FALSE(bEdit);
    EXPECT_TRUE(bPrgRun);
    EXPECT_TRUE(host.runTimerOn);
    EXPECT_EQ(host.drawn, (std::vector<std::string>{"  RUNNIN9  "}));
    EXPECT_EQ(prgLine, 40);
}

TEST_F(RunTest, NormalModeRunsOneStepPerTickThenStops) {
    // 24 digits and a final RTN: one tick per step and one for the stop sequence.
    std::vector<std::string> steps(24, "1");
    steps.push_back("43|32");
    program(steps);
    prgLine = 0;
    EXPECT_EQ(run(), 26);
    EXPECT_FALSE(bPrgRun);
    EXPECT_EQ(prgLine, 0);
    EXPECT_FALSE(host.runTimerOn);
    EXPECT_EQ(stopSounds(), 1);
    EXPECT_EQ(host.refreshes, 1);
    EXPECT_TRUE(host.visible);
}

TEST_F(RunTest, TheDisplayBlinksOnEveryRunningTick) {
    program({"1", "2", "3", "43|32"});
    prgLine = 1;
    RC::StartFromKey();
    std::vector<bool> seen;
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(RC::Tick(), RC::TickResult::Stepped);
        seen.push_back(host.visible);
    }
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false, true}));
    EXPECT_EQ(RC::Tick(), RC::TickResult::Stopped);
    EXPECT_TRUE(host.visible);
}

TEST_F(RunTest, AStartPastTheEndStopsAtOnceAtTheTop) {
    prgLine = 1000;
    bPrgRun = true;
    host.runTimerOn = true;
    EXPECT_EQ(RC::Tick(), RC::TickResult::Stopped);
    EXPECT_EQ(prgLine, 0);
    EXPECT_FALSE(host.runTimerOn);
}

TEST_F(RunTest, ANegativeLineStopsTheRunAtLineZero) {
    prgLine = -1;
    bPrgRun = true;
    EXPECT_EQ(RC::Tick(), RC::TickResult::Stopped);
    EXPECT_EQ(prgLine, 0);
    EXPECT_FALSE(bPrgRun);
}

TEST_F(RunTest, AKeyPressBetweenTicksStopsTheRun) {
    program({"1", "2", "3", "4"});
    prgLine = 1;
    RC::StartFromKey();
    RC::Tick();
    bPrgRun = false; // what the key dispatcher does on any key during a run
    EXPECT_EQ(RC::Tick(), RC::TickResult::Stopped);
    EXPECT_EQ(prgLine, 2);
    EXPECT_EQ(stopSounds(), 1);
}

TEST_F(RunTest, AnErrorStopsTheRunOnTheNextTickWithoutRunStopRow) {
    for (bool fast : {false, true}) {
        SCOPED_TRACE(fast ? "fast" : "normal");
        CalculatorReset::reset(CalculatorReset::Scope::Factory);
        host.rows.clear();
        Settings_Vars::bFast = fast;
        GV::bPrint = true;
        program({"36", "99", "36"});
        prgLine = 1;
        run();
        EXPECT_TRUE(GV::bError);
        EXPECT_EQ(GV::errMsg, "Unrecognized step code.");
        EXPECT_EQ(prgLine, 3); // the step after the failed one
        // Fast mode ends its loop through R/S as a step, which prints its row; normal mode does not.
        const bool printedRunStop = !host.rows.empty() && host.rows.back() == TapeRow{"[R/S]", ""};
        EXPECT_EQ(printedRunStop, fast);
    }
}

TEST_F(RunTest, RunningOffTheEndOfMemoryStopsAtTheTop) {
    for (bool fast : {false, true}) {
        SCOPED_TRACE(fast ? "fast" : "normal");
        CalculatorReset::reset(CalculatorReset::Scope::Factory);
        Settings_Vars::bFast = fast;
        GsbRtn = {5}; // inside a subroutine: the return stack is not popped
        PrgLst[999] = "1";
        prgLine = 999;
        run();
        EXPECT_EQ(prgLine, 0) << "not left outside memory, where R/S would stop at once";
        EXPECT_EQ(GsbRtn, (std::vector<int64_t>{5}));
        EXPECT_FALSE(bPrgRun);
    }
}

TEST_F(RunTest, FastModeRunsAWholeProgramInOneTick) {
    Settings_Vars::bFast = true;
    std::vector<std::string> steps(200, "1");
    steps.push_back("43|32");
    program(steps);
    prgLine = 1;
    EXPECT_EQ(run(), 2); // one tick runs it, the next performs the stop sequence
    EXPECT_FALSE(bPrgRun);
}

TEST_F(RunTest, FastModeYieldsAfterItsBudgetSoAKeyCanStopAnEndlessLoop) {
    Settings_Vars::bFast = true;
    PrgLst[0] = "42|21|11"; // a label in line 0: the loop never ends
    program({"1", "22|11"});
    host.clockStepMs = 1; // every clock read: one millisecond later
    prgLine = 1;
    RC::StartFromKey();
    for (int i = 0; i < 5; ++i) {
        const int64_t before = host.clockMs;
        EXPECT_EQ(RC::Tick(), RC::TickResult::Stepped);
        EXPECT_TRUE(bPrgRun);
        EXPECT_LE(host.clockMs - before, RC::kFastTickBudgetMs + 1);
    }
    bPrgRun = false;
    EXPECT_EQ(RC::Tick(), RC::TickResult::Stopped);
    EXPECT_FALSE(host.runTimerOn);
}

// A host whose clock moves on with the tape: with every step printing one row, each step takes kStepMs.
class SlowStepHost : public TestSupport::RecorderHost {
  public:
    static constexpr int64_t kStepMs = 10;
    int64_t nowMs() override { return kStepMs * static_cast<int64_t>(rows.size()); }
};

TEST_F(RunTest, FastModeStartsNoStepOnceItsBudgetIsSpent) {
    SlowStepHost slow;
    Ports::setHost(&slow);
    Settings_Vars::bFast = true;
    GV::bPrint = true;
    program(std::vector<std::string>(200, "36")); // each ENTER prints one row
    prgLine = 1;
    RC::StartFromKey();
    for (int tick = 0; tick < 3; ++tick) {
        SCOPED_TRACE(tick);
        const int64_t first = prgLine;
        ASSERT_EQ(RC::Tick(), RC::TickResult::Stepped);
        const int64_t steps = prgLine - first;
        // Every step began before the budget ran out, and the budget was used.
        EXPECT_LT((steps - 1) * SlowStepHost::kStepMs, RC::kFastTickBudgetMs);
        EXPECT_GE(steps * SlowStepHost::kStepMs, RC::kFastTickBudgetMs);
    }
}

// A host whose clock moves on with the tape, kRowsPerMs rows to the millisecond, and that counts its reads.
class QuickStepHost : public TestSupport::RecorderHost {
  public:
    static constexpr int64_t kRowsPerMs = 100;
    int64_t reads = 0;
    int64_t nowMs() override {
        ++reads;
        return static_cast<int64_t>(rows.size()) / kRowsPerMs;
    }
};

TEST_F(RunTest, FastModeReadsTheClockRarelyForQuickStepsAndStillKeepsItsBudget) {
    QuickStepHost quick;
    Ports::setHost(&quick);
    Settings_Vars::bFast = true;
    GV::bPrint = true;
    PrgLst[0] = "42|21|11";   // a label in line 0: the loop never ends
    program({"36", "22|11"}); // ENTER and GTO print one row each
    prgLine = 1;
    RC::StartFromKey();
    for (int tick = 0; tick < 3; ++tick) {
        SCOPED_TRACE(tick);
        const auto rowsBefore = static_cast<int64_t>(quick.rows.size());
        const int64_t readsBefore = quick.reads;
        ASSERT_EQ(RC::Tick(), RC::TickResult::Stepped);
        const int64_t steps = static_cast<int64_t>(quick.rows.size()) - rowsBefore;
        // The budget was used, and overrun by less than a millisecond.
        EXPECT_GE(steps, (RC::kFastTickBudgetMs - 1) * QuickStepHost::kRowsPerMs);
        EXPECT_LT(steps, (RC::kFastTickBudgetMs + 1) * QuickStepHost::kRowsPerMs);
        EXPECT_LT(quick.reads - readsBefore, steps / 8);
    }
}

TEST_F(RunTest, PauseWaitsForThePauseTimer) {
    for (bool fast : {false, true}) {
        SCOPED_TRACE(fast ? "fast" : "normal");
        CalculatorReset::reset(CalculatorReset::Scope::Factory);
        host.sounds.clear();
        host.drawn.clear();
        host.pauseTimerStarts = 0;
        Settings_Vars::bFast = fast;
        program({"5", "42|31", "6", "43|32"});
        prgLine = 1;
        RC::StartFromKey();
        RC::TickResult r = RC::TickResult::Stepped;
        while (r == RC::TickResult::Stepped)
            r = RC::Tick();
        ASSERT_EQ(r, RC::TickResult::PauseStarted);
        EXPECT_TRUE(bPause);
        EXPECT_EQ(host.pauseTimerStarts, 1);
        EXPECT_EQ(stopSounds(), 1);
        EXPECT_TRUE(host.visible);
        EXPECT_EQ(host.drawn.back(), dspLine); // the value shows during the pause
        EXPECT_EQ(RC::Tick(), RC::TickResult::Paused);
        EXPECT_EQ(prgLine, 3);
        RC::PauseEnd();
        EXPECT_FALSE(bPause);
        EXPECT_EQ(host.drawn.back(), "  RUNNIN9  ");
        RC::RunUntilStopped(kManyTicks);
        EXPECT_EQ(Stk[kX].re, 6);
        EXPECT_EQ(prgLine, 0);
        EXPECT_EQ(host.pauseTimerStarts, 1);
        EXPECT_EQ(stopSounds(), 2);
    }
}

TEST_F(RunTest, ALoopSumsOneToAHundred) {
    for (bool fast : {false, true}) {
        SCOPED_TRACE(fast ? "fast" : "normal");
        CalculatorReset::reset(CalculatorReset::Scope::Factory);
        Settings_Vars::bFast = fast;
        program({"42|21|11", "1", "0", "0", "44|0", "0", "44|1",   // counter 100 in R0, sum 0 in R1
                 "42|21|12", "45|0", "44|40|1", "42|5|0", "22|12", // sum += counter until DSE skips
                 "45|1", "43|32"});
        prgLine = 0;
        const int64_t ticks = run();
        EXPECT_FALSE(GV::bError) << GV::errTitle << " / " << GV::errMsg;
        EXPECT_EQ(Stk[kX].re, 5050);
        EXPECT_EQ(Regs[0].re, 0);
        EXPECT_EQ(prgLine, 0);
        EXPECT_TRUE(GsbRtn.empty());
        // Normal mode, one step a tick: 7 set-up steps, 5 per pass (the last one skips its GTO), 2 to
        // finish and the stop tick.
        if (!fast) {
            EXPECT_EQ(ticks, 7 + 5 * 100 - 1 + 2 + 1);
        }
    }
}

TEST_F(RunTest, AGtoFollowsItsLabelWhereverAWriteMovedIt) {
    // A GTO step keeps the line it found its label at between runs; a write to program memory moves the
    // label, and the next run must jump to it, not to the line kept.
    for (bool fast : {false, true}) {
        SCOPED_TRACE(fast ? "fast" : "normal");
        CalculatorReset::reset(CalculatorReset::Scope::Factory);
        Settings_Vars::bFast = fast;
        program({"22|11", "1", "43|32", "42|21|11", "2", "43|32"});
        for (const auto& [write, x] :
             std::vector<std::pair<bool, double>>{{false, 2}, {false, 2}, {true, 3}}) {
            if (write) { // lines 2 to 4 only: the GTO's own line stays as it is
                PrgLst[2] = "42|21|11";
                PrgLst[3] = "3";
                PrgLst[4] = "43|32";
            }
            prgLine = 1;
            Stk[kX] = Real(0);
            run();
            EXPECT_FALSE(GV::bError) << GV::errTitle << " / " << GV::errMsg;
            EXPECT_EQ(Stk[kX].re, x) << (write ? "after the write" : "before it");
        }
    }
}

TEST_F(RunTest, ASubroutineCalledThreeTimesReturnsEachTime) {
    program({"42|21|11", "0", "32|12", "32|12", "32|12", "43|32", // A: 0, then B three times
             "42|21|12", "1", "40", "43|32"});                    // B: add 1
    GV::bPrint = true;
    parVal = "11";
    Key42();
    ASSERT_FALSE(GV::bError);
    RC::PrgStart();
    RC::RunUntilStopped(kManyTicks);
    EXPECT_FALSE(GV::bError) << GV::errMsg;
    EXPECT_EQ(Stk[kX].re, 3);
    EXPECT_TRUE(GsbRtn.empty());
    EXPECT_EQ(prgLine, 0);
    std::vector<TapeRow> jumps;
    for (const TapeRow& r : host.rows)
        if (r.keys.starts_with("[ GSB ]") || r.keys.starts_with("[ RTN ]")) jumps.push_back(r);
    const TapeRow gsb{"[ GSB ] [ B ]\u2192", "Line: 007"};
    EXPECT_EQ(jumps, (std::vector<TapeRow>{gsb,
                                           {"[ RTN ]->", "Line: 003"},
                                           gsb,
                                           {"[ RTN ]->", "Line: 004"},
                                           gsb,
                                           {"[ RTN ]->", "Line: 005"},
                                           {"[ RTN ]->", "Line: -001"}}));
}

TEST_F(RunTest, NestedSubroutinesReturnInOrder) {
    program({"42|21|11", "32|12", "43|32",            // A: GSB B
             "42|21|12", "32|13", "2", "20", "43|32", // B: GSB C, times 2
             "42|21|13", "5", "43|32"});              // C: 5
    prgLine = 0;
    parVal = "11";
    Key42();
    RC::PrgStart();
    RC::RunUntilStopped(kManyTicks);
    EXPECT_FALSE(GV::bError) << GV::errMsg;
    EXPECT_EQ(Stk[kX].re, 10);
    EXPECT_TRUE(GsbRtn.empty());
}

TEST_F(RunTest, AKeyboardGsbAtTheTopStopsAtItsReturn) {
    program({"42|21|11", "4", "43|32", "9", "43|32"});
    prgLine = 0;
    parVal = "11";
    Key32();
    ASSERT_FALSE(GV::bError);
    EXPECT_EQ(GsbRtn, (std::vector<int64_t>{0}));
    RC::PrgStart();
    RC::RunUntilStopped(kManyTicks);
    EXPECT_EQ(Stk[kX].re, 4);
    EXPECT_EQ(prgLine, 0);
    EXPECT_TRUE(GsbRtn.empty());
}

TEST_F(RunTest, AFailingTestSkipsTheBranch) {
    struct Case {
        std::string x;
        double result;
    };
    // Y = 3: x≤y? with X = 5 is false and skips the GTO; with X = 2 it is true and branches.
    const Case cases[] = {{"5", 7}, {"2", 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE("X = " + c.x);
        CalculatorReset::reset(CalculatorReset::Scope::Factory);
        program({"3", "36", c.x, "43|10", "22|13", "7", "43|32", "42|21|13", "9", "43|32"});
        prgLine = 1;
        run();
        EXPECT_FALSE(GV::bError) << GV::errMsg;
        EXPECT_EQ(Stk[kX].re, c.result);
    }
}

TEST_F(RunTest, DeferredDisplayIsBuiltOnceWhenTheScopeEnds) {
    Stk[kX] = Real(5);
    DisplayX();
    const std::string shown = dspLine;
    EXPECT_FALSE(Calculator::DeferDisplayX()); // no scope: built at once
    dspLine = "stale";
    {
        const Calculator::DisplayDeferral outer;
        {
            const Calculator::DisplayDeferral inner;
            EXPECT_TRUE(Calculator::DeferDisplayX());
        }
        EXPECT_EQ(dspLine, "stale"); // only the outermost scope builds
    }
    EXPECT_EQ(dspLine, shown);
}

TEST_F(RunTest, DeferredDisplayLeavesALiveEntryAlone) {
    Stk[kX] = Real(5);
    dspLine = "entry text";
    {
        const Calculator::DisplayDeferral deferred;
        EXPECT_TRUE(Calculator::DeferDisplayX());
        bEdit = true; // an entry began after the end of entry
    }
    EXPECT_EQ(dspLine, "entry text");
}

TEST_F(RunTest, APossibleOverflowIsDisplayedAtOnce) {
    // Its display sets the overflow flag, which the very next step may test.
    for (double x : {9e99, -1e100, 1e300}) {
        SCOPED_TRACE(x);
        Stk[kX] = Real(x);
        const Calculator::DisplayDeferral deferred;
        EXPECT_FALSE(Calculator::DeferDisplayX());
    }
    const Calculator::DisplayDeferral deferred;
    Stk[kX] = RegStruct{"mA", 1e300, 1e300}; // a descriptor never overflows
    EXPECT_TRUE(Calculator::DeferDisplayX());
}

TEST_F(RunTest, AFastRunLeavesTheDisplayOfItsLastState) {
    Settings_Vars::bFast = true;
    program({"5", "36", "2", "20", "43|32"});
    prgLine = 1;
    run();
    const std::string shown = dspLine;
    DisplayX();
    EXPECT_EQ(shown, dspLine);
    EXPECT_EQ(Stk[kX].re, 10);
    // A run that ends on an empty line while a number is keyed shows the number as keyed.
    CalculatorReset::reset(CalculatorReset::Scope::Factory);
    Settings_Vars::bFast = true;
    program({"5", "36", "7"});
    prgLine = 1;
    run();
    EXPECT_TRUE(bEdit);
    const std::string keyed = dspLine;
    DisplayEdit();
    EXPECT_EQ(keyed, dspLine);
}

TEST_F(RunTest, AFastRunSeesTheOverflowFlagAtTheNextStep) {
    Settings_Vars::bFast = true;
    // 9E99 squared shows as overflow and sets flag 9; F? 9 then lets the "1" run.
    program({"9", "26", "9", "9", "36", "20", "43|6|9", "1", "43|32"});
    prgLine = 1;
    run();
    EXPECT_FALSE(GV::bError) << GV::errMsg;
    EXPECT_TRUE(bFlag[9]);
    EXPECT_EQ(Stk[kX].re, 1);
}

} // namespace

namespace {

// The runner's loop: every step counted, a pause ended at once, the stop sequence at the end, and a
// program that does not end left running once the budget is spent.
TEST_F(RunTest, RunStepsCountsStepsAndStopsAtTheBudget) {
    program({"42|21|11", "1", "42|31", "2", "40", "43|32"});
    prgLine = 0;
    RC::StartFromKey();
    EXPECT_EQ(RC::RunSteps(1000), 6);
    EXPECT_FALSE(bPrgRun);
    EXPECT_FALSE(host.runTimerOn);
    EXPECT_EQ(Stk[kX].re, 3) << "the pause ended the entry of 1, and the run went on";
    EXPECT_EQ(stopSounds(), 1);

    program({"42|21|11", "1", "40", "22|11"});
    prgLine = 0;
    RC::StartFromKey();
    EXPECT_EQ(RC::RunSteps(999), 999);
    EXPECT_TRUE(bPrgRun);
    EXPECT_EQ(RC::RunSteps(1), 1) << "a later call goes on where the budget stopped it";
    bPrgRun = false;
    EXPECT_EQ(RC::RunSteps(10), 0);
    EXPECT_FALSE(host.runTimerOn);
}

} // namespace
