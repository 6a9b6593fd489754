/*
 * Drives the DSE, ISG and exchange keys against registers, I, indirect targets and matrix
 * elements, both as direct handler calls and as steps of a stored program. A counter packs three
 * numbers into one: the integer part is the count, the first three decimals are the final value
 * and the next two are the step, with 00 meaning 1. The handler writes the new count back with its
 * fraction intact and reports the end of the loop by advancing prgLine once more. Tests therefore
 * set prgLine before the call and read it afterwards.
 */
#include "engine/executor.h"
#include "engine/run_controller.h"
#include "functions/f/loop_counters.h"
#include "ground/globals.h"
#include "ground/settings.h"
#include "ground/state.h"
#include "tests/support/engine_test.h"

#include <cmath>
#include <tuple>

using namespace Calculator;
using TestSupport::EngineTest;

class LoopCountersTest : public EngineTest {};
using TestSupport::TapeRow;
namespace GV = Global_Variables;

namespace {
// Runs DSE (or ISG) on register 5 holding v; returns the new value and whether the next line was skipped.
std::pair<double, bool> step(bool dse, double v) {
    Regs[5] = Real(v);
    parVal = "5";
    // The handler moves the line only when it skips, so 11 means skipped and 10 means not.
    prgLine = 10;
    dse ? Key4205() : Key4206();
    return {Regs[5].re, prgLine == 11};
}
} // namespace

TEST_F(LoopCountersTest, LoopCounterSteps) {
    struct Case {
        bool dse;
        double before, after;
        // ISG skips once the new count is greater than the final value, DSE once it is less than
        // or equal to it. For example, 10.010 steps to 11, which is past 10, while 100.0005 has
        // final 0 and step 50 and lands on 50 without a skip.
        bool skip;
    } cases[] = {
        {false, 1.010, 2.010, false},
        {false, 10.010, 11.010, true},
        {true, 2, 1, false},
        {true, 1, 0, true},
        {true, 0, -1, true},
        {true, -3.005, -4.005, true},
        {false, 5.6, 6.6, false},
        {true, 100.0005, 50.0005, false},
        {true, 10.00002, 8.00002, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.before) + (c.dse ? " DSE" : " ISG"));
        GV::bError = false;
        auto [after, skipped] = step(c.dse, c.before);
        EXPECT_FALSE(GV::bError);
        // The decimals have no exact binary form, so the result is compared within a tolerance.
        EXPECT_NEAR(after, c.after, 1e-12);
        EXPECT_EQ(skipped, c.skip);
    }
}

// A whole counter steps by one and is compared with zero, exactly: the sign of a zero it reaches and the
// largest counts included, as a program step (its register decoded with its line) and as a key.
TEST_F(LoopCountersTest, AWholeCounterCountsExactly) {
    // With no fraction the final value is 0 and the step 1. The last case is 2^53, where adding 1
    // rounds back to the same double, so the count stands still but still skips because it is
    // above 0.
    struct Case {
        bool dse;
        double before, after;
        bool skip;
    } cases[] = {
        {true, 1, 0.0, true},
        {true, 2, 1, false},
        {true, 0.0, -1, true},
        {true, -0.0, -1, true},
        {false, -1, 0.0, false},
        {false, -0.0, 1, true},
        {false, -5, -4, false},
        {true, 9999999999.0, 9999999998.0, false},
        {true, 1e10, 9999999999.0, false},
        {false, 9007199254740992.0, 9007199254740992.0, true},
    };
    for (const bool inProgram : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(c.before) + (c.dse ? " DSE" : " ISG") +
                         (inProgram ? " in a program" : ""));
            GV::bError = false;
            double after = 0.0;
            bool skipped = false;
            if (inProgram) {
                Regs[5] = Real(c.before);
                PrgLst[10] = c.dse ? "42|5|5" : "42|6|5";
                prgLine = 10;
                ExecuteCommand();
                after = Regs[5].re;
                // ExecuteCommand itself moves on by one line, so a skip ends at 12 here and not at
                // 11 as with the key.
                skipped = prgLine == 12;
            } else {
                std::tie(after, skipped) = step(c.dse, c.before);
            }
            EXPECT_FALSE(GV::bError);
            EXPECT_EQ(after, c.after);
            // Plain equality treats 0.0 and -0.0 as the same, so the sign needs its own check.
            EXPECT_EQ(std::signbit(after), std::signbit(c.after));
            EXPECT_EQ(skipped, c.skip);
        }
    }
}

TEST_F(LoopCountersTest, IsgLoopRunsUntilTheCountExceedsTheFinal) {
    Regs[5] = Real(1.010);
    parVal = "5";
    int skips = 0, runs = 0;
    for (int i = 0; i < 10; ++i) {
        // Reset on each pass so that a 1 after the call can only be a skip.
        prgLine = 0;
        parVal = "5";
        Key4206();
        (prgLine == 1 ? skips : runs)++;
    }
    // Ten presses take the count from 1 to 11. The nine results 2 to 10 stay within the final
    // value 10, and only 11 skips.
    EXPECT_EQ(runs, 9);
    EXPECT_EQ(skips, 1);
    EXPECT_NEAR(Regs[5].re, 11.01, 1e-12);
}

TEST_F(LoopCountersTest, LoopCounterKeepsTagAndImaginaryPart) {
    bFlag[8] = true;
    Regs[5] = RegStruct{"c", 3, 4};
    parVal = "5";
    prgLine = 0;
    Key4206();
    // Only the real part counts: 3 becomes 4, which is above a final value of 0 and so skips,
    // while the imaginary 4 is kept.
    EXPECT_EQ(Regs[5], (RegStruct{"c", 4, 4}));
    EXPECT_EQ(prgLine, 1);
}

TEST_F(LoopCountersTest, LoopCounterTargets) {
    // I itself
    IdxReg = Real(2);
    // Argument 25 means the index register itself, and 24 means the register whose number it
    // holds.
    parVal = "25";
    Key4205();
    EXPECT_EQ(IdxReg, Real(1));
    // (i) with I = 25 steps register 25
    IdxReg = Real(25);
    Regs[25] = Real(3);
    parVal = "24";
    Key4206();
    EXPECT_EQ(Regs[25], Real(4));
    EXPECT_EQ(IdxReg, Real(25));
    // (i) with I = 100
    IdxReg = Real(100);
    parVal = "24";
    prgLine = 0;
    Key4206();
    EXPECT_TRUE(GV::bError);
    EXPECT_EQ(GV::errTitle, "ERROR: [ISG] operation.");
    EXPECT_EQ(GV::errMsg, "Index out of bound");
    // A refused step must not skip, or a program would go on past its loop as if the count had
    // ended.
    EXPECT_EQ(prgLine, 0);
    // .3 is register 13
    GV::bError = false;
    Regs[13] = Real(7);
    parVal = ".3";
    Key4205();
    EXPECT_EQ(Regs[13], Real(6));
}

TEST_F(LoopCountersTest, LoopCounterOnMatrixElements) {
    Matrix.write('A') = Mtx(3, 3);
    Matrix.write('A').at(1, 2) = 5;
    // R0 and R1 hold the row and column counted from one, so 2 and 3 reach at(1, 2).
    Regs[0] = Real(2);
    Regs[1] = Real(3);
    parVal = "11";
    Key4205();
    EXPECT_FALSE(GV::bError);
    EXPECT_EQ(Matrix['A'].at(1, 2), 4);
    // A descriptor in the register points at the element (R0, R1) of its matrix.
    Matrix.write('B') = Mtx(2, 3, 2.0);
    Regs[5] = RegStruct{"mB", 2, 3};
    parVal = "5";
    Key4205();
    EXPECT_EQ(Matrix['B'].at(1, 2), 1);
    EXPECT_EQ(Regs[5], (RegStruct{"mB", 2, 3}));
    // Outside the matrix
    Regs[0] = Real(9);
    parVal = "11";
    Key4205();
    EXPECT_TRUE(GV::bError);
    EXPECT_EQ(GV::errMsg, "Index out of bounds.");
}

TEST_F(LoopCountersTest, LoopCounterTapeRow) {
    GV::bPrint = true;
    Regs[5] = Real(10.00002);
    parVal = "5";
    Key4205();
    ASSERT_EQ(host.rows.size(), 1u);
    EXPECT_EQ(host.rows[0], (TapeRow{"[DSE] 5 →", "+8.00002"}));
    Regs[0] = Real(1);
    Regs[1] = Real(1);
    Matrix.write('C') = Mtx(1, 1, 1234.5);
    parVal = "13";
    Key4206();
    // The tape rounds nothing away here: 1234.5 counts up to 1235.5 and is written with five
    // decimals, enough to show the final value and the step.
    EXPECT_EQ(host.rows.back(), (TapeRow{"[ISG] [ C ] →", "+1,235.50000"}));
}

// The counter's row writes its number in the separators that the rest of the tape uses.
TEST_F(LoopCountersTest, LoopCounterTapeRowUsesTheChosenSeparators) {
    GV::bPrint = true;
    Settings_Vars::decSep = ",";
    Settings_Vars::thSep = ".";
    Regs[5] = Real(1234567.01);
    parVal = "5";
    Key4206();
    EXPECT_EQ(host.rows.back(), (TapeRow{"[ISG] 5 →", "+1.234.568,01000"}));
    Regs[5] = Real(-3.005);
    parVal = "5";
    Key4205();
    EXPECT_EQ(host.rows.back(), (TapeRow{"[DSE] 5 →", "-4,00500"}));
}

TEST_F(LoopCountersTest, ExchangeWithRegistersAndI) {
    Stk[kX] = Real(1);
    Regs[13] = RegStruct{"c", 2, 3};
    parVal = ".3";
    Key4204();
    EXPECT_EQ(Stk[kX], (RegStruct{"c", 2, 3}));
    EXPECT_EQ(Regs[13], Real(1));

    // A descriptor is exchanged like any other value, tag and dimensions included.
    Stk[kX] = RegStruct{"mC", 1, 1};
    IdxReg = Real(4);
    parVal = "25";
    Key4204();
    EXPECT_EQ(IdxReg, (RegStruct{"mC", 1, 1}));
    EXPECT_EQ(Stk[kX], Real(4));

    // The register number is the integer part of the magnitude of I, so 42.7 reaches register 42
    // and -7 reaches register 7.
    for (auto [i, reg] : {std::pair{42.7, 42}, {-7.0, 7}}) {
        IdxReg = Real(i);
        Regs[static_cast<size_t>(reg)] = Real(99);
        Stk[kX] = Real(5);
        parVal = "24";
        Key4204();
        EXPECT_EQ(Stk[kX], Real(99));
        EXPECT_EQ(Regs[static_cast<size_t>(reg)], Real(5));
    }
    IdxReg = Real(123);
    Stk[kX] = Real(5);
    parVal = "24";
    Key4204();
    EXPECT_TRUE(GV::bError);
    EXPECT_EQ(GV::errTitle, "ERROR: [X⇄] operation");
    EXPECT_EQ(GV::errMsg, "Non-Existent Storage Register → R(123).");
    // The exchange is refused as a whole, so X keeps its value.
    EXPECT_EQ(Stk[kX], Real(5));
}

TEST_F(LoopCountersTest, ExchangeWithMatrixElements) {
    GV::bPrint = true;
    bFlag[8] = true;
    Matrix.write('A') = Mtx(1, 1, 7.0);
    Regs[0] = Real(1);
    Regs[1] = Real(1);
    Stk[kX] = RegStruct{"c", 3, 4};
    parVal = "11";
    Key4204();
    // A matrix element holds a single real number, so it takes the 3 of 3+4i and the imaginary
    // part is dropped. X gets a plain real 7 in return.
    EXPECT_EQ(Matrix['A'].at(0, 0), 3);
    EXPECT_EQ(Stk[kX], Real(7));
    ASSERT_EQ(host.rows.size(), 1u);
    EXPECT_EQ(host.rows[0].keys, "[ X⇄ ] A(1,1) =");

    // A matrix that does not exist: nothing changes, entry goes on.
    Stk[kX] = Real(2);
    bEdit = true;
    parVal = "12";
    Key4204();
    EXPECT_TRUE(GV::bError);
    EXPECT_EQ(GV::errTitle, "ERROR: [STO] matrix element");
    EXPECT_EQ(GV::errMsg, "Index out of bounds.");
    EXPECT_EQ(Stk[kX], Real(2));
    EXPECT_TRUE(bEdit);
    // Looking up a missing matrix must not create an empty one under that letter.
    EXPECT_EQ(Matrix.count('B'), 0u);

    // A descriptor in I reached through (i) with a letter outside A to E.
    GV::bError = false;
    IdxReg = RegStruct{"mZ", 1, 1};
    parVal = "24";
    Key4204();
    EXPECT_TRUE(GV::bError);
    EXPECT_EQ(GV::errMsg, "Wrong Descriptor in Index Register");
    EXPECT_EQ(Matrix.count('Z'), 0u);
}

TEST_F(LoopCountersTest, DseCountsDownAWholeLoopInAProgram) {
    // Sums 5 + 4 + 3 + 2 + 1 into register 6: LBL 1, RCL 5, STO + 6, DSE 5, GTO 1, RTN.
    const char* program[] = {"42|21|1", "45|5", "44|40|6", "42|5|5", "22|1", "43|32"};
    for (size_t i = 0; i < std::size(program); ++i)
        PrgLst[i + 1] = program[i];
    Regs[5] = Real(5);
    Regs[6] = Real(0);
    prgLine = 1;
    RunController::PrgStart();
    RunController::RunUntilStopped(1000);
    EXPECT_FALSE(GV::bError) << GV::errTitle << " / " << GV::errMsg;
    EXPECT_FALSE(bPrgRun);
    // The GTO repeats the loop for counts 4 to 1. When DSE reaches 0 it skips the GTO, and the RTN
    // ends the run.
    EXPECT_EQ(Regs[6].re, 15.0);
    EXPECT_EQ(Regs[5].re, 0.0);
}

TEST_F(LoopCountersTest, IsgCountsUpAWholeLoopInAProgram) {
    // Counts register 5 from 1 to 10 by 3 and multiplies register 6 by each count: 1 * 4 * 7 * 10.
    const char* program[] = {"42|21|.2", "45|5", "43|44", "44|20|6", "42|6|5", "22|.2", "43|32"};
    for (size_t i = 0; i < std::size(program); ++i)
        PrgLst[i + 1] = program[i];
    Regs[5] = Real(1.01003);
    Regs[6] = Real(1);
    prgLine = 1;
    RunController::PrgStart();
    RunController::RunUntilStopped(1000);
    EXPECT_FALSE(GV::bError) << GV::errTitle << " / " << GV::errMsg;
    EXPECT_EQ(Regs[6].re, 280.0);
    // After the pass with count 10 the step of 3 gives 13, which is above the final 10 and ends
    // the loop.
    EXPECT_NEAR(Regs[5].re, 13.01003, 1e-12);
}
