// Program-mode entry: the step code each key sequence stores, in insert and replace mode, the keys that act
// at once and store nothing, and the moves of the current line, which never leave it behind the program.

#include "dispatch/calculator_reset.h"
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

// A step joins key codes with bars, and digits stand for themselves: f 7 3 becomes 42|7|3, as f
// has the code 42. The user field switches USER mode on before the keys, which can add a U in
// front, as in U|44|12 for STO B, or exchange the plain and f layers of a letter key.
struct StepCase {
    const char* keys;
    const char* step;
    bool user = false;
};

// clang-format off
const StepCase kSteps[] = {
    // Unshifted keys.
    {"7", "7"}, {"/", "10"}, {"A", "11"}, {"E", "15"}, {"CHS", "16"}, {"*", "20"}, {"SIN", "23"},
    {"COS", "24"}, {"TAN", "25"}, {"EEX", "26"}, {"-", "30"}, {"R/S", "31"}, {"RDN", "33"},
    {"XY", "34"}, {"ENTER", "36"}, {"+", "40"}, {".", "48"}, {"S+", "49"},
    // The f layer.
    {"f 0", "42|0"}, {"f 1", "42|1"}, {"f 2", "42|2"}, {"f 3", "42|3"}, {"f A", "32|11"}, {"f D", "32|14"},
    {"f TAN", "42|25"}, {"f -", "42|30"}, {"f R/S", "42|31"}, {"f GSB", "42|32"}, {"f XY", "42|34"},
    {"f ENTER", "42|36"}, {"f +", "42|40"}, {"f STO", "42|44"}, {"f .", "42|48"}, {"f S+", "42|49"},
    // The g layer.
    {"g 0", "43|0"}, {"g 1", "43|1"}, {"g 2", "43|2"}, {"g 3", "43|3"}, {"g 7", "43|7"}, {"g 8", "43|8"},
    {"g 9", "43|9"}, {"g /", "43|10"}, {"g A", "43|11"}, {"g E", "43|15"}, {"g CHS", "43|16"},
    {"g *", "43|20"}, {"g SIN", "43|23"}, {"g COS", "43|24"}, {"g TAN", "43|25"}, {"g EEX", "43|26"},
    {"g GSB", "43|32"}, {"g RDN", "43|33"}, {"g XY", "43|34"}, {"g BSP", "43|35"}, {"g ENTER", "43|36"},
    {"g +", "43|40"}, {"g STO", "43|44"}, {"g .", "43|48"}, {"g S+", "43|49"},
    // Arguments: digits, the point, letters, (i) and I.
    {"GTO 3", "22|3"}, {"GTO . 3", "22|.3"}, {"GTO B", "22|12"}, {"GTO TAN", "22|25"},
    {"GTO . A", "22|11"}, {"GTO . TAN", "22|25"},
    {"GSB 5", "32|5"}, {"GSB . 0", "32|.0"}, {"GSB C", "32|13"}, {"GSB TAN", "32|25"},
    {"f 4 2", "42|4|2"}, {"f 4 . 2", "42|4|.2"}, {"f 4 A", "42|4|11"}, {"f 4 COS", "42|4|24"}, {"f 4 TAN", "42|4|25"},
    {"f 5 9", "42|5|9"}, {"f 5 COS", "42|5|24"}, {"f 6 . 1", "42|6|.1"}, {"f 6 TAN", "42|6|25"},
    {"f 7 3", "42|7|3"}, {"f 7 TAN", "42|7|25"}, {"f 8 2", "42|8|2"}, {"f 9 TAN", "42|9|25"},
    {"f / 1", "42|10|1"}, {"f / . 3", "42|10|.3"}, {"f / E", "42|10|15"},
    {"f CHS 4", "42|16|4"}, {"f * . 3", "42|20|.3"}, {"f * A", "42|20|11"},
    {"f SST 5", "42|21|5"}, {"f SST . 5", "42|21|.5"}, {"f SST A", "42|21|11"},
    {"f GTO SIN", "42|22|23"}, {"f GTO COS", "42|22|24"}, {"f GTO TAN", "42|22|25"},
    {"f SIN B", "42|23|12"}, {"f SIN COS", "42|23|24"}, {"f SIN TAN", "42|23|25"}, {"f EEX C", "42|26|13"},
    {"g 4 8", "43|4|8"}, {"g 4 TAN", "43|4|25"}, {"g 5 1", "43|5|1"}, {"g 6 3", "43|6|3"}, {"g 6 TAN", "43|6|25"},
    {"g GTO SIN", "43|22|23"}, {"g GTO COS", "43|22|24"}, {"g GTO TAN", "43|22|25"}, {"g - 7", "43|30|7"},
    {"STO 5", "44|5"}, {"STO . 5", "44|.5"}, {"STO B", "44|12"}, {"STO B", "U|44|12", true},
    {"STO COS", "44|24"}, {"STO COS", "U|44|24", true}, {"STO TAN", "44|25"}, {"STO EEX", "44|26"},
    {"STO ENTER", "44|36"}, {"STO S+", "49"},
    {"STO / 1", "44|10|1"}, {"STO / B", "44|10|12"}, {"STO / B", "44|10|12", true}, {"STO * . 2", "44|20|.2"},
    {"STO - COS", "44|30|24"}, {"STO + TAN", "44|40|25"}, {"STO CHS D", "44|16|14"},
    {"STO g A", "44|43|11"}, {"STO g COS", "44|43|24"},
    {"RCL 5", "45|5"}, {"RCL . 9", "45|.9"}, {"RCL C", "45|13"}, {"RCL C", "U|45|13", true},
    {"RCL COS", "45|24"}, {"RCL COS", "U|45|24", true}, {"RCL TAN", "45|25"}, {"RCL EEX", "45|26"},
    {"RCL ENTER", "45|36"}, {"RCL S+", "45|49"},
    {"RCL / 2", "45|10|2"}, {"RCL * COS", "45|20|24"}, {"RCL - . 4", "45|30|.4"}, {"RCL + A", "45|40|11"},
    {"RCL CHS E", "45|16|15"}, {"RCL SIN A", "45|23|11"}, {"RCL SIN COS", "45|23|24"}, {"RCL SIN TAN", "45|23|25"},
    {"RCL g B", "45|43|12"}, {"RCL g COS", "45|43|24"},
    // USER mode exchanges the unshifted and f layers of A to E only.
    {"A", "32|11", true}, {"f A", "11", true}, {"g A", "43|11", true},
    // The point leaves an argument as it found it only up to the next letter, (i) or I.
    {"STO . COS", "44|24"}, {"GTO . STO 5", "44|.5"},
    // Keys a sequence does not take abandon it and store themselves.
    {"f 7 -", "30"}, {"f 7 A", "11"}, {"f 7 A", "32|11", true}, {"f 7 .", "48"}, {"g - TAN", "25"},
    {"f SIN 4", "4"}, {"f CHS COS", "24"}, {"STO SIN", "23"}, {"STO g TAN", "25"}, {"RCL g 5", "5"},
    {"f SST COS", "24"}, {"f GTO 3", "3"}, {"GTO CHS CHS", "16"},
    // The point abandons every sequence it does not extend and is stored as itself.
    {"g 4 .", "48"}, {"GTO CHS .", "48"}, {"f CHS .", "48"}, {"STO CHS .", "48"}, {"STO g .", "48"},
};
// clang-format on

TEST_F(DispatchTest, ProgramModeStoresEachSequenceAsItsStep) {
    for (const StepCase& c : kSteps) {
        SCOPED_TRACE(std::string(c.keys) + (c.user ? " (USER)" : ""));
        CalculatorReset::reset(CalculatorReset::Scope::Factory);
        KeyDispatcher::resetKeys();
        bUser = c.user;
        keys("g R/S");
        // The record is emptied after program mode is entered, so any drawing found later belongs
        // to the sequence under test.
        host.drawn.clear();
        keys(c.keys);
        EXPECT_EQ(PrgLst[1], c.step);
        EXPECT_TRUE(host.drawn.empty()) << "a stored step shows no held display";
        // This matters most for abandoned sequences: f 7 - must leave 30 alone, with no step for
        // the unfinished FIX.
        EXPECT_EQ(PrgLst[2], "") << "one step only";
        EXPECT_EQ(prgLine, 1);
        // With both fields empty no half sequence remains that could join the next key pressed.
        EXPECT_EQ(LastFn, "");
        EXPECT_EQ(parVal, "");
        // A digit such as 7 would show up in X if the key were also carried out.
        EXPECT_EQ(x(), 0) << "nothing computed";
        EXPECT_FALSE(GV::bError) << GV::errMsg;
    }
}

TEST_F(DispatchTest, ProgramModeKeysThatActAtOnceStoreNothing) {
    // The last sequence names a line that an empty memory does not have; it is refused, but its
    // digits must not turn into steps either.
    for (const char* sequence :
         {"f RCL", "g RCL", "f COS", "g SST", "f BSP", "SST", "f RDN", "GTO CHS 0 0 1"}) {
        SCOPED_TRACE(sequence);
        CalculatorReset::reset(CalculatorReset::Scope::Factory);
        KeyDispatcher::resetKeys();
        keys("g R/S");
        keys(sequence);
        EXPECT_TRUE(bPrgMode);
        for (int line = 0; line < 3; ++line)
            EXPECT_EQ(PrgLst[static_cast<size_t>(line)], "");
    }
}

TEST_F(DispatchTest, InsertModeMovesTheFollowingLinesAndReplaceModeOverwrites) {
    enterProgram("1 2 3");
    // The line is chosen in run mode, and entering program mode must keep it.
    keys("GTO CHS 0 0 1 g R/S");
    EXPECT_EQ(prgLine, 1);
    keys("4");
    EXPECT_EQ(PrgLst[2], "4");
    EXPECT_EQ(PrgLst[3], "2") << "insert mode moves the rest down";
    EXPECT_EQ(PrgLst[4], "3");
    Settings_Vars::bPrgIns = false;
    keys("f 7 5");
    EXPECT_EQ(PrgLst[3], "42|7|5") << "replace mode overwrites the next line";
    EXPECT_EQ(PrgLst[4], "3");
    EXPECT_EQ(dspLine, " 003-42, 7, 5");
}

TEST_F(DispatchTest, BackArrowDeletesTheProgramLineAndGoesBack) {
    enterProgram("1 2 3");
    keys("g R/S");
    EXPECT_EQ(prgLine, 0);
    keys("GTO CHS 0 0 2 BSP");
    EXPECT_EQ(PrgLst[1], "1");
    EXPECT_EQ(PrgLst[2], "3");
    EXPECT_EQ(prgLine, 1);
}

TEST_F(DispatchTest, AFullProgramMemoryRefusesTheStep) {
    for (auto& line : PrgLst)
        line = "36";
    PrgLst[0].clear();
    keys("g R/S 5");
    ASSERT_EQ(host.errorBoxes.size(), 1u);
    EXPECT_EQ(host.errorBoxes[0].first, "ERROR: Program Memory Overflow");
    EXPECT_EQ(host.errorBoxes[0].second, "Program Memory Full");
    EXPECT_EQ(PrgLst[1], "36");
}

TEST_F(DispatchTest, StepsPrintTheirListingWhenPrinting) {
    GV::bPrint = true;
    keys("g R/S f SST A");
    ASSERT_FALSE(host.rows.empty());
    // The tape row carries the keys of the whole sequence, label and argument together, and not
    // just the last key pressed.
    EXPECT_EQ(host.rows.back().keys, "[ f ][ LBL ] [ A ]");
}

// ---- The current line stays inside the program ----------------------------------------------------------

enum class Memory { Empty, Short, Full }; // no step; the steps 1 2 3; every line from 1 to 999
// The names are looked up by the value of Memory, so they must stay in the order of its
// enumerators.
const char* const kMemoryNames[] = {"an empty memory", "a program of 3 steps", "a full memory"};

void load(Memory m) {
    const size_t last = m == Memory::Empty ? 0 : m == Memory::Short ? 3 : kPrgLines - 1;
    for (size_t i = 1; i <= last; ++i)
        PrgLst[i] = std::to_string(i % 10);
}

// Looks at every line instead of stopping at the first empty one, so a step behind a gap still
// counts. An empty memory gives 0.
size_t lastStep() {
    size_t last = 0;
    for (size_t i = 1; i < kPrgLines; ++i)
        if (!PrgLst[i].empty()) last = i;
    return last;
}

// Whether the lines from 1 up to the last step all hold one.
bool noEmptyLineInside() {
    for (size_t i = 1; i < lastStep(); ++i)
        if (PrgLst[i].empty()) return false;
    return true;
}

// Each row gives the starting line and the line expected afterwards. A refused GTO leaves the line
// where it was: from 3 in a program of 3 steps, GTO 004 raises the error and stays at 3.
TEST_F(DispatchTest, MovesOfTheCurrentLineStayInsideTheProgram) {
    struct Case {
        Memory memory;
        bool programMode;
        int64_t from;
        const char* keys;
        int64_t line;
        bool error = false;
    };
    // clang-format off
    const Case cases[] = {
        {Memory::Empty, true,  0,   "SST",           0},
        {Memory::Empty, true,  0,   "SST SST",       0},
        {Memory::Empty, true,  0,   "g SST",         0},
        {Memory::Empty, true,  0,   "GTO CHS 0 0 0", 0},
        {Memory::Empty, true,  0,   "GTO CHS 0 0 1", 0, true},
        {Memory::Empty, false, 0,   "SST",           0},
        {Memory::Empty, false, 0,   "f 6 1",         0},   // ISG skips from the keyboard
        {Memory::Empty, false, 0,   "GTO CHS 0 0 5", 0, true},
        {Memory::Short, true,  2,   "SST",           3},
        {Memory::Short, true,  3,   "SST",           0},
        {Memory::Short, true,  0,   "g SST",         3},
        {Memory::Short, true,  3,   "g SST",         2},
        {Memory::Short, true,  0,   "GTO CHS 0 0 3", 3},
        {Memory::Short, true,  3,   "GTO CHS 0 0 4", 3, true},
        {Memory::Short, false, 3,   "SST",           0},   // runs the last step
        {Memory::Short, false, 2,   "f 6 1",         3},
        {Memory::Short, false, 3,   "f 6 1",         0},
        {Memory::Short, false, 3,   "GTO CHS 0 0 4", 3, true},
        {Memory::Full,  true,  999, "SST",           0},
        {Memory::Full,  true,  0,   "g SST",         999},
        {Memory::Full,  true,  0,   "GTO CHS 9 9 9", 999},
        {Memory::Full,  false, 999, "SST",           0},
        {Memory::Full,  false, 999, "f 6 1",         0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.keys) + (c.programMode ? " (program mode)" : " (run mode)") + " from " +
                     std::to_string(c.from) + " in " + kMemoryNames[static_cast<size_t>(c.memory)]);
        CalculatorReset::reset(CalculatorReset::Scope::Factory);
        KeyDispatcher::resetKeys();
        host.errorBoxes.clear();
        // The reset above has emptied the memory, which this step relies on.
        load(c.memory);
        if (c.programMode) keys("g R/S");
        // The line is set after the mode key, so that changing the mode cannot move it away from
        // the intended start.
        prgLine = c.from;
        keys(c.keys);
        EXPECT_EQ(prgLine, c.line);
        // The box count is checked in both directions: a refused move reports once, and an
        // accepted one reports nothing.
        EXPECT_EQ(host.errorBoxes.size(), c.error ? 1u : 0u);
        if (c.error && !host.errorBoxes.empty()) {
            EXPECT_EQ(host.errorBoxes[0].second, "Non-Existen Program Line");
        }
        if (c.memory == Memory::Full) continue; // no room for a step
        // A step keyed next lands right after the line shown, and no empty line comes between.
        if (!c.programMode) keys("g R/S");
        keys("7");
        EXPECT_EQ(PrgLst[static_cast<size_t>(c.line + 1)], "7");
        EXPECT_TRUE(noEmptyLineInside());
    }
}

TEST_F(DispatchTest, WrappingUserAccessesFromTheKeyboardLeaveTheNextProgramIntact) {
    // The keys dimension A as 3 by 3, set R0 and R1 to 1 and switch USER mode on, so every store
    // advances the indices.
    keys("3 ENTER 3 f SIN A f CHS 1 f RCL");
    // Nine stores visit each element of the 3 by 3 matrix once, and the ninth wraps the indices
    // back to 1,1.
    for (int i = 0; i < 9; ++i)
        keys("1 STO A");
    EXPECT_EQ(Regs[0].re, 1);
    EXPECT_EQ(Regs[1].re, 1);
    EXPECT_EQ(prgLine, 0) << "the wrap's skip stays inside the empty program";
    keys("g R/S");
    EXPECT_EQ(dspLine, " 000");
    keys("f SST A 5 g GSB g R/S");
    EXPECT_EQ((std::vector<std::string>{PrgLst[1], PrgLst[2], PrgLst[3]}),
              (std::vector<std::string>{"42|21|11", "5", "43|32"}));
    keys("7 R/S");
    runToEnd();
    EXPECT_EQ(x(), 5);
}

TEST_F(DispatchTest, ARunThatSkipsAtItsLastLineEndsAtTheTop) {
    for (const bool stopAfterTheSkip : {false, true}) {
        SCOPED_TRACE(stopAfterTheSkip ? "stopped by a key after the skip" : "run to its end");
        CalculatorReset::reset(CalculatorReset::Scope::Factory);
        KeyDispatcher::resetKeys();
        enterProgram("1 2 f 6 1"); // ISG 1 on R1 = 0 skips
        press("R/S");
        if (stopAfterTheSkip) {
            // One tick for each of the three lines: the third carries out the ISG at the last
            // line, and the run has not yet noticed its end.
            for (int i = 0; i < 3; ++i)
                RunController::Tick();
            ASSERT_TRUE(bPrgRun);
            // A key pressed during a run stops it, here at the moment when the skip has already
            // gone past the last step.
            press("ENTER");
        }
        runToEnd();
        EXPECT_FALSE(bPrgRun);
        EXPECT_EQ(prgLine, 0);
        keys("g R/S 4");
        EXPECT_EQ(PrgLst[1], "4");
        EXPECT_TRUE(noEmptyLineInside());
    }
    // A full memory skips past its last line, outside memory: the run stops, and R/S runs it again.
    CalculatorReset::reset(CalculatorReset::Scope::Factory);
    load(Memory::Full);
    PrgLst[998] = "36";
    PrgLst[999] = "42|6|1";
    prgLine = 998;
    press("R/S");
    runToEnd();
    EXPECT_EQ(prgLine, 0);
    press("R/S");
    RunController::Tick();
    EXPECT_EQ(prgLine, 2) << "the run starts again at line 1";
}

} // namespace
} // namespace DispatchTests
