// Run-mode keys: number entry and the operations of each layer, the arguments (i) and I, EEX, the held
// element displays, SST and BST, and the ON key.

#include "dispatch/calculator_reset.h"
#include "dispatch/dispatcher.h"

#include "engine/program.h"
#include "ground/globals.h"
#include "ground/settings.h"
#include "ground/state.h"
#include "tests/dispatch/dispatch_fixture.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace DispatchTests {
namespace {

using namespace Calculator;
namespace GV = Global_Variables;

// A row that leaves y out still checks something: Y's real part must then be 0.
struct ValueCase {
    const char* keys;
    double x;
    double y = 0;
};

// clang-format off
const ValueCase kValues[] = {
    {"1 2 . 5", 12.5},
    {"1 2 ENTER 3 +", 15},
    {"5 ENTER 2 -", 3},
    {"6 ENTER 3 /", 2},
    {"4 ENTER 2 . 5 *", 10},
    {"2 EEX 3", 2000},
    {"2 EEX 3 CHS", 0.002},
    {"1 2 3 BSP", 12},
    {"5 CHS", -5},
    {"3 ENTER 4 XY", 3, 4},
    {"1 ENTER 2 ENTER 3 RDN", 2, 1},
    {"1 ENTER 2 ENTER 3 g RDN", 0, 3},
    {"9 A", 3},
    {"2 g A", 4},
    {"1 0 0 g C", 2},
    {"1 0 0 C", 1e100},
    {"2 ENTER 3 D", 8},
    {"4 E", 0.25},
    {"2 0 0 ENTER 1 0 g D", 20, 200},
    {"3 g CHS", 3},
    {"3 CHS g CHS", 3},
    {"2 . 7 f STO", 0.7},
    {"2 . 7 g STO", 2},
    {"4 f 0", 24},
    {"5 ENTER 2 f +", 20, 0},
    {"5 ENTER 2 g +", 10, 0},
    {"g EEX", std::numbers::pi},
    {"7 STO 1 2", 2, 7},            // STO 1 completes on its digit; the 2 keys a new number
    {"7 STO 1 RCL 1 +", 14},
    {"7 STO . 5 0 RCL . 5", 7, 0},
    {"6 STO 2 3 STO / 2 RCL 2", 2, 3},
    {"6 STO 2 3 STO * 2 RCL 2", 18, 3},
    {"6 STO 2 3 STO - 2 RCL 2", 3, 3},
    {"6 STO 2 3 STO + 2 RCL 2", 9, 3},
    {"8 STO 3 2 RCL / 3", 0.25, 8},
    {"8 STO 3 2 RCL - 3", -6, 8},
    {"5 STO TAN 0 RCL TAN", 5, 0},  // I
    {"3 STO TAN 9 STO COS 0 RCL 3", 9, 0}, // (i) through I = 3
    {"1 ENTER 2 S+", 1, 1},         // n
    {"1 ENTER 2 S+ RCL S+", 2, 1},  // Σx and Σy
    {"7 f 7 3 4", 4, 7},            // FIX 3 completes; the 4 keys a number
    {"9 f 7 -", -9},                // − abandons FIX _ and subtracts: 0 − 9
    {"1 ENTER 2 STO S+", 1, 1},     // STO Σ+ is Σ+
    {"4 STO 1 5 STO BSP 6", 56, 4}, // ← while STO waits inside a number: STO is gone, the number goes on
    {"1 2 f 7 . 3", 12.3},          // the point abandons FIX _ also inside a number
    {"1 2 STO CHS . 5", 12.5},      // and STO MATRIX _
    {"1 2 GTO CHS . 5", 12.5},      // and GTO ___
};
// clang-format on

TEST_F(DispatchTest, RunModeKeysComputeOnTheStack) {
    // SetUp runs once for the whole table, so each row resets the calculator itself; otherwise
    // registers, flags and the display format set by one row would reach the next.
    for (const ValueCase& c : kValues) {
        SCOPED_TRACE(c.keys);
        CalculatorReset::reset(CalculatorReset::Scope::Factory);
        KeyDispatcher::resetKeys();
        keys(c.keys);
        // The tolerance is relative above 1 and absolute below it: 1E100 may be off by 1E88, while
        // 0.25 must agree within 1E-12.
        EXPECT_NEAR(x(), c.x, 1e-12 * std::max(1.0, std::fabs(c.x)));
        EXPECT_NEAR(Stk[kY].re, c.y, 1e-12 * std::max(1.0, std::fabs(c.y)));
        EXPECT_FALSE(GV::bError) << GV::errTitle << " " << GV::errMsg;
    }
}

// The text is compared blank for blank. A number fills twelve characters, with any exponent in the
// last three, while the matrix descriptor and the program listing are not padded to that width.
TEST_F(DispatchTest, TheDisplayAfterTheReleaseFollowsEntryAndFormat) {
    struct Case {
        const char* keys;
        const char* shown;
    };
    // In the ENG row, 12345 is 12.345E3 with its exponent held to a multiple of three; the count 1
    // allows one digit after the first, which leaves 12. and +03.
    const Case cases[] = {
        {"1 2 . 5", "+12.5       "},
        {"1 2 . 5 ENTER", "+12.5000    "},
        {"1 2 3 CHS", "-123.       "},
        {"2 EEX 5 CHS", "+2.      -05"},
        {"EEX", "+1.      +00"},
        {".", "+0.         "},
        {"f 7 2 1 ENTER 3 /", "+0.33       "},
        {"f 8 2 1 2 3 4 ENTER", "+1.23    +03"},
        {"f 9 1 1 2 3 4 5 ENTER", "+12.     +03"},
        {"2 ENTER 3 f SIN A RCL CHS A", "A 2, 3"},
        {"g R/S 5 f 7 2", " 002-42, 7, 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        CalculatorReset::reset(CalculatorReset::Scope::Factory);
        keys(c.keys);
        EXPECT_EQ(dspLine, c.shown);
    }
}

// STO leaves 7 in X and RCL pushes the second 7, so 14 shows that both keys reached R5 although
// USER mode is on.
TEST_F(DispatchTest, UserModeLeavesRegisterArgumentsAlone) {
    bUser = true;
    keys("7 STO 5 RCL 5 +");
    EXPECT_EQ(Regs[5].re, 7);
    EXPECT_EQ(x(), 14);
}

TEST_F(DispatchTest, ModesAndFlagsFromTheirKeys) {
    keys("g 4 8");
    EXPECT_TRUE(bFlag[8]);
    // The digit 8 has two roles here: after g 5 it is the flag number, and after a g of its own it
    // selects radians.
    keys("g 5 8 g 8");
    EXPECT_FALSE(bFlag[8]);
    EXPECT_EQ(GV::angMode, "RAD");
    keys("f 8 2");
    EXPECT_EQ(Settings_Vars::fixMode, "SCI");
    EXPECT_EQ(Settings_Vars::nDecs, 2);
    // The count 6 differs from the 2 set just before, so it can have come only from I.
    keys("6 STO TAN f 7 TAN");
    EXPECT_EQ(Settings_Vars::fixMode, "FIX");
    EXPECT_EQ(Settings_Vars::nDecs, 6) << "FIX I takes its count from I";
}

// The f or g before GTO chooses between the function and its inverse, and the last key chooses
// which of the three it is.
TEST_F(DispatchTest, HyperbolicFunctionsTakeTheirFunctionFromTheKey) {
    struct Case {
        const char* keys;
        double x;
    };
    // Each inverse gets an argument inside its real domain: acosh needs at least 1, and atanh a
    // magnitude below 1.
    const Case cases[] = {
        {"1 f GTO SIN", std::sinh(1.0)},  {"1 f GTO COS", std::cosh(1.0)},
        {"1 f GTO TAN", std::tanh(1.0)},  {"1 g GTO SIN", std::asinh(1.0)},
        {"2 g GTO COS", std::acosh(2.0)}, {"0 . 5 g GTO TAN", std::atanh(0.5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        CalculatorReset::reset(CalculatorReset::Scope::Factory);
        keys(c.keys);
        EXPECT_NEAR(x(), c.x, 1e-12);
    }
}

TEST_F(DispatchTest, ComplexEntryAndTheImaginaryPartWhileHeld) {
    // Y becomes the real part and X the imaginary part, so X holds 1 + 2i and flag 8, complex
    // mode, is set.
    keys("1 ENTER 2 f TAN");
    EXPECT_TRUE(bFlag[8]);
    EXPECT_EQ(x(), 1);
    EXPECT_EQ(Stk[kX].im, 2);
    // f is pressed and released first and COS is then only pressed, so that the display can be
    // examined before the release.
    keys("f");
    down("COS");
    ASSERT_FALSE(host.drawn.empty());
    EXPECT_EQ(host.drawn.back(), "+2.0000") << "the imaginary part while held";
    up("COS");
    // The release brings the real part back as the ordinary padded line; the held text is drawn
    // without padding.
    EXPECT_EQ(dspLine, "+1.0000     ");
    EXPECT_TRUE(host.errorBoxes.empty());
}

TEST_F(DispatchTest, TheImaginaryPartWithoutComplexModeIsAnErrorAfterTheRelease) {
    keys("5 f");
    down("COS");
    // The flag is checked while the key is still down, as it marks work left for the release.
    EXPECT_TRUE(GV::buUpEvent);
    up("COS");
    ASSERT_EQ(host.errorBoxes.size(), 1u);
    EXPECT_EQ(host.errorBoxes[0].first, "ERROR: [( i )] operation");
}

// A 2-by-3 matrix C with the index registers at row 2, column 3 and 7 in X and Y.
class ElementTest : public DispatchTest {
  protected:
    // The keys dimension C as 2 by 3, put 2 in R0 and 3 in R1, and leave 7 in both X and Y. The
    // recorder is then replaced by an empty one, so a test counts only its own drawings and spoken
    // texts. Speech is switched on because the tests read what was spoken.
    void SetUp() override {
        DispatchTest::SetUp();
        keys("2 ENTER 3 f SIN C 2 STO 0 3 STO 1 7 ENTER");
        host = TestSupport::RecorderHost{};
        Settings_Vars::bSpeak = true;
    }
    // Row and column count from 1 as on the display, while the matrix counts from 0: element 2,3
    // is at(1, 2).
    double element(char letter, int row, int col) { return Matrix[letter].at(row - 1, col - 1); }
};

TEST_F(ElementTest, StoreShowsTheElementWhileHeldAndSpeaksIt) {
    keys("STO");
    down("C");
    // SetUp emptied the recorder, so the one drawing must come from this press, and it is there
    // before the key is released.
    ASSERT_EQ(host.drawn.size(), 1u);
    EXPECT_EQ(host.drawn[0], "C 2,3");
    EXPECT_EQ(host.spoken.back(), "Matrix C 2,3");
    up("C");
    EXPECT_EQ(element('C', 2, 3), 7);
    EXPECT_EQ(Regs[0].re, 2) << "plain STO does not advance";
    EXPECT_EQ(dspLine, "+7.0000     ");
}

TEST_F(ElementTest, UserModeStoreShowsTheElementBeforeAdvancing) {
    bUser = true;
    keys("STO C");
    // R0 and R1 already hold 1,1 at this point, so the drawn 2,3 shows that the position was read
    // before the indices advanced. From 2,3 in a 2 by 3 matrix both the column and the row wrap.
    EXPECT_EQ(host.drawn.back(), "C 2,3");
    EXPECT_EQ(element('C', 2, 3), 7);
    EXPECT_EQ(Regs[0].re, 1) << "past the last element: back to 1,1";
    EXPECT_EQ(Regs[1].re, 1);
}

TEST_F(ElementTest, UserModeIndirectAccessWithANumberInIIsThePlainOne) {
    bUser = true;
    keys("4 STO TAN 7 STO COS RCL COS");
    EXPECT_TRUE(host.drawn.empty());
    EXPECT_EQ(Regs[4].re, 7);
    EXPECT_EQ(x(), 7);
    EXPECT_EQ(Regs[0].re, 2) << "a register access advances no index";
    EXPECT_EQ(Regs[1].re, 3);
}

TEST_F(ElementTest, StoGAndRclGAddressTheElementByYAndX) {
    // The stack holds 9, 1, 2 from Z to X: Y gives the row, X the column, and the stored value
    // comes from Z. Position 1,2 differs from the 2,3 in R0 and R1, so using those by mistake
    // would show.
    keys("9 ENTER 1 ENTER 2 STO g C");
    EXPECT_EQ(host.drawn.back(), "C 1,2");
    EXPECT_EQ(element('C', 1, 2), 9);
    keys("1 ENTER 2 RCL g C");
    EXPECT_EQ(host.drawn.back(), "C 1,2");
    EXPECT_EQ(x(), 9);
}

TEST_F(ElementTest, RclDimAndMatrixDescriptorsShowNoElement) {
    // RCL DIM returns two numbers, the rows in Y and the columns in X, so there is no single
    // element to show while the key is held.
    keys("RCL SIN C");
    EXPECT_TRUE(host.drawn.empty());
    EXPECT_EQ(host.spoken.back(), "Matrix C");
    EXPECT_EQ(x(), 3);
    EXPECT_EQ(Stk[kY].re, 2);
    keys("RCL CHS C");
    // The type tag tells a descriptor from a number: m followed by the matrix letter.
    EXPECT_EQ(Stk[kX].Ty, "mC");
    EXPECT_EQ(host.spoken.back(), "C");
}

TEST_F(ElementTest, IndirectStoreShowsTheElementOnlyWhenIHoldsADescriptor) {
    keys("4 STO TAN 7 STO COS");
    EXPECT_TRUE(host.drawn.empty()) << "a number in I addresses a register";
    EXPECT_EQ(Regs[4].re, 7);
    host = TestSupport::RecorderHost{};
    keys("RCL CHS C STO TAN 5 STO COS");
    ASSERT_EQ(host.drawn.size(), 1u);
    EXPECT_EQ(host.drawn[0], "C 2,3");
    EXPECT_EQ(element('C', 2, 3), 5);
    // Earlier keys of the sequence speak too, so only the last two entries are compared.
    const std::vector<std::string> tail(host.spoken.end() - 2, host.spoken.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"Indirect", "Matrix C 2,3"}));
    host.drawn.clear();
    keys("RCL SIN COS");
    EXPECT_TRUE(host.drawn.empty()) << "RCL DIM (i) never holds an element";
}

TEST_F(ElementTest, IndirectStoGShowsItsKeyCodeInPlaceOfALetter) {
    // The stack holds 6, 2, 1, so 6 goes to row 2, column 1 of the matrix named by I. The key
    // itself carries no matrix letter, and the display shows 24, the code of COS in stored steps.
    keys("RCL CHS C STO TAN 6 ENTER 2 ENTER 1 STO g COS");
    EXPECT_EQ(host.drawn.back(), "24 2,1");
    EXPECT_EQ(host.spoken.back(), "Store Matrix element 2,1");
    EXPECT_EQ(element('C', 2, 1), 6);
    keys("2 ENTER 1 RCL g COS");
    EXPECT_EQ(host.spoken.back(), "Recall Indirect Matrix element 2,1");
    EXPECT_EQ(x(), 6);
}

TEST_F(ElementTest, PositionsShowAsPlainNumbers) {
    struct Case {
        double row, col;
        const char* shown;
    };
    // Negative zero shows without its sign, fractions are not cut off, and a very large index
    // takes an exponent. Several of these positions lie outside the 2 by 3 matrix, so just the
    // drawn text is checked.
    const Case cases[] = {
        {2, 3, "C 2,3"},        {-2, 0, "C -2,0"}, {-0.0, 12, "C 0,12"}, {2.5, 1e-3, "C 2.5,0.001"},
        {1e22, 7, "C 1e+22,7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        // The registers are written directly so that values such as -0.0 reach the display code
        // unchanged.
        Regs[0] = Real(c.row);
        Regs[1] = Real(c.col);
        keys("STO C");
        EXPECT_EQ(host.drawn.back(), c.shown);
    }
}

TEST_F(ElementTest, TheElementShowsAlsoWhenItsAccessFails) {
    // Row 9 is outside the two rows of C. The press still shows 9,3, and the one error box is
    // counted after the release.
    keys("9 STO 0 STO");
    down("C");
    EXPECT_EQ(host.drawn.back(), "C 9,3");
    up("C");
    EXPECT_EQ(host.errorBoxes.size(), 1u);
}

TEST_F(DispatchTest, SstInRunModeShowsTheLineWhileHeldAndRunsItAtTheRelease) {
    enterProgram("f SST A 5 ENTER");
    keys("GTO A");
    ASSERT_EQ(prgLine, 1);
    press("SST"); // the label
    EXPECT_EQ(prgLine, 2);
    down("SST");
    EXPECT_EQ(host.drawn.back(), " 002-     5");
    EXPECT_EQ(x(), 0) << "nothing runs while the key is held";
    up("SST");
    EXPECT_EQ(x(), 5);
    EXPECT_EQ(prgLine, 3);
    EXPECT_EQ(dspLine, "+5.0000     ");
    EXPECT_EQ(LastFn, "");
}

TEST_F(DispatchTest, SstAtAnEmptyLineGoesToLineOne) {
    enterProgram("7");
    PrgLst[3] = "8"; // an empty line inside the program, as a listing may leave one
    keys("GTO CHS 0 0 2");
    down("SST");
    EXPECT_EQ(host.drawn.back(), " 002");
    EXPECT_EQ(prgLine, 0);
    up("SST");
    EXPECT_EQ(prgLine, 1);
    EXPECT_EQ(x(), 0);
}

TEST_F(DispatchTest, SstInProgramModeAdvancesAtTheReleaseAndPrints) {
    enterProgram("1 2");
    GV::bPrint = true;
    keys("g R/S");
    // Entering program mode may have drawn something, so the record is emptied before the press is
    // examined.
    host.drawn.clear();
    down("SST");
    EXPECT_TRUE(host.drawn.empty()) << "nothing drawn at the press";
    EXPECT_EQ(prgLine, 0);
    up("SST");
    EXPECT_EQ(prgLine, 1);
    EXPECT_EQ(dspLine, " 001-     1");
    EXPECT_EQ(host.rows.back(), (TestSupport::TapeRow{"[ 1 ]", " 001-     1"}));
    keys("SST SST");
    EXPECT_EQ(prgLine, 0) << "from the last step to the top";
    EXPECT_EQ(dspLine, " 000");
    keys("SST");
    EXPECT_EQ(prgLine, 1);
    // Line and step are set directly, as keying a whole memory full would be slow. The line after
    // the last one does not exist, so SST must go to 0.
    prgLine = kLastPrgLine;
    PrgLst[static_cast<size_t>(kLastPrgLine)] = "36";
    keys("SST");
    EXPECT_EQ(prgLine, 0) << "past the last line the display shows line 0";
    EXPECT_EQ(dspLine, " 000");
}

TEST_F(DispatchTest, BstShowsThePreviousLineWhileHeld) {
    enterProgram("1 2 3");
    for (const bool programMode : {true, false}) {
        SCOPED_TRACE(programMode);
        if (programMode) keys("g R/S");
        prgLine = 2;
        keys("g");
        down("SST");
        EXPECT_EQ(prgLine, 1);
        EXPECT_EQ(host.drawn.back(), " 001-     1");
        up("SST");
        // Program mode keeps the listing on display after the release, whereas run mode returns to
        // X.
        EXPECT_EQ(dspLine, programMode ? " 001-     1" : "+0.0000     ");
        if (programMode) keys("g R/S");
    }
    EXPECT_EQ(PrgLst[4], "") << "BST stores nothing";
}

TEST_F(DispatchTest, GtoAndGsbIMoveToTheLabelInIAndRunNothing) {
    enterProgram("f SST 5 7 g GSB");
    keys("5 STO TAN GTO TAN");
    EXPECT_EQ(prgLine, 1);
    EXPECT_FALSE(bPrgRun);
    keys("GTO CHS 0 0 0 GSB TAN");
    EXPECT_EQ(prgLine, 1);
    EXPECT_FALSE(bPrgRun) << "GSB I starts no run";
    keys("GTO CHS 0 0 0 f SST A");
    EXPECT_EQ(prgLine, 0) << "f LBL with a letter from the keyboard only labels";
    EXPECT_FALSE(bPrgRun);
    EXPECT_TRUE(host.drawn.empty());
}

TEST_F(DispatchTest, OnSwitchesOffAndOnKeepingTheCalculator) {
    Settings_Vars::bSpeak = true;
    // This leaves both an open number and an unfinished STO, and the first ON must end the two of
    // them.
    keys("4 2 STO");
    bFlag[9] = true;
    keys("ON");
    EXPECT_TRUE(GV::bOFF);
    EXPECT_FALSE(bFlag[9]) << "the overflow blink stops";
    EXPECT_EQ(LastFn, "") << "the pending STO is dropped";
    EXPECT_FALSE(bEdit);
    keys("ON");
    EXPECT_FALSE(GV::bOFF);
    EXPECT_EQ(x(), 42);
    EXPECT_EQ(host.spoken.back(), "ON");
    // Each ON reports once to the host: menus hidden when switching off, shown again when
    // switching on.
    EXPECT_EQ(host.menusShown, (std::vector<bool>{false, true}));
}

TEST_F(DispatchTest, OnEndsTheOverflowBlinkOfAnXTooLargeToShow) {
    // 1E50 times itself is 1E100. Only the display is limited, so X must still hold the full
    // product after both ON presses.
    keys("1 EEX 5 0 ENTER *");
    ASSERT_TRUE(bFlag[9]) << "1E+100 shows as the largest number and blinks";
    keys("ON");
    EXPECT_TRUE(GV::bOFF);
    EXPECT_FALSE(bFlag[9]) << "not set again when the display is rebuilt";
    keys("ON");
    EXPECT_FALSE(GV::bOFF);
    EXPECT_FALSE(bFlag[9]);
    EXPECT_DOUBLE_EQ(x(), 1e100) << "X stays as it was";
}

TEST_F(DispatchTest, OnQuitsWhenSoSet) {
    Settings_Vars::bOnKeyQuit = true;
    Settings_Vars::bSpeak = true;
    bFlag[9] = true;
    keys("ON");
    // Quitting replaces switching off: the host is asked once, and neither the off state nor the
    // menus change.
    EXPECT_EQ(host.quits, 1);
    EXPECT_FALSE(GV::bOFF);
    EXPECT_FALSE(bFlag[9]);
    EXPECT_EQ(host.spoken.back(), "Exit");
    EXPECT_TRUE(host.menusShown.empty());
}

TEST_F(DispatchTest, FAndGOnOpenHelpAndSettingsAndStoreNothing) {
    keys("g R/S 1 f ON g ON");
    EXPECT_EQ(host.helpPages, 1);
    EXPECT_EQ(host.settingsWindows, 1);
    EXPECT_EQ(PrgLst[2], "");
    EXPECT_EQ(LastFn, "");
    EXPECT_FALSE(GV::bOFF);
}

} // namespace
} // namespace DispatchTests
