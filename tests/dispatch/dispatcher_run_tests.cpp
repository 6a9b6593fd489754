// Program runs started from the keyboard: R/S, GSB and f LBL with a label, the label keys and USER mode,
// PSE, P/R, a key that stops a run, and the errors a run leaves behind.

#include "dispatch/dispatcher.h"

#include "engine/run_controller.h"
#include "ground/globals.h"
#include "ground/settings.h"
#include "ground/state.h"
#include "tests/dispatch/dispatch_fixture.h"

#include <string>
#include <vector>

namespace DispatchTests {
namespace {

using namespace Calculator;
namespace GV = Global_Variables;

TEST_F(DispatchTest, RunStopStartsARunFromLineOneAndPrintsIt) {
    enterProgram("2 ENTER 3 +");
    GV::bPrint = true;
    EXPECT_EQ(prgLine, 0);
    down("R/S");
    EXPECT_TRUE(bPrgRun);
    EXPECT_EQ(prgLine, 1);
    EXPECT_TRUE(host.runTimerOn);
    EXPECT_EQ(host.drawn.back(), "  RUNNIN9  ");
    EXPECT_EQ(host.rows.back(), (TestSupport::TapeRow{"RUN\u2192", ""}));
    up("R/S");
    runToEnd();
    EXPECT_FALSE(bPrgRun);
    EXPECT_FALSE(host.runTimerOn);
    EXPECT_EQ(x(), 5);
    // In program mode R/S is a step: the tape shows its listing only.
    keys("g R/S");
    host.rows.clear();
    keys("R/S");
    EXPECT_EQ(PrgLst[1], "31");
    ASSERT_EQ(host.rows.size(), 1u);
    EXPECT_NE(host.rows[0].keys, "RUN\u2192");
    EXPECT_FALSE(bPrgRun);
}

TEST_F(DispatchTest, RunStopRunsFromTheCurrentLineAndKeepsTheEntryOpen) {
    enterProgram("3 ENTER 1 +");
    keys("5 R/S");
    runToEnd();
    EXPECT_EQ(x(), 54) << "the keyed 5 and the program's 3 make one number, 53";
    keys("GTO CHS 0 0 3 R/S");
    runToEnd();
    EXPECT_EQ(x(), 55) << "a run from line 3 starts at line 3";
}

TEST_F(DispatchTest, APressStopsARunAtTheNextTick) {
    enterProgram("f SST 1 1 + GTO 1");
    keys("0 GSB 1");
    ASSERT_TRUE(bPrgRun);
    for (int i = 0; i < 5; ++i)
        RunController::Tick();
    press("7");
    EXPECT_FALSE(bPrgRun);
    EXPECT_EQ(RunController::Tick(), RunController::TickResult::Stopped);
    EXPECT_NE(x(), 7) << "the stopping key keys nothing";
    keys("7");
    EXPECT_EQ(x(), 7);
}

TEST_F(DispatchTest, GsbAndLabelKeysRunTheirLabel) {
    enterProgram("f SST 5 7 g GSB f SST B 8 g GSB f SST . 2 9 g GSB");
    struct Case {
        const char* keys;
        bool user;
        double x;
    };
    const Case cases[] = {
        {"GSB 5", false, 7}, {"f SST 5", false, 7}, {"GSB B", false, 8},     {"f B", false, 8},
        {"B", true, 8},      {"GSB . 2", false, 9}, {"f SST . 2", false, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        bUser = c.user;
        keys("g BSP");
        keys(c.keys);
        EXPECT_TRUE(bPrgRun);
        EXPECT_EQ(host.drawn.back(), "  RUNNIN9  ");
        runToEnd();
        EXPECT_FALSE(bPrgRun);
        EXPECT_EQ(x(), c.x);
        EXPECT_TRUE(GsbRtn.empty());
    }
}

TEST_F(DispatchTest, AMissingLabelStartsNoRunAndShowsItsError) {
    struct Case {
        const char* keys;
        const char* title;
    };
    const Case cases[] = {
        {"GSB D", "ERROR: [GSB] label function."},
        {"GSB 4", "ERROR: [GSB] label function."},
        {"f D", "ERROR: [ f ] [ D ] function."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        host = TestSupport::RecorderHost{};
        GsbRtn = {2, 4}; // left by a stopped run, which R/S may still resume
        keys(c.keys);
        EXPECT_EQ(GsbRtn, (std::vector<int64_t>{2, 4}));
        EXPECT_FALSE(bPrgRun);
        EXPECT_FALSE(host.runTimerOn);
        ASSERT_EQ(host.errorBoxes.size(), 1u);
        EXPECT_EQ(host.errorBoxes[0].first, c.title);
    }
}

TEST_F(DispatchTest, ALabelKeyKeepsTheErrorAStoppedRunLeftPending) {
    enterProgram("f SST A 1 g GSB");
    for (const char* sequence : {"f A", "A"}) {
        SCOPED_TRACE(sequence);
        bUser = std::string_view(sequence) == "A";
        host = TestSupport::RecorderHost{};
        // A run that stopped on an error leaves it pending until the next release.
        GV::SetError("ERROR: [ SQRT ] function.", "Wrong Argument.");
        GsbRtn = {2, 4};
        keys(sequence);
        EXPECT_FALSE(bPrgRun) << "no run over an error not yet shown";
        if (bUser) {
            // The label was found and made current: an R/S from it must not return into the old run.
            EXPECT_TRUE(GsbRtn.empty());
        }
        ASSERT_EQ(host.errorBoxes.size(), 1u);
        EXPECT_EQ(host.errorBoxes[0].first, "ERROR: [ SQRT ] function.");
        EXPECT_FALSE(GV::bError);
    }
}

TEST_F(DispatchTest, AKeyboardGsbReturnsToTheTopInsteadOfIntoAnotherProgram) {
    // Label 2's program ends by keying 9; a call of subroutine 1 (or A, which keys 4 as well) made while
    // label 2's line is current must not return into it, nor into the returns a stopped run left behind.
    enterProgram("f SST 1 4 g GSB f SST 2 9 g GSB f SST A 4 g GSB");
    for (const char* call : {"GSB 1", "f SST 1", "f A", "GSB TAN R/S"}) {
        SCOPED_TRACE(call);
        keys("GTO 2");
        ASSERT_EQ(prgLine, 4);
        GsbRtn = {2, 4};  // left by a run stopped inside a subroutine called from line 4
        IdxReg = Real(1); // GSB I calls label 1; R/S then runs it
        keys("g BSP");
        keys(call);
        runToEnd();
        EXPECT_EQ(x(), 4);
        EXPECT_EQ(Stk[kY].re, 0) << "nothing ran after subroutine 1's RTN";
        EXPECT_TRUE(GsbRtn.empty());
    }
}

TEST_F(DispatchTest, PauseHoldsTheValueAndTheRunGoesOn) {
    enterProgram("f SST A 1 f R/S 2 g GSB");
    keys("f A");
    ASSERT_TRUE(bPrgRun);
    RunController::TickResult r{};
    int ticks = 0;
    while ((r = RunController::Tick()) != RunController::TickResult::PauseStarted && ticks++ < 10) {}
    ASSERT_EQ(r, RunController::TickResult::PauseStarted);
    EXPECT_EQ(host.pauseTimerStarts, 1);
    EXPECT_EQ(RunController::Tick(), RunController::TickResult::Paused);
    RunController::PauseEnd();
    runToEnd();
    EXPECT_EQ(x(), 2);
    EXPECT_EQ(Stk[kY].re, 1);
}

TEST_F(DispatchTest, ProgramModeSwitchSpeaksItsNewState) {
    Settings_Vars::bSpeak = true;
    keys("g R/S");
    EXPECT_TRUE(bPrgMode);
    EXPECT_EQ(host.spoken.back(), "Program Mode ON");
    keys("f R/S");
    EXPECT_EQ(PrgLst[1], "42|31");
    keys("g R/S");
    EXPECT_FALSE(bPrgMode);
    EXPECT_EQ(host.spoken.back(), "Program Mode OFF");
    EXPECT_EQ(PrgLst[2], "") << "P/R is never stored";
}

TEST_F(DispatchTest, ClearProgramEmptiesMemoryOnlyInProgramMode) {
    enterProgram("1 2 3");
    keys("GTO CHS 0 0 2 f RDN");
    EXPECT_EQ(prgLine, 0);
    EXPECT_EQ(PrgLst[1], "1") << "in run mode CLEAR PRGM only goes to line 0";
    keys("g R/S f RDN");
    EXPECT_EQ(PrgLst[1], "");
    EXPECT_EQ(PrgLst[2], "");
}

TEST_F(DispatchTest, SolveAndIntegrateRunFromTheKeyboard) {
    // f(x) = x² − 4: SOLVE from 1 and 3 finds 2; ∫ of it from 0 to 3 is −3.
    enterProgram("f SST 1 g A 4 - g GSB");
    keys("1 ENTER 3 f / 1");
    EXPECT_FALSE(GV::bError) << GV::errMsg;
    EXPECT_NEAR(x(), 2, 1e-9);
    keys("0 ENTER 3 f * 1");
    EXPECT_NEAR(x(), -3, 1e-6);
    EXPECT_TRUE(host.errorBoxes.empty());
}

} // namespace
} // namespace DispatchTests
