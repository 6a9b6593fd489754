/*
 * Runs program steps through ExecuteCommand, which takes the text in PrgLst at prgLine, carries it
 * out and then advances, branches, returns or stops. Tests store step codes, with '|' between the
 * fields, and look at prgLine, the return stack GsbRtn, bPrgRun, the registers and the error
 * globals. The first tests fix where a run starts and ends, the next ones how steps are decoded
 * and how their argument reaches the handlers through parVal. At the end a seeded random test
 * feeds malformed steps and checks after each one that the state keeps its bounds and sizes.
 */
#include "engine/executor.h"

#include "dispatch/calculator_reset.h"
#include "engine/branching.h"
#include "engine/listing.h"
#include "engine/program.h"
#include "engine/run_controller.h"
#include "ground/settings.h"

#include "engine/display.h"
#include "ground/globals.h"
#include "ground/state.h"
#include "tests/support/engine_test.h"
#include "tests/support/test_size.h"

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace Calculator;
namespace GV = Global_Variables;
using TestSupport::EngineTest;
using TestSupport::TapeRow;

class ExecutorTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Set after the base set-up, so that nothing there can undo it. Tests recognise the end of
        // a run by this flag turning false.
        bPrgRun = true;
    }
    // Stores the steps from line 1 on.
    static void program(const std::vector<std::string>& steps) {
        for (size_t i = 0; i < steps.size(); ++i)
            PrgLst[i + 1] = steps[i];
    }
    // Executes the step on `line` once.
    static void execAt(int64_t line, const std::string& step) {
        // The step is written over whatever the line held and stays there. Since prgLine is set
        // first and one step is run, its value afterwards shows where the step led: line + 1 for a
        // plain step.
        PrgLst[static_cast<size_t>(line)] = step;
        prgLine = line;
        ExecuteCommand();
    }
};

TEST_F(ExecutorTest, TheTopOfMemoryIsNeverExecuted) {
    for (int64_t start : {int64_t{0}, int64_t{-1}, int64_t{-5000}}) {
        SCOPED_TRACE(start);
        CalculatorReset::reset(CalculatorReset::Scope::Factory);
        PrgLst[0] = "1";
        PrgLst[1] = "2";
        GsbRtn = {7, 8};
        prgLine = start;
        ExecuteCommand();
        EXPECT_EQ(prgLine, 1);
        EXPECT_TRUE(GsbRtn.empty());
        EXPECT_FALSE(bEdit); // nothing keyed
        ExecuteCommand();
        EXPECT_EQ(prgLine, 2);
        EXPECT_TRUE(bEdit);
    }
}

TEST_F(ExecutorTest, AnEmptyLineOrTheEndOfMemoryEndsTheRunAtTheTopLevel) {
    for (int64_t line : {int64_t{5}, int64_t{1000}, int64_t{123456789}}) {
        SCOPED_TRACE(line);
        // The pass before has ended the run, so the flag has to be set again.
        bPrgRun = true;
        prgLine = line;
        ExecuteCommand();
        EXPECT_FALSE(bPrgRun);
        EXPECT_EQ(prgLine, 0);
        EXPECT_FALSE(GV::bError);
    }
}

TEST_F(ExecutorTest, AnEmptyLineOrTheEndOfMemoryReturnsFromASubroutine) {
    GV::bPrint = true;
    for (int64_t line : {int64_t{5}, int64_t{1000}}) {
        SCOPED_TRACE(line);
        host.rows.clear();
        GsbRtn = {3, 12};
        prgLine = line;
        ExecuteCommand();
        EXPECT_TRUE(bPrgRun);
        // The last element of GsbRtn is the innermost call. It holds the line of the GSB step, 12,
        // so the run goes on at 13 while 3 stays for the outer return. The tape names the stored
        // line, not the one reached.
        EXPECT_EQ(prgLine, 13);
        EXPECT_EQ(GsbRtn, (std::vector<int64_t>{3}));
        EXPECT_EQ(host.rows, (std::vector<TapeRow>{{"[ RTN ]->", "Line: 012"}}));
    }
}

TEST_F(ExecutorTest, RtnAtTheTopLevelStopsAtLineZero) {
    GV::bPrint = true;
    PrgLst[8] = "7";
    prgLine = 8;
    ExecuteCommand(); // a live entry: RTN echoes it first
    // Taken while the 7 is still in X, as the text that the echo row must show.
    const std::string keyed = Global_Methods::DspReg(Stk[kX]);
    execAt(9, "43|32");
    EXPECT_FALSE(bPrgRun);
    EXPECT_FALSE(bEdit);
    EXPECT_EQ(prgLine, 0);
    // The tape shows the line before the one reached, as it does for a subroutine: there 012 led
    // to 13, here -001 leads to 0.
    EXPECT_EQ(host.rows, (std::vector<TapeRow>{{"", keyed}, {"[ RTN ]->", "Line: -001"}}));
}

TEST_F(ExecutorTest, RtnReturnsAfterTheGsbStep) {
    GsbRtn = {12};
    execAt(40, "43|32");
    EXPECT_TRUE(bPrgRun);
    EXPECT_EQ(prgLine, 13);
    EXPECT_TRUE(GsbRtn.empty());
}

TEST_F(ExecutorTest, RtnToTheTopOfMemoryEndsTheRun) {
    // A subroutine started from the keyboard at line 0 pops 0 and stops.
    GsbRtn = {0};
    execAt(40, "43|32");
    EXPECT_FALSE(bPrgRun);
    EXPECT_EQ(prgLine, 0);
}

TEST_F(ExecutorTest, UnrecognisedStepsRaiseARealError) {
    struct Case {
        std::string step;
        int64_t next; // the line after the step on line 20
    };
    const Case cases[] = {
        {"99", 21},     {"21", 21},      {"-3", 21},         {"abc|", 21},    {"42|99", 21},  {"43|4", 21},
        {"42|042", 21}, {"99|1", 21},    {"|", 21},          {"42|99|1", 21}, {"43|7|1", 21}, {"U|46|1", 21},
        {"77|1|2", 21}, {"44|99|5", 21}, {"42|21|11|5", 20}, {"|||", 20},     {"1e400", 21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("step \"" + c.step + "\"");
        GV::bError = false;
        // Old texts are planted so that the checks below prove that both the title and the message
        // are written for this error.
        GV::errTitle = "stale title";
        GV::errMsg = "stale message";
        execAt(20, c.step);
        EXPECT_TRUE(GV::bError);
        EXPECT_EQ(GV::errTitle, "ERROR: Program step");
        EXPECT_EQ(GV::errMsg, "Unrecognized step code.");
        EXPECT_EQ(prgLine, c.next);
    }
}

// Every step the keyboard can store, with the arguments its operation takes: each must reach a handler.
// A handler may refuse its operands; only the executor's own "unknown step" error counts as a failure.
std::vector<std::string> everyKeyableStep() {
    const std::vector<std::string> digits = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    const std::vector<std::string> letters = {"11", "12", "13", "14", "15"};
    // Concatenates the lists in the order given and does not remove duplicates.
    auto join = [](std::initializer_list<std::vector<std::string>> parts) {
        std::vector<std::string> out;
        for (const auto& p : parts)
            out.insert(out.end(), p.begin(), p.end());
        return out;
    };
    std::vector<std::string> dotDigits;
    for (const std::string& d : digits)
        dotDigits.push_back("." + d);
    // Labels are 0 to 9, .0 to .9 and the five letter codes, 25 in all; registers add 24 and 25
    // and so come to 27.
    const std::vector<std::string> labels = join({digits, dotDigits, letters});
    const std::vector<std::string> registers = join({digits, dotDigits, {"24", "25"}, letters});
    const std::vector<std::string> hyp = {"23", "24", "25"};

    struct Form {
        std::string head; // the fields before the argument ("" for one-field steps)
        std::vector<std::string> args;
    };
    // Each form yields its head joined with each of its arguments: "44|40|" with the 27 registers
    // gives 27 steps, from "44|40|0" to "44|40|15". A step that is not covered by a row here is
    // not tried by the test below.
    const std::vector<Form> forms = {
        {"", join({digits, {"10", "11", "12", "13", "14", "15", "16", "20", "23", "24",
                            "25", "26", "30", "31", "33", "34", "36", "40", "48", "49"}})},
        {"42|", {"0", "1", "2", "3", "25", "30", "31", "32", "34", "36", "40", "44", "48", "49"}},
        {"43|", {"0",  "1",  "2",  "3",  "7",  "8",  "9",  "10", "11", "12", "13", "14", "15", "16",
                 "20", "23", "24", "25", "26", "32", "33", "34", "35", "36", "40", "44", "48", "49"}},
        {"44|", join({registers, {"26", "36"}})},
        {"45|", join({registers, {"26", "36", "49"}})},
        {"22|", join({labels, {"25"}})},
        {"32|", join({labels, {"25"}})},
        {"42|4|", registers},
        {"42|5|", registers},
        {"42|6|", registers},
        {"42|7|", join({digits, {"25"}})},
        {"42|8|", join({digits, {"25"}})},
        {"42|9|", join({digits, {"25"}})},
        {"42|10|", labels},
        {"42|16|", digits},
        {"42|20|", labels},
        {"42|21|", labels},
        {"42|22|", hyp},
        {"42|23|", join({letters, {"24", "25"}})},
        {"42|26|", letters},
        {"43|4|", join({digits, {"25"}})},
        {"43|5|", join({digits, {"25"}})},
        {"43|6|", join({digits, {"25"}})},
        {"43|22|", hyp},
        {"43|30|", digits},
        {"44|10|", registers},
        {"44|20|", registers},
        {"44|30|", registers},
        {"44|40|", registers},
        {"44|16|", letters},
        {"44|43|", join({letters, {"24"}})},
        {"45|10|", registers},
        {"45|20|", registers},
        {"45|30|", registers},
        {"45|40|", registers},
        {"45|16|", letters},
        {"45|23|", join({letters, {"24", "25"}})},
        {"45|43|", join({letters, {"24"}})},
        {"U|44|", join({letters, {"24"}})},
        {"U|45|", join({letters, {"24"}})},
    };
    std::vector<std::string> steps;
    for (const Form& f : forms)
        for (const std::string& a : f.args)
            steps.push_back(f.head + a);
    return steps;
}

TEST_F(ExecutorTest, EveryKeyableStepReachesItsHandler) {
    host.abort = true; // a SOLVE or integral gives up at once
    for (const std::string& step : everyKeyableStep()) {
        SCOPED_TRACE("step \"" + step + "\"");
        // Steps leave errors, stack changes and new lines behind, so each one starts from a fresh
        // state. The running flag is then set again, as the fixture does.
        CalculatorReset::reset(CalculatorReset::Scope::Factory);
        bPrgRun = true;
        execAt(20, step);
        // Only the executor's own texts are ruled out. bError is not checked, because a handler
        // that refuses its operands may set it as well.
        EXPECT_NE(GV::errTitle, kBadStepTitle);
        EXPECT_NE(GV::errMsg, kBadStepMsg);
    }
}

TEST_F(ExecutorTest, DigitStepsKeyANumber) {
    program({"1", "2", "48", "5", "36"});
    prgLine = 1;
    for (int i = 0; i < 5; ++i)
        ExecuteCommand();
    EXPECT_EQ(prgLine, 6);
    EXPECT_EQ(Stk[kX].re, 12.5);
    EXPECT_EQ(Stk[kY].re, 12.5);
}

TEST_F(ExecutorTest, OneFieldStepsAreMatchedByTheirNumberValue) {
    // "36.0", "036" and "36x" all read as ENTER; a stored digit reaches number entry as its digit alone.
    program({"4", "036", "2", "40.7", "3.9", "36x"});
    prgLine = 1;
    for (int i = 0; i < 6; ++i)
        ExecuteCommand();
    EXPECT_FALSE(GV::bError) << GV::errMsg;
    // The steps read as 4, ENTER, 2, +, 3, ENTER. The sum 4 + 2 = 6 is lifted by the 3 ("3.9" keys
    // just its 3), and the last ENTER copies the 3, which leaves 3, 3 and 6.
    EXPECT_EQ(Stk[kX].re, 3);
    EXPECT_EQ(Stk[kY].re, 3);
    EXPECT_EQ(Stk[kZ].re, 6);
    EXPECT_EQ(prgLine, 7);
}

TEST_F(ExecutorTest, RunStopStepStopsAndAdvances) {
    GV::bPrint = true;
    // With no live entry there is nothing to echo, so R/S prints its own row alone. The line still
    // advances to 11, and a later start goes on after the stop.
    bEdit = false;
    execAt(10, "31");
    EXPECT_FALSE(bPrgRun);
    EXPECT_EQ(prgLine, 11);
    EXPECT_EQ(host.rows, (std::vector<TapeRow>{{"[R/S]", ""}}));
}

TEST_F(ExecutorTest, RunStopStepEchoesALiveEntryAndKeepsLift) {
    program({"7", "31"});
    prgLine = 1;
    ExecuteCommand();
    GV::bPrint = true;
    // The digit has enabled lift; switching it off shows that R/S ends the entry without touching
    // lift.
    bLift = false;
    ExecuteCommand();
    EXPECT_FALSE(bEdit);
    EXPECT_FALSE(bLift);
    EXPECT_EQ(host.rows, (std::vector<TapeRow>{{"", Global_Methods::DspReg(Stk[kX])}, {"[R/S]", ""}}));
}

TEST_F(ExecutorTest, BranchesAreNotAdvanced) {
    PrgLst[50] = "42|21|11";
    execAt(30, "22|11");
    EXPECT_EQ(prgLine, 50);
    execAt(12, "32|11");
    EXPECT_EQ(prgLine, 50);
    // GSB stores its own line, 12, and not the next one. The return adds the 1, so storing 13 here
    // would skip a step on the way back.
    EXPECT_EQ(GsbRtn, (std::vector<int64_t>{12}));
    // A failed branch leaves the line on the branch step.
    execAt(30, "22|12");
    EXPECT_TRUE(GV::bError);
    EXPECT_EQ(prgLine, 30);
}

TEST_F(ExecutorTest, TheLabelStepIsPassedOver) {
    PrgLst[50] = "42|21|11";
    prgLine = 50;
    ExecuteCommand();
    EXPECT_FALSE(GV::bError) << GV::errMsg;
    EXPECT_EQ(prgLine, 51);
}

TEST_F(ExecutorTest, AFailedTestSkipsTheNextStep) {
    Stk[kX] = Real(3);
    execAt(20, "43|20"); // x=0? with X not zero
    // A false test goes one line further than the normal advance, to 22; a true one leads to 21.
    EXPECT_EQ(prgLine, 22);
    Stk[kX] = Real(0);
    execAt(20, "43|20");
    EXPECT_EQ(prgLine, 21);
}

TEST_F(ExecutorTest, StoreAndRecallStepsPassTheirArgument) {
    Stk[kX] = Real(42);
    execAt(5, "44|7");
    EXPECT_FALSE(GV::bError) << GV::errMsg;
    EXPECT_EQ(Regs[7].re, 42);
    EXPECT_EQ(prgLine, 6);
    Stk[kX] = Real(0.25);
    execAt(5, "44|36");
    EXPECT_EQ(randNum.seed(), 0.25);
    // Dotted registers follow the ten plain ones, so .1 is index 10 + 1 = 11.
    Regs[11] = Real(5);
    execAt(5, "45|.1");
    EXPECT_FALSE(GV::bError) << GV::errMsg;
    EXPECT_EQ(Stk[kX].re, 5);
    // X holds the 5 just recalled and R7 the 42 stored at the start, so the sum is 47.
    execAt(5, "44|40|7"); // STO + 7
    EXPECT_FALSE(GV::bError) << GV::errMsg;
    EXPECT_EQ(Regs[7].re, 47);
    EXPECT_EQ(prgLine, 6);
}

// Steps whose handler reads a plain register from the decoded line get parVal only where they do not end
// entry: after a failure their argument is in parVal all the same, and after a success parVal is empty,
// with printing on and off.
TEST_F(ExecutorTest, ARegisterStepThatFailsLeavesItsArgumentInParVal) {
    struct Case {
        const char* step;
        bool matrixInR3; // R3 holds a descriptor (else 0), X is 0
        bool fails;
        // Compared only when the step fails; after a success parVal must be empty.
        const char* arg;
    };
    const Case cases[] = {
        {"44|10|3", false, true, "3"},    // STO ÷ 3 by X = 0
        {"45|10|3", false, true, "3"},    // RCL ÷ 3: X ÷ R3 = 0 ÷ 0
        {"44|40|3", true, true, "3"},     // STO + into a descriptor
        {"45|40|.3", false, false, ".3"}, // RCL + .3
        {"44|40|3", false, false, "3"},   // STO + 3
        {"45|3", true, false, "3"},       // RCL of a descriptor: the value as it is
        {"42|5|3", false, false, "3"},    // DSE
        {"42|6|.3", false, false, ".3"},  // ISG
        {"42|21|11", false, false, "11"}, // LBL
    };
    for (const bool print : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.step) + (print ? ", printing" : ""));
            CalculatorReset::reset(CalculatorReset::Scope::Factory);
            bPrgRun = true;
            GV::bPrint = print;
            // The descriptor placed in R3 names matrix A with one row and one column, so a matrix
            // of that size has to exist.
            Matrix.write('A') = Mtx(1, 1);
            Regs[3] = c.matrixInR3 ? RegStruct{"mA", 1, 1} : Real(0);
            Stk[kX] = Real(0);
            // The old text shows that parVal is written whatever the outcome: it must become the
            // argument or empty, but never stay "stale".
            parVal = "stale";
            execAt(5, c.step);
            EXPECT_EQ(GV::bError, c.fails) << GV::errMsg;
            EXPECT_EQ(parVal, c.fails ? c.arg : "");
        }
    }
}

// GTO reads its label from its line and has parVal written only for its general paths: GTO I and a label
// not found end alike with printing off and on, and never read what parVal held before the step.
TEST_F(ExecutorTest, AGtoStepsGeneralPathsGetItsArgument) {
    struct Case {
        const char* step;
        double index; // I
        int64_t line; // the line after the step, run from line 30
        // An empty text means that the step must succeed; the check on bError is derived from it.
        const char* errMsg;
    };
    const Case cases[] = {
        {"22|2", 0, 40, ""},                              // the label found, LBL 2 on line 40
        {"22|25", 2, 40, ""},                             // GTO I: the label I names
        {"22|25", -7, 7, ""},                             // a negative I: that line
        {"22|25", 99, 30, "Non-Existent Program Label."}, // an I that names no label
        {"22|9", 0, 30, "Label '9' Not Found."},
    };
    for (const bool print : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.step) + " with I " + std::to_string(c.index) +
                         (print ? ", printing" : ""));
            CalculatorReset::reset(CalculatorReset::Scope::Factory);
            bPrgRun = true;
            GV::bPrint = print;
            PrgLst[40] = "42|21|2";
            IdxReg = Real(c.index);
            parVal = "stale";
            execAt(30, c.step);
            EXPECT_EQ(prgLine, c.line);
            EXPECT_EQ(GV::bError, *c.errMsg != '\0') << GV::errMsg;
            if (GV::bError) {
                EXPECT_EQ(GV::errMsg, c.errMsg);
            }
            // Here parVal is empty after a failure too, unlike the register steps above, which
            // leave their argument in it.
            EXPECT_EQ(parVal, "");
        }
    }
}

TEST_F(ExecutorTest, AnArgumentFreeTwoFieldStepStillGetsItsField) {
    // RAN# takes no argument; its step "42|36" is executed with parVal "36" all the same.
    randNum.setSeed(0.5);
    execAt(5, "42|36");
    EXPECT_FALSE(GV::bError) << GV::errMsg;
    EXPECT_GE(Stk[kX].re, 0.0);
    EXPECT_LT(Stk[kX].re, 1.0);
    EXPECT_EQ(prgLine, 6);
}

// Random program texts and step codes, as a hand-edited file could hold them.
class RandomSteps {
  public:
    // The C++ standard fixes the output of mt19937_64 for a given seed, so a failing round can be
    // run again with the same steps.
    explicit RandomSteps(uint64_t seed) : rng_(seed) {}

    // About one code in four is a run of loose characters. The others are fields joined by '|',
    // which look more like real steps and so get further into the handlers.
    std::string code() { return pick(4) == 0 ? bytes() : fields(); }

    // Taking the remainder, rather than using a standard distribution, gives the same values with
    // each standard library. n must be above 0, or the remainder divides by zero.
    int64_t below(int64_t n) { return static_cast<int64_t>(rng_() % static_cast<uint64_t>(n)); }
    size_t pick(size_t n) { return static_cast<size_t>(rng_() % n); }

  private:
    std::mt19937_64 rng_;

    std::string fields() {
        static const std::vector<std::string> prefixes = {"42", "43", "44", "45", "U",
                                                          "22", "32", "",   "99", "4"};
        static const std::vector<std::string> odd = {".3",  "A",   "",    "-1",          "1e400",
                                                     "042", "7.5", "nan", "\xE2\x80\xA2"};
        // The last entry has twenty digits and is too large for a 64-bit integer, as "1e400" above
        // is for a double. Reading such fields must not upset the executor.
        static const std::vector<std::string> args = {
            "0",  "5",  ".0", ".9", "11", "12", "15", "24",
            "25", "26", "36", "49", "",   "x",  "-3", "99999999999999999999"};
        const size_t n = 1 + pick(4) + (pick(10) == 0 ? 1 : 0); // now and then more than three fields
        std::string out;
        for (size_t i = 0; i < n; ++i) {
            if (i > 0) out += '|';
            // In a step of several fields the first comes from the prefixes and the last from args
            // or, one time in three, from odd. Middle fields and single ones are mostly numbers
            // from 0 to 49.
            if (i == 0 && n > 1)
                out += prefixes[pick(prefixes.size())];
            else if (i == n - 1 && n > 1)
                out += pick(3) == 0 ? odd[pick(odd.size())] : args[pick(args.size())];
            else
                out += pick(5) == 0 ? odd[pick(odd.size())] : std::to_string(below(50));
        }
        // Matrix transforms can grow a matrix without bound in size, and time: not what this test is about.
        if (out.starts_with("42|16|")) out = "36";
        return out;
    }

    std::string bytes() {
        // Repeating a character makes it more likely: '|' stands here four times and '.' three
        // times, so field breaks and points turn up often.
        static const std::string alphabet = "0123456789||||...--+eEU AZ\t\xE2\x80\xA2\xFF";
        std::string out;
        // The length runs from 0 to 12, so empty steps come up as well.
        for (int64_t i = below(13); i > 0; --i)
            out += alphabet[pick(alphabet.size())];
        return out;
    }
};

// A failed ASSERT leaves just this function, so the caller has to wrap the call in
// ASSERT_NO_FATAL_FAILURE to stop the test. prgLine may be anything from -1 to kPrgLines, but the
// stack, the registers and the program memory must keep their sizes.
void expectStateIntact() {
    ASSERT_GE(prgLine, -1);
    ASSERT_LE(prgLine, kPrgLines);
    ASSERT_LE(GsbRtn.size(), kMaxReturnDepth);
    ASSERT_EQ(Stk.size(), 5u);
    ASSERT_EQ(Regs.size(), 100u);
    ASSERT_EQ(PrgLst.size(), 1000u);
}

TEST_F(ExecutorTest, RandomProgramsNeverBreakTheState) {
    const int kRounds = TestSize::rounds(2500, 500);
    constexpr int kStepsPerRound = 80;
    constexpr int kListingsPerRound = 120;
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<RegStruct> indexes = {Real(5),
                                            Real(-12),
                                            Real(std::nan("")),
                                            Real(inf),
                                            Real(-inf),
                                            Real(1e300),
                                            Real(-1e300),
                                            Real(24.5),
                                            Real(13),
                                            RegStruct{"mC", 2, 2},
                                            RegStruct{"mZ", 1, 1},
                                            RegStruct{"m", 0, 0}};
    RandomSteps random(20240601);
    host.abort = true; // a SOLVE or integral among the random steps gives up at once
    host.clockStepMs = 1;
    for (int round = 0; round < kRounds; ++round) {
        // The full reset comes only every hundredth round, so program lines, stack and registers
        // carry over and mix with new steps. Matrices and the recorded output are emptied in each
        // round, or they would pile up.
        if (round % 100 == 0) CalculatorReset::reset(CalculatorReset::Scope::Factory);
        Matrix.clear();
        host.rows.clear();
        host.messages.clear();
        host.sounds.clear();
        host.drawn.clear();
        GV::bPrint = random.pick(4) == 0;
        Settings_Vars::bFast = random.pick(2) == 0;
        for (int i = 0; i < 20; ++i)
            PrgLst[static_cast<size_t>(random.below(kPrgLines))] = random.code();
        IdxReg = indexes[random.pick(indexes.size())];
        Regs[static_cast<size_t>(random.below(kRegCount))] = indexes[random.pick(indexes.size())];
        GsbRtn.clear();
        for (int64_t i = random.below(4); i > 0; --i)
            GsbRtn.push_back(random.below(kPrgLines));
        // Gives -1 to kPrgLines, the same range that expectStateIntact accepts, so rounds also
        // start at the top and past the end of memory.
        prgLine = random.below(kPrgLines + 2) - 1;
        bPrgRun = true;
        for (int step = 0; step < kStepsPerRound; ++step) {
            // Cleared before each step, so that an error found below belongs to this step.
            GV::bError = false;
            if (random.pick(10) == 0) {
                // About one step in ten goes through the run controller instead. If that starts a
                // pause, the pause is ended at once, since no timer does it here.
                if (RunController::Tick() == RunController::TickResult::PauseStarted)
                    RunController::PauseEnd();
                bPrgRun = true;
            } else {
                ExecuteCommand();
            }
            bPause = false;
            ASSERT_NO_FATAL_FAILURE(expectStateIntact()) << "round " << round << ", step " << step;
            if (GV::bError) {
                // A step may fail, but an error must come with both a title and a message.
                ASSERT_FALSE(GV::errTitle.empty()) << "round " << round << ", step " << step;
                ASSERT_FALSE(GV::errMsg.empty()) << "round " << round << ", step " << step;
            }
        }
        const int64_t line = prgLine;
        // The round can stop on a line outside memory, so this also tries the program display with
        // such lines. prgLine is put back afterwards.
        DisplayPrg();
        prgLine = line;
        for (int i = 0; i < kListingsPerRound; ++i) {
            const std::string code = random.code();
            // Malformed text must still be listed as something: the key sequence is empty exactly
            // when the code is empty, so a bad line does not vanish from a listing.
            ASSERT_EQ(PrgToKeySeq(code).empty(), code.empty()) << code;
        }
        for (const std::string& text : PrgLst)
            ASSERT_EQ(PrgToKeySeq(text).empty(), text.empty()) << text;
    }
}

} // namespace
