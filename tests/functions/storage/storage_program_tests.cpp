// The storage operations run as stored program steps, through the executor.

#include "dispatch/calculator_reset.h"
#include "engine/executor.h"
#include "tests/functions/storage/storage_test.h"

#include <vector>

using namespace StorageTest;

namespace {

// Writes steps into the program memory and drives the executor one command at a time, so that line
// skips and errors take effect as in a running program.
class StorageProgramTest : public StorageFixture {
  protected:
    /// Stores the steps from line 1 on and runs them until the program stops (at most maxSteps steps).
    static void run(const std::vector<std::string>& steps, int maxSteps = 1000) {
        for (size_t i = 0; i < steps.size(); ++i)
            PrgLst[i + 1] = steps[i];
        prgLine = 1;
        bPrgRun = true;
        // Stops at the end of the program, at an error or after maxSteps commands. The limit keeps
        // a loop finite if a wrap fails to skip its GTO.
        for (int n = 0; n < maxSteps && bPrgRun && !GV::bError; ++n)
            ExecuteCommand();
    }
};

} // namespace

TEST_F(StorageProgramTest, UserWalkFillsAndReadsAMatrixAndLeavesTheLoopAtTheWrap) {
    Matrix.write('A') = Mtx(2, 3);
    Regs[0] = Real(1);
    Regs[1] = Real(1);
    // Stores 1 to 6 into A element by element; the wrap skips the GTO, so the loop ends by itself.
    run({
        "42|21|0", // LBL 0
        "1",       // 1
        "40",      // +
        "U|44|11", // USER STO A
        "22|0",    // GTO 0: skipped after the last element
        "44|9",    // STO 9
    });
    EXPECT_FALSE(GV::bError) << GV::errTitle << " / " << GV::errMsg;
    EXPECT_FALSE(bPrgRun);
    EXPECT_EQ(Matrix['A'], counting(2, 3));
    EXPECT_EQ(Regs[9], Real(6));
    EXPECT_EQ(Regs[0], Real(1));
    EXPECT_EQ(Regs[1], Real(1));

    // Sums the six elements back: 21.
    for (auto& line : PrgLst)
        line.clear();
    // The first program ended with 6 in X, which the leading + would carry into the sum.
    Stk[kX] = Real(0);
    Stk[kY] = Real(0);
    // The + comes before the recall, so the sum lags one element behind: it stands at 0, 1, 3, 6,
    // 10 and 15 on the six passes. The last recall puts 6 in X and wraps, and the + after the
    // skipped GTO makes 21.
    run({
        "42|21|1", // LBL 1
        "40",      // +
        "U|45|11", // USER RCL A
        "22|1",    // GTO 1: skipped after the last element
        "40",      // +
        "44|8",    // STO 8
    });
    EXPECT_FALSE(GV::bError) << GV::errTitle << " / " << GV::errMsg;
    EXPECT_EQ(Regs[8].re, 21);
    EXPECT_EQ(Regs[0], Real(1));
    EXPECT_EQ(Regs[1], Real(1));
}

TEST_F(StorageProgramTest, AWrapSkipsExactlyOneLineAndOtherAccessesNone) {
    Matrix.write('B') = Mtx(1, 2);
    Regs[0] = Real(1);
    Regs[1] = Real(1);
    Stk[kX] = Real(3);
    run({"U|44|12", "44|2", "U|44|12", "44|3", "44|4"});
    EXPECT_EQ(Regs[2], Real(3)); // after (1,1): not skipped
    EXPECT_EQ(Regs[3], Real(0)); // after (1,2), the wrap: skipped
    EXPECT_EQ(Regs[4], Real(3));
}

TEST_F(StorageProgramTest, EachStepCodeReachesItsOperation) {
    struct Case {
        std::string step;
        std::string keys; // the tape row's keystroke text
    };
    const Case cases[] = {
        {"44|3", "[STO] 3 "},
        {"44|.3", "[STO] .3 "},
        {"44|25", "[STO] [ I ] "},
        {"44|11", "[STO] 11(1,1) "},
        {"44|26", "[ STO ][RESULT] "},
        {"45|26", "[RCL][RESULT] "},
        {"45|36", "[ RCL ][ RAN# ] ="},
        {"44|16|12", "[ STO ][MATRIX] B "},
        {"45|16|11", "[ RCL ][MATRIX]"},
        {"45|23|11", "[ RCL ][ DIM ] A"},
        {"44|43|11", "[STO ][ g ] A(1,1) = "},
        {"45|43|11", "[RCL][ g ] A(1,1) = "},
        {"U|44|11", "[STO ] A(1,1) = "},
        {"U|45|11", "[RCL] A(1,1) = "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        // Gives each step the same starting state. The tape rows belong to the host and are
        // cleared separately, and printing is switched on after the reset because the rows are
        // what identifies the operation.
        CalculatorReset::reset(CalculatorReset::Scope::Factory);
        host.rows.clear();
        GV::bPrint = true;
        Matrix.write('A') = counting(2, 2);
        // Ones in R0, R1, X and Y make the element labels read (1,1), whichever pair a form takes
        // its indices from.
        Regs[0] = Real(1);
        Regs[1] = Real(1);
        // STO RESULT takes a matrix descriptor from X, so this one step gets "mA" with the counts
        // of A, 2 by 2.
        Stk[kX] = c.step == "44|26" ? RegStruct{"mA", 2, 2} : Real(1);
        Stk[kY] = Real(1);
        PrgLst[1] = c.step;
        prgLine = 1;
        bPrgRun = true;
        ExecuteCommand();
        EXPECT_FALSE(GV::bError) << GV::errMsg;
        // Must be an assertion, as the next line reads rows[0].
        ASSERT_EQ(host.rows.size(), 1u);
        EXPECT_EQ(host.rows[0].keys, c.keys);
        // One command moves the line from 1 to 2. The USER steps access (1,1) of a 2 by 2 matrix,
        // which is not the last element, so no extra line is skipped.
        EXPECT_EQ(prgLine, 2);
    }
}

TEST_F(StorageProgramTest, HandEditedArgumentsAreRefusedWithoutEffect) {
    struct Case {
        std::string step, title, msg;
    };
    const Case cases[] = {
        {"44|10", "ERROR: [STO] operation.", "Non-Existent Operation."},
        {"44|-7", "ERROR: [STO] operation.", ""},
        {"U|44|16", "ERROR: [ STO ] Matrix element operation.", "Non-Existent Operation."},
        {"U|45|-1", "ERROR: [RCL] Matrix element operation.", "Non-Existent Operation."},
        {"44|16|99", "ERROR: [STO][MATRIX] operation.", "Non-Existent Operation."},
        {"45|16|5", "ERROR: [RCL][MATRIX] operation.", "Non-Existent Operation."},
        {"45|23|25", "ERROR: [RCL][DIM]  function.", "Illegal Matrix  "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        CalculatorReset::reset(CalculatorReset::Scope::Factory);
        Matrix.write('A') = counting(2, 2);
        Stk[kX] = Real(4);
        PrgLst[1] = c.step;
        prgLine = 1;
        bPrgRun = true;
        // Copies the state when it is constructed, so it has to come after the setup and right
        // before the command.
        Snapshot before;
        ExecuteCommand();
        EXPECT_TRUE(GV::bError);
        EXPECT_EQ(GV::errTitle, c.title);
        // An empty msg in the table means that only the start of the message is checked.
        if (c.msg.empty()) {
            EXPECT_TRUE(GV::errMsg.starts_with("Non-Existent")) << GV::errMsg; // register or operation
        } else {
            EXPECT_EQ(GV::errMsg, c.msg);
        }
        // The executor moves past a refused step too, so the line is expected to go from 1 to 2
        // while the rest of the snapshot must still match.
        before.line = 2;
        EXPECT_EQ(before.diff(), "");
    }
}
