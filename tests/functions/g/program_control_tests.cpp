/*
 * Exercises the back-step, program-mode and memory-report keys by setting prgLine and the program
 * lines in PrgLst directly, then reading the resulting line, the display text, the tape and the
 * spoken text. Back-step and program mode change prgLine, while the memory key counts the empty
 * lines.
 */
#include "engine/display.h"
#include "engine/entry.h"
#include "functions/g/program_control.h"
#include "ground/globals.h"
#include "ground/settings.h"
#include "ground/state.h"
#include "tests/support/engine_test.h"

#include <string>
#include <vector>

using namespace Calculator;
using TestSupport::EngineTest;
using TestSupport::TapeRow;
namespace GV = Global_Variables;

namespace {

using ProgramControlTest = EngineTest;

TEST_F(ProgramControlTest, BackStepMovesUpAndWrapsToTheLastUsedLine) {
    for (int line = 1; line <= 37; ++line)
        PrgLst[static_cast<size_t>(line)] = "36";
    struct Case {
        int64_t from;
        int64_t to;
    };
    for (const Case c : {Case{5, 4}, Case{1, 0}, Case{0, 37}, Case{-1, 37}}) {
        SCOPED_TRACE("from " + std::to_string(c.from));
        prgLine = c.from;
        Key4321();
        EXPECT_EQ(prgLine, c.to);
    }
}

TEST_F(ProgramControlTest, BackStepWithEmptyMemoryStaysAtTheTop) {
    prgLine = 0;
    Key4321();
    EXPECT_EQ(prgLine, 0);
    PrgLst[0] = "36"; // line 0 takes part in the scan
    Key4321();
    EXPECT_EQ(prgLine, 0);
}

TEST_F(ProgramControlTest, BackStepShowsTheProgramLineInRunMode) {
    PrgLst[3] = "42|21|11";
    prgLine = 4;
    Stk[kX] = Real(7);
    GV::bPrint = true;
    // Opens a number entry, so the back-step has something to end and echo; the rows from the
    // digit itself are cleared next.
    Key0_9("8");
    host.rows.clear();
    Key4321();
    // Copied because DisplayPrg writes dspLine again; equal texts mean the back-step had already
    // shown the program line.
    const std::string shown = dspLine;
    DisplayPrg();
    EXPECT_EQ(shown, dspLine);
    EXPECT_FALSE(bPrgMode);
    EXPECT_FALSE(bEdit);
    ASSERT_EQ(host.rows.size(), 2u);
    EXPECT_EQ(host.rows[0].keys, "");
    EXPECT_EQ(host.rows[1], (TapeRow{"[ BST ] ", ""}));
}

TEST_F(ProgramControlTest, ProgramModeOnKeepsTheLineAndClearsEveryMarker) {
    GV::bPrint = true;
    prgLine = 25;
    bLift = false;
    LastFn = "49";
    Key4331();
    EXPECT_TRUE(bPrgMode);
    EXPECT_EQ(prgLine, 25);
    EXPECT_EQ(LastFn, "");
    EXPECT_FALSE(bLift);
    ASSERT_EQ(host.rows.size(), 1u);
    EXPECT_EQ(host.rows[0], (TapeRow{"[ P/R ] -> ON", ""}));

    Key4331();
    EXPECT_FALSE(bPrgMode);
    EXPECT_EQ(prgLine, 0);
    EXPECT_FALSE(bLift);
    ASSERT_EQ(host.rows.size(), 2u);
    EXPECT_EQ(host.rows[1], (TapeRow{"[ P/R ] -> OFF", Global_Methods::DspReg(Stk[kX])}));
}

TEST_F(ProgramControlTest, ProgramModeOnFromNoLineShowsLineZero) {
    prgLine = -1;
    Key4331();
    EXPECT_EQ(prgLine, 0);
    EXPECT_EQ(dspLine.substr(0, 4), " 000");
}

TEST_F(ProgramControlTest, ProgramModeDuringEntryKeepsLiftDisabled) {
    Key0_9("3");
    // Set after the digit key, so that the value checked below does not depend on what that key
    // does to lift.
    bLift = false;
    GV::bPrint = true;
    host.rows.clear();
    Key4331();
    EXPECT_FALSE(bEdit);
    EXPECT_FALSE(bLift);
    ASSERT_EQ(host.rows.size(), 1u); // no echo
}

TEST_F(ProgramControlTest, MemCountsFreeLinesIncludingLineZero) {
    struct Case {
        int used;
        const char* text;
        const char* spoken;
    };
    Settings_Vars::bSpeak = true;
    GV::bPrint = true;
    for (const Case c :
         {Case{0, " P-1000 r-99", "1000"}, Case{5, " P-995 r-99", "995"}, Case{905, " P-095 r-99", "095"}}) {
        SCOPED_TRACE(c.text);
        for (auto& line : PrgLst)
            line.clear();
        for (int line = 1; line <= c.used; ++line)
            PrgLst[static_cast<size_t>(line)] = "40";
        host.rows.clear();
        host.spoken.clear();
        Key4345();
        EXPECT_EQ(dspLine, c.text);
        ASSERT_EQ(host.rows.size(), 1u);
        EXPECT_EQ(host.rows[0], (TapeRow{"[ MEM ] ", c.text}));
        ASSERT_EQ(host.spoken.size(), 1u);
        // Speech gives the number of registers, 100, while the display shows the highest register
        // number, 99.
        EXPECT_EQ(host.spoken[0], std::string(c.spoken) + " Free program lines, 100 storage registers");
    }
}

TEST_F(ProgramControlTest, MemIsSilentWithoutSpeech) {
    // Relies on speech being off when a test starts, although the test above turns it on.
    Key4345();
    EXPECT_TRUE(host.spoken.empty());
}

} // namespace
