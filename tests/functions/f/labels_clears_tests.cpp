/*
 * Exercises the label, pause and clear keys by calling their handlers directly on the shared
 * calculator globals and reading those globals back. A test first sets what a handler depends on,
 * such as parVal, the stack, the mode flags and the lift flag, then calls it and compares the
 * state it left. With GV::bPrint set, host.rows collects the tape, so a test that keys a number
 * first empties it before the call it measures.
 */
#include "engine/display.h"
#include "engine/entry.h"
#include "functions/f/labels_clears.h"
#include "ground/globals.h"
#include "ground/settings.h"
#include "ground/state.h"
#include "tests/support/engine_test.h"

#include <limits>
#include <string>
#include <vector>

using namespace Calculator;
using TestSupport::EngineTest;
using TestSupport::TapeRow;
namespace GV = Global_Variables;

namespace {

using LabelsClearsTest = EngineTest;

TEST_F(LabelsClearsTest, LabelPrintsItsNameAndEnablesLift) {
    struct Case {
        const char* arg;
        const char* keys;
    };
    GV::bPrint = true;
    // Arguments 11 and 15 are printed as the letter keys A and E, while 7 and .3 are printed as
    // they stand.
    for (const Case c : {Case{"11", "[ LBL ] [ A ]"}, Case{"15", "[ LBL ] [ E ]"}, Case{".3", "[ LBL ] .3"},
                         Case{"7", "[ LBL ] 7"}}) {
        SCOPED_TRACE(c.arg);
        host.rows.clear();
        Stk[kX] = Real(4);
        // Starts false so that the true found afterwards can only come from the handler.
        bLift = false;
        parVal = c.arg;
        Key4221();
        EXPECT_EQ(Stk[kX], Real(4));
        EXPECT_TRUE(bLift);
        ASSERT_EQ(host.rows.size(), 1u);
        EXPECT_EQ(host.rows[0], (TapeRow{c.keys, ""}));
    }
}

TEST_F(LabelsClearsTest, PauseOnlyWhileRunning) {
    GV::bPrint = true;
    Key0_9("5");
    bLift = false;
    host.rows.clear();
    Key4231();
    EXPECT_FALSE(bPause);
    EXPECT_FALSE(bEdit);
    EXPECT_TRUE(bLift);
    EXPECT_TRUE(host.rows.empty());

    // In a running program the same key sets bPause, prints X and leaves the lift flag as it was,
    // where the first call enabled it.
    bPrgRun = true;
    bLift = false;
    Key4231();
    EXPECT_TRUE(bPause);
    EXPECT_FALSE(bLift);
    ASSERT_EQ(host.rows.size(), 1u);
    EXPECT_EQ(host.rows[0], (TapeRow{"[PSE] \u2192", Global_Methods::DspReg(Stk[kX])}));
}

TEST_F(LabelsClearsTest, ClearProgramEmptiesMemoryOnlyInProgramMode) {
    for (int line = 0; line < 30; ++line)
        PrgLst[static_cast<size_t>(line)] = "40";
    // A pending return that has to survive both calls, even the one that empties the program.
    GsbRtn = {5};
    prgLine = 25;
    GV::bPrint = true;
    Key4233();
    EXPECT_EQ(prgLine, 0);
    EXPECT_EQ(PrgLst[0], "40");
    EXPECT_EQ(PrgLst[29], "40");
    ASSERT_EQ(host.rows.size(), 1u);
    EXPECT_EQ(host.rows[0], (TapeRow{"Clear [PRGM]", ""}));

    bPrgMode = true;
    prgLine = 25;
    Key4233();
    for (const auto& line : PrgLst)
        EXPECT_TRUE(line.empty());
    EXPECT_EQ(prgLine, 0);
    EXPECT_EQ(dspLine.substr(0, 4), " 000");
    EXPECT_EQ(GsbRtn, std::vector<int64_t>{5});
}

TEST_F(LabelsClearsTest, ClearRegistersKeepsStackMatricesAndFlags) {
    for (auto& r : Regs)
        r = RegStruct{"c", 3, 4};
    IdxReg = RegStruct{"mA", 1, 1};
    Matrix.write('A') = Mtx(1, 1, 2.0);
    bFlag[3] = true;
    Stk[kLastX] = Real(8);
    GV::bPrint = true;
    Stk[kX] = Real(0);
    // Leaves an entry open, so the clear first prints the 5 as a row without a key name and then
    // its own row.
    Key0_9("5");
    bLift = false;
    host.rows.clear();
    Key4234();
    for (const auto& r : Regs)
        EXPECT_EQ(r, Real(0));
    EXPECT_EQ(IdxReg, Real(0));
    EXPECT_EQ(Stk[kX].re, 5);
    EXPECT_EQ(Stk[kLastX], Real(8));
    EXPECT_EQ(Matrix['A'], Mtx(1, 1, 2.0));
    EXPECT_TRUE(bFlag[3]);
    EXPECT_FALSE(bLift);
    ASSERT_EQ(host.rows.size(), 2u);
    EXPECT_EQ(host.rows[0], (TapeRow{"", Global_Methods::DspReg(Stk[kX])}));
    EXPECT_EQ(host.rows[1], (TapeRow{"Clear [ REG ]", Global_Methods::DspReg(Stk[kX])}));
}

TEST_F(LabelsClearsTest, ClearPrefixShowsTheMantissaDigits) {
    struct Case {
        double x;
        int64_t digits;
        const char* shown;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // The digits are rounded to the requested count and lose sign and exponent: 2/3 at 10 digits
    // ends in 7, and -123.456 shows a plus. Infinity shows zeros.
    const std::vector<Case> cases = {
        {-123.456, 10, "+1234560000"},
        {0, 10, "+0000000000"},
        {2.0 / 3.0, 10, "+6666666667"},
        {1e-200, 12, "+100000000000"},
        {3.14159265358979, 16, "+3141592653589790"},
        {inf, 10, "+0000000000"},
    };
    GV::bPrint = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        host.rows.clear();
        Settings_Vars::nDigits = c.digits;
        Stk[kX] = Real(c.x);
        LastFn = "49";
        bLift = false;
        Key4235();
        EXPECT_EQ(dspLine, c.shown);
        EXPECT_EQ(LastFn, "");
        EXPECT_FALSE(bLift);
        EXPECT_EQ(Stk[kX], Real(c.x));
        ASSERT_EQ(host.rows.size(), 1u);
        EXPECT_EQ(host.rows[0], (TapeRow{"[ PREFIX ]", c.shown}));
    }
}

TEST_F(LabelsClearsTest, ClearPrefixShowsADescriptorsRowCount) {
    Matrix.write('B') = Mtx(3, 2);
    // The 3 in the descriptor's real part is what gets shown.
    Stk[kX] = RegStruct{"mB", 3, 2};
    Key4235();
    EXPECT_EQ(dspLine, "+3000000000");
}

} // namespace
