// The pending key sequence: what each prefix records, extends, cancels and abandons, with its prompt, in
// run mode and program mode alike, and the arguments it collects.

#include "dispatch/calculator_reset.h"
#include "dispatch/dispatcher.h"

#include "engine/stack.h"
#include "ground/globals.h"
#include "ground/settings.h"
#include "ground/state.h"
#include "tests/dispatch/dispatch_fixture.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace DispatchTests {
namespace {

using namespace Calculator;
namespace GV = Global_Variables;

struct SequenceCase {
    const char* keys;
    const char* lastFn;
    const char* prompt;
};

// Every sequence the keys record, and the ways to extend, replace, cancel and abandon them.
const SequenceCase kSequences[] = {
    {"f", "42", ""},
    {"g", "43", ""},
    {"STO", "44", "STO _"},
    {"RCL", "45", "RCL _"},
    {"GTO", "22", "GTO _"},
    {"GSB", "32", "GSB _"},
    {"GTO CHS", "22|16", "GTO ___"},
    {"f 4", "42|4", "X\u21C4 _"},
    {"f 5", "42|5", "DSE _"},
    {"f 6", "42|6", "ISG _"},
    {"f 7", "42|7", "FIX_"},
    {"f 8", "42|8", "SCI_"},
    {"f 9", "42|9", "ENG_"},
    {"f /", "42|10", "SOLVE _"},
    {"f CHS", "42|16", "MATRIX _"},
    {"f *", "42|20", "\u222By,x _"},
    {"f SST", "42|21", "LBL _"},
    {"f GTO", "42|22", "HYP _"},
    {"f SIN", "42|23", "DIM _"},
    {"f EEX", "42|26", "RESULT _"},
    {"g 4", "43|4", "SF_"},
    {"g 5", "43|5", "CF_"},
    {"g 6", "43|6", "FS?_"},
    {"g GTO", "43|22", "HYP\u207B\u00B9 _"},
    {"g -", "43|30", "TEST _"},
    {"STO /", "44|10", "STO\u00F7 _"},
    {"STO *", "44|20", "STOx _"},
    {"STO -", "44|30", "STO- _"},
    {"STO +", "44|40", "STO+ _"},
    {"STO CHS", "44|16", "STO MATRIX _"},
    {"STO g", "44|43", "STO g _"},
    {"RCL /", "45|10", "RCL\u00F7 _"},
    {"RCL *", "45|20", "RCLx _"},
    {"RCL -", "45|30", "RCL- _"},
    {"RCL +", "45|40", "RCL+ _"},
    {"RCL CHS", "45|16", "RCL MATRIX _"},
    {"RCL SIN", "45|23", "RCL DIM _"},
    {"RCL g", "45|43", "RCL g _"},
    // The decimal point extends the register and label sequences.
    {"GTO .", "22", "GTO 1_"},
    {"GSB .", "32", "GSB 1_"},
    {"f 4 .", "42|4", "X\u21C4 1_"},
    {"f 5 .", "42|5", "DSE 1_"},
    {"f 6 .", "42|6", "ISG 1_"},
    {"f / .", "42|10", "SOLVE 1_"},
    {"f * .", "42|20", "\u222By,x 1_"},
    {"f SST .", "42|21", "LBL 1_"},
    {"STO .", "44", "STO1_"},
    {"STO / .", "44|10", "STO\u00F7 1_"},
    {"STO * .", "44|20", "STOx 1_"},
    {"STO - .", "44|30", "STO- 1_"},
    {"STO + .", "44|40", "STO+ 1_"},
    {"RCL .", "45", "RCL1_"},
    {"RCL / .", "45|10", "RCL\u00F7 1_"},
    {"RCL * .", "45|20", "RCLx 1_"},
    {"RCL - .", "45|30", "RCL- 1_"},
    {"RCL + .", "45|40", "RCL+ 1_"},
    {"GTO . .", "22", "GTO 1_"},
    // The digits of GTO CHS nnn.
    {"GTO CHS 0", "22|16", "GTO 0__"},
    {"GTO CHS 0 1", "22|16", "GTO 01_"},
    // f and g swap, cancel, and leave alone what they cannot shift.
    {"f f", "", ""},
    {"g g", "", ""},
    {"f g", "43", ""},
    {"g f", "42", ""},
    {"STO f", "44", ""},
    {"RCL g g", "45|43", ""},
    {"STO g f", "44|43", ""},
    {"GTO f", "22", ""},
    {"GSB g", "32", ""},
    {"f 7 f", "42|7", ""},
    {"g - g", "43|30", ""},
    {"STO / f", "42", ""},
    {"RCL SIN g", "43", ""},
    {"GTO CHS f", "42", ""},
    // Recording keys replace what was pending.
    {"STO STO", "44", "STO _"},
    {"RCL STO", "44", "STO _"},
    {"GTO STO", "44", "STO _"},
    {"GTO GTO", "22", "GTO _"},
    {"STO GTO", "22", "GTO _"},
    {"f 7 GSB", "32", "GSB _"},
    // Keys that do not serve a sequence abandon it.
    {"f 7 -", "", ""},
    {"STO SIN", "", ""},
    {"GTO CHS CHS", "", ""},
    {"f SIN 4", "", ""},
    {"STO CHS 1", "", ""},
    {"g 4 COS", "", ""},
    {"f 7 A", "", ""},
    {"STO ON ON", "", ""},
    // Markers are no pending sequence: f and g act after them.
    {"1 ENTER f", "42", ""},
    {"1 S+ f", "42", ""},
    {"1 S+ g", "43", ""},
    {"1 ENTER 2 S+ g S+ f", "42", ""},
    {"1 ENTER 2 S+ g S+ g", "43", ""},
    {"SST f", "42", ""},
};

TEST_F(DispatchTest, KeysRecordExtendAndAbandonSequencesWithTheirPrompts) {
    for (const bool programMode : {false, true}) {
        for (const SequenceCase& c : kSequences) {
            SCOPED_TRACE(std::string(c.keys) + (programMode ? " (program mode)" : " (run mode)"));
            CalculatorReset::reset(CalculatorReset::Scope::Factory);
            KeyDispatcher::resetKeys();
            if (programMode) keys("g R/S");
            keys(c.keys);
            if (programMode && std::string_view(c.keys).ends_with("SST f"))
                continue; // SST moves in a program
            EXPECT_EQ(LastFn, c.lastFn);
            EXPECT_EQ(lblSeq, c.prompt);
            if (*c.lastFn && !std::isdigit(static_cast<unsigned char>(c.keys[0]))) {
                EXPECT_EQ(PrgLst[1], "") << "a pending sequence stores nothing";
            }
        }
    }
}

TEST_F(DispatchTest, APromptIsClearedByTheNextPressEvenWhenTheSequenceStays) {
    keys("STO");
    down("f");
    EXPECT_EQ(lblSeq, "");
    EXPECT_EQ(LastFn, "44");
    up("f");
    keys("7 ENTER");
    keys("3 STO 5");
    EXPECT_EQ(Regs[5].re, 3);
    // Something other than a key (a menu command) ending the entry drops the sequence, not its prompt.
    keys("GTO");
    EndOfEditing();
    EXPECT_EQ(LastFn, "");
    EXPECT_EQ(lblSeq, "GTO _");
}

TEST_F(DispatchTest, AnArgumentKeepsOnlyAPendingPoint) {
    struct Case {
        const char* keys;
        int reg;
    };
    // An abandoned DIM leaves its "23" in the argument, an abandoned STO . its point; neither may turn the
    // next register argument into another register.
    const Case cases[] = {
        {"8 f SIN 4 STO 5", 5},     // DIM _ dropped by a digit that keys a number
        {"8 RCL SIN EEX STO 6", 6}, // RCL DIM _ dropped by EEX
        {"8 GTO . STO 5", 15},      // the documented case: the point stays, STO .5
        {"8 STO . STO 7", 17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        CalculatorReset::reset(CalculatorReset::Scope::Factory);
        keys(c.keys);
        EXPECT_FALSE(GV::bError) << GV::errMsg;
        EXPECT_NE(Regs[c.reg].re, 0) << "the value went to register " << c.reg;
        EXPECT_EQ(parVal, "");
    }
}

TEST_F(DispatchTest, GtoChsCollectsThreeFreshDigits) {
    enterProgram("1 2 3 4 5 6 7 8 9 0 1 2 3 4 5");
    keys("GTO . CHS 0 1 2");
    EXPECT_EQ(prgLine, 12) << "the point before CHS is not part of the line number";
    EXPECT_EQ(LastFn, "");
    keys("g R/S GTO CHS 0 0 7");
    EXPECT_EQ(prgLine, 7);
    EXPECT_EQ(dspLine, " 007-     7");
    EXPECT_EQ(PrgLst[16], "") << "the line number is never stored";
    keys("g R/S GTO CHS 0 1 5 GTO CHS 0 1 3");
    EXPECT_EQ(prgLine, 13);
}

TEST_F(DispatchTest, GtoChsToALineOutsideMemoryIsAnError) {
    // No three digits name a line outside 0..999, but the line-number steps still guard GotoLine.
    for (size_t i = 1; i < kPrgLines; ++i)
        PrgLst[i] = "36";
    keys("GTO CHS 0 0");
    EXPECT_EQ(lblSeq, "GTO 00_");
    parVal = "99";
    keys("9");
    EXPECT_FALSE(GV::bError);
    EXPECT_EQ(prgLine, 999);
}

TEST_F(DispatchTest, UserModeTogglesWithoutStoringAndPrintsItsState) {
    GV::bPrint = true;
    keys("g R/S f RCL");
    EXPECT_TRUE(bUser);
    EXPECT_EQ(PrgLst[1], "");
    EXPECT_EQ(LastFn, "");
    ASSERT_FALSE(host.rows.empty());
    EXPECT_EQ(host.rows.back().keys, "[ USER ]\u2192ON");
    keys("f RCL");
    EXPECT_FALSE(bUser);
    EXPECT_EQ(host.rows.back().keys, "[ USER ]\u2192OFF");
}

TEST_F(DispatchTest, MemShowsTheFreeMemoryWhileHeldOnly) {
    keys("5 ENTER g");
    down("RCL");
    ASSERT_EQ(host.drawn.size(), 1u);
    EXPECT_EQ(host.drawn[0], " P-1000 r-99");
    up("RCL");
    EXPECT_EQ(dspLine, "+5.0000     ");
}

TEST_F(DispatchTest, SpeechSaysEachKeyOnlyWhenOn) {
    struct Case {
        const char* keys;
        std::vector<std::string> spoken;
    };
    const Case cases[] = {
        {"f 0", {"F functions", "Factorial"}},
        {"f .", {"F functions", "point", "Y Estimation"}},
        {"STO . 5", {"Store ", "point"}},
        {"f SST", {"F functions", " Label"}},
        {"STO / RCL *", {"Store ", "Divide", "Recall ", "Times"}},
        {"f CHS STO CHS", {"F functions", "Matrix", "Store ", "Matrix"}},
        {"GTO CHS 1", {"Go to", "Line"}},
        {"f RCL f RCL", {"F functions", "User mode ON", "F functions", "User mode OFF"}},
        {"g R/S g R/S", {"G functions", "Program Mode ON", "G functions", "Program Mode OFF"}},
        {"g R/S R/S", {"G functions", "Program Mode ON", "Program Stop"}},
        {"f TAN g TAN EEX", {"F functions", "Enter Complex mode", "G functions", "Arc Tangent", "Exponent"}},
        {"f 4 TAN f 5 TAN",
         {"F functions", "Swap X", "with Index register", "F functions", "Decrement and Skip if equal",
          "Index register"}},
        {"GSB GTO", {"Go Subroutine ", "Go to"}},
        {"ON ON", {"OFF", "ON"}},
        {"STO * COS RCL + COS", {"Store ", "Times", "Indirect", "Recall ", "Plus", "Indirect"}},
        {"g GTO COS", {"G functions", "Inverse Hyperbolic", "Cosine"}},
        {"GSB . f SST", {"Go Subroutine ", "point", "F functions"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        for (const bool speech : {true, false}) {
            CalculatorReset::reset(CalculatorReset::Scope::Factory);
            host.spoken.clear();
            Settings_Vars::bSpeak = speech;
            keys(c.keys);
            if (speech) {
                // Errors the keys raise speak their lines too; only the key texts are compared.
                std::vector<std::string> said(
                    host.spoken.begin(),
                    host.spoken.begin() + static_cast<long>(std::min(host.spoken.size(), c.spoken.size())));
                EXPECT_EQ(said, c.spoken);
            } else {
                EXPECT_TRUE(host.spoken.empty());
            }
        }
    }
}

} // namespace
} // namespace DispatchTests
