/*
 * Tests the eight handlers that combine X with a register, the index register or a matrix element.
 * The STO handlers write the result to the target and keep X; the RCL handlers write it to X and
 * keep the target. All take their argument from the global parVal and report failure through the
 * error globals. Two tables of handlers let the rules common to a family run in loops: refusals
 * change no operand, and an error already pending survives.
 */
#include "engine/display.h"
#include "engine/entry.h"
#include "functions/storage/register_arith.h"
#include "ground/globals.h"
#include "ground/state.h"
#include "tests/support/engine_test.h"

#include <cfloat>
#include <limits>
#include <string>
#include <vector>

using namespace Calculator;
using TestSupport::EngineTest;
using TestSupport::TapeRow;
namespace GV = Global_Variables;

namespace {

using Handler = void (*)();

// Pairs a handler with a readable name, which the trace prints when a loop over a family fails.
struct Family {
    const char* name;
    Handler handler;
};

const std::vector<Family> kStoFamily = {
    {"STO /", Key4410}, {"STO x", Key4420}, {"STO -", Key4430}, {"STO +", Key4440}};
const std::vector<Family> kRclFamily = {
    {"RCL /", Key4510}, {"RCL x", Key4520}, {"RCL -", Key4530}, {"RCL +", Key4540}};

class RegisterArithTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // With X = 3 and R1 = 2, swapped operands show in division and subtraction: 2/3 against
        // 1.5, and −1 against 1.
        Stk[kX] = Real(3);
        Stk[kY] = Real(20);
        Stk[kZ] = Real(30);
        Stk[kT] = Real(40);
        Stk[kLastX] = Real(9);
        Regs[1] = Real(2);
    }
    // parVal must be filled first, since the handlers have no parameter.
    void run(Handler h, const std::string& arg) {
        parVal = arg;
        h();
    }
};

// The register is the left operand: R1 becomes R1 − X = 2 − 3 = −1. The tape row shows X, which
// does not change, and not the new content of the register.
TEST_F(RegisterArithTest, StoreCombinesTheRegisterWithX) {
    struct Case {
        Handler h;
        double r1;
        const char* tape;
    };
    const std::vector<Case> cases = {
        {Key4410, 2.0 / 3.0, "[STO][ \u00F7 ] 1 "},
        {Key4420, 6, "[STO][ x ] 1 "},
        {Key4430, -1, "[STO][ - ] 1 "},
        {Key4440, 5, "[STO][ + ] 1 "},
    };
    GV::bPrint = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tape);
        // The previous case overwrote R1, so it is reset before each operation.
        Regs[1] = Real(2);
        host.rows.clear();
        run(c.h, "1");
        EXPECT_FALSE(GV::bError);
        EXPECT_EQ(Regs[1].re, c.r1);
        EXPECT_EQ(Stk[kX], Real(3));
        EXPECT_EQ(Stk[kY], Real(20));
        EXPECT_EQ(Stk[kLastX], Real(9));
        ASSERT_EQ(host.rows.size(), 1u);
        EXPECT_EQ(host.rows[0], (TapeRow{c.tape, Global_Methods::DspReg(Real(3))}));
    }
}

// Here X is the left operand, 3 − 2 = 1, and the tape row shows the result. Last X keeps its 9, so
// the old X is not saved there.
TEST_F(RegisterArithTest, RecallCombinesXWithTheRegister) {
    struct Case {
        Handler h;
        double x;
        const char* tape;
    };
    const std::vector<Case> cases = {
        {Key4510, 1.5, "[RCL][ \u00F7 ] 1 "},
        {Key4520, 6, "[RCL][ x ] 1 "},
        {Key4530, 1, "[RCL][ - ] 1 "},
        {Key4540, 5, "[RCL][ + ] 1 "},
    };
    GV::bPrint = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tape);
        Stk[kX] = Real(3);
        host.rows.clear();
        run(c.h, "1");
        EXPECT_FALSE(GV::bError);
        EXPECT_EQ(Stk[kX].re, c.x);
        EXPECT_EQ(Regs[1], Real(2));
        EXPECT_EQ(Stk[kY], Real(20));
        EXPECT_EQ(Stk[kT], Real(40));
        EXPECT_EQ(Stk[kLastX], Real(9));
        ASSERT_EQ(host.rows.size(), 1u);
        EXPECT_EQ(host.rows[0], (TapeRow{c.tape, Global_Methods::DspReg(Stk[kX])}));
    }
}

TEST_F(RegisterArithTest, TargetsThroughDotIndexAndI) {
    Regs[13] = Real(10);
    Regs[45] = Real(100);
    IdxReg = Real(45);
    GV::bPrint = true;
    run(Key4440, ".3");
    EXPECT_EQ(Regs[13].re, 13);
    run(Key4440, "24");
    EXPECT_EQ(Regs[45].re, 103);
    run(Key4440, "25");
    EXPECT_EQ(IdxReg.re, 48);
    run(Key4530, "25");
    EXPECT_EQ(Stk[kX].re, 3 - 48);
    ASSERT_EQ(host.rows.size(), 4u);
    EXPECT_EQ(host.rows[0].keys, "[STO][ + ] .3 ");
    EXPECT_EQ(host.rows[1].keys, "[STO][ + ] [( i )] ");
    EXPECT_EQ(host.rows[2].keys, "[STO][ + ] [ I ] ");
    EXPECT_EQ(host.rows[3].keys, "[RCL][ - ] [ I ] ");
}

TEST_F(RegisterArithTest, DivisionByZeroChangesNothing) {
    Stk[kX] = Real(0);
    // Division by zero is refused before the entry ends, so the stack, the edit flag and the tape
    // stay as they were.
    Key0_9("0"); // a live entry that stays live
    const auto stack = Stk;
    GV::bPrint = true;
    host.rows.clear();
    run(Key4410, "1");
    EXPECT_TRUE(GV::bError);
    EXPECT_EQ(GV::errTitle, "ERROR: [ \u00F7 ] operation");
    EXPECT_EQ(GV::errMsg, "Divisor Magnitude = 0.0");
    EXPECT_EQ(Regs[1], Real(2));
    EXPECT_EQ(Stk, stack);
    EXPECT_TRUE(bEdit);
    EXPECT_TRUE(host.rows.empty());

    GV::bError = false;
    // For recall the divisor is the register, so now R1 is the zero that must be caught.
    Regs[1] = Real(0);
    run(Key4510, "1");
    EXPECT_TRUE(GV::bError);
    EXPECT_EQ(GV::errMsg, "Divisor Magnitude = 0.0");
    EXPECT_EQ(Stk, stack);
}

TEST_F(RegisterArithTest, ComplexModeDividesByAnImaginaryX) {
    bFlag[8] = true;
    // The real part of X is 0, but its magnitude is 2, so this is a valid divisor: 4 / 2i = −2i. A
    // zero test on the real part alone would refuse it.
    Stk[kX] = RegStruct{"c", 0, 2};
    Regs[1] = RegStruct{"c", 4, 0};
    run(Key4410, "1");
    EXPECT_FALSE(GV::bError);
    EXPECT_EQ(Regs[1].re, 0);
    EXPECT_EQ(Regs[1].im, -2);
}

TEST_F(RegisterArithTest, MatrixElementsThroughTheElementRoutine) {
    Mtx a(2, 2, 1.0);
    a.at(0, 1) = 4;
    Matrix.write('A') = a;
    Regs[0] = Real(1);
    Regs[1] = Real(2);
    GV::bPrint = true;
    // The element in row 1, column 2 becomes 4·3 = 12 while X stays 3, and the recall then adds
    // that 12 to X, giving 15. The tape names the element and not the argument 11.
    run(Key4420, "11");
    EXPECT_FALSE(GV::bError);
    EXPECT_EQ(Matrix['A'].at(0, 1), 12);
    run(Key4540, "11");
    EXPECT_EQ(Stk[kX].re, 15);
    ASSERT_EQ(host.rows.size(), 2u);
    EXPECT_EQ(host.rows[0].keys, "[STO][ x ] A(1,2) ");
    EXPECT_EQ(host.rows[1].keys, "[RCL][ + ] A(1,2) ");
}

TEST_F(RegisterArithTest, StoreDivideIntoAnElementByZeroIsRefused) {
    Matrix.write('A') = Mtx(2, 2, 5.0);
    Regs[0] = Real(1);
    Regs[1] = Real(1);
    Stk[kX] = Real(0);
    // X is the divisor here, and the element path has its own title and message for that,
    // different from those of a plain register. The matrix must keep its values.
    run(Key4410, "11");
    EXPECT_TRUE(GV::bError);
    EXPECT_EQ(GV::errTitle, "ERROR: [STO][ \u00F7 ] [A ]matrix element");
    EXPECT_EQ(GV::errMsg, "Division by 0.");
    EXPECT_EQ(Matrix['A'], Mtx(2, 2, 5.0));
}

TEST_F(RegisterArithTest, RecallDivideByAZeroElementUsesTheComplexRoutine) {
    Matrix.write('A') = Mtx(2, 2, 0.0);
    Regs[0] = Real(1);
    Regs[1] = Real(1);
    // X is divided by the element this time, so the zero comes from the matrix. The error text is
    // the one that a zero register gives.
    run(Key4510, "11");
    EXPECT_TRUE(GV::bError);
    EXPECT_EQ(GV::errTitle, "ERROR: [ \u00F7 ] operation");
    EXPECT_EQ(GV::errMsg, "Divisor Magnitude = 0.0");
    EXPECT_EQ(Stk[kX], Real(3));
}

TEST_F(RegisterArithTest, AnElementOutsideTheMatrixIsRefused) {
    Matrix.write('B') = Mtx(2, 2);
    // Row 3 does not exist in a 2 by 2 matrix. Recall reports this with the title of a plain RCL,
    // while store names its operation and the matrix.
    Regs[0] = Real(3);
    Regs[1] = Real(1);
    run(Key4540, "12");
    EXPECT_TRUE(GV::bError);
    EXPECT_EQ(GV::errTitle, "ERROR: [RCL] matrix element");
    EXPECT_EQ(GV::errMsg, "Index out of bounds.");
    EXPECT_EQ(Stk[kX], Real(3));

    GV::bError = false;
    run(Key4440, "12");
    EXPECT_TRUE(GV::bError);
    EXPECT_EQ(GV::errTitle, "ERROR: [STO][ + ] [B ]matrix element");
    EXPECT_EQ(GV::errMsg, "Index out of bounds.");
    EXPECT_EQ(Matrix['B'], Mtx(2, 2));
}

TEST_F(RegisterArithTest, IndirectElementThroughADescriptorInI) {
    Matrix.write('C') = Mtx(3, 3, 1.0);
    IdxReg = RegStruct{"mC", 3, 3};
    Regs[0] = Real(2);
    Regs[1] = Real(3);
    GV::bPrint = true;
    // Registers 0 and 1 select row 2, column 3, which becomes 1 + 3 = 4; the recall then makes X 3
    // + 4 = 7. On the tape the store names the element, but the recall keeps the indirect form.
    run(Key4440, "24");
    EXPECT_EQ(Matrix['C'].at(1, 2), 4);
    run(Key4540, "24");
    EXPECT_EQ(Stk[kX].re, 7);
    ASSERT_EQ(host.rows.size(), 2u);
    EXPECT_EQ(host.rows[0].keys, "[STO][ + ] C(2,3) ");
    EXPECT_EQ(host.rows[1].keys, "[RCL][ + ] [( i )] ");
}

TEST_F(RegisterArithTest, RefusalsOfBothFamilies) {
    struct Case {
        const char* what;
        std::string arg;
        RegStruct x;
        RegStruct index;
        RegStruct r7;
        std::string msg;
    };
    const RegStruct desc{"mA", 1, 1};
    const std::vector<Case> cases = {
        {"descriptor in X", "1", desc, Real(0), Real(0), "Improper Matrix Operation."},
        {"descriptor in the register", "7", Real(3), Real(0), desc, "Improper Matrix Operation."},
        {"descriptor through (i)", "24", Real(3), Real(7), desc, "Improper Matrix Operation."},
        {"descriptor in I", "25", Real(3), desc, Real(0), "Improper Matrix Operation."},
        {"(i) past the registers", "24", Real(3), Real(150), Real(0), "Non-Existent Register R(150)."},
        {"argument 10", "10", Real(3), Real(0), Real(0), "Non-Existent Operation."},
        {"argument 16", "16", Real(3), Real(0), Real(0), "Non-Existent Operation."},
        {"argument 26", "26", Real(3), Real(0), Real(0), "Non-Existent Operation."},
        {"register past the last", ".12", Real(3), Real(0), Real(0), "Non-Existent Register R(112)."},
    };
    // The matrix behind the descriptor exists, so these cases are refused because of the
    // descriptor and not for want of a matrix.
    Matrix.write('A') = Mtx(1, 1);
    GV::bPrint = true;
    for (const auto& family : {kStoFamily, kRclFamily}) {
        for (const auto& f : family) {
            for (const auto& c : cases) {
                SCOPED_TRACE(std::string(f.name) + ", " + c.what);
                GV::bError = false;
                Stk[kX] = c.x;
                IdxReg = c.index;
                Regs[7] = c.r7;
                // The copies are taken after the case has placed its operands, so any later
                // difference was made by the handler.
                const auto regs = Regs;
                const auto stack = Stk;
                const RegStruct index = IdxReg;
                run(f.handler, c.arg);
                EXPECT_TRUE(GV::bError);
                EXPECT_EQ(GV::errMsg, c.msg);
                EXPECT_EQ(GV::errTitle.rfind("ERROR: [", 0), 0u);
                // Ten is the length of "operation."; only the start and end are compared here
                // because the middle of the title differs from handler to handler.
                EXPECT_EQ(GV::errTitle.substr(GV::errTitle.size() - 10), "operation.");
                EXPECT_EQ(Regs, regs);
                EXPECT_EQ(Stk, stack);
                EXPECT_EQ(IdxReg, index);
            }
        }
    }
    EXPECT_TRUE(host.rows.empty());
}

TEST_F(RegisterArithTest, EachHandlerNamesItselfInTheErrorTitle) {
    // The whole title, as a refusal and as a failed combination: the boxes and the tape show it.
    struct Case {
        Handler h;
        const char* title;
    };
    const std::vector<Case> cases = {
        {Key4410, "ERROR: [STO][ \u00F7 ] operation."}, {Key4420, "ERROR: [STO][ x ] operation."},
        {Key4430, "ERROR: [STO][ - ] operation."},      {Key4440, "ERROR: [STO][ + ] operation."},
        {Key4510, "ERROR: [RCL][ \u00F7 ] operation."}, {Key4520, "ERROR: [RCL][ x ] operation."},
        {Key4530, "ERROR: [RCL][ - ] operation."},      {Key4540, "ERROR: [RCL][ + ] operation."},
    };
    // NaN carries an ordinary real tag, so it passes the descriptor check and fails only in the
    // arithmetic. That reaches the second place where a handler has to supply its title.
    const RegStruct notANumber{"r", std::numeric_limits<double>::quiet_NaN(), 0};
    for (const bool printing : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.title) + (printing ? ", printing" : ""));
            GV::bPrint = printing;
            GV::bError = false;
            // A stale title makes sure that the one compared below was written by this call.
            GV::errTitle = "left over from an earlier step";
            Stk[kX] = RegStruct{"mA", 1, 1};
            run(c.h, "1");
            EXPECT_TRUE(GV::bError);
            EXPECT_EQ(GV::errTitle, c.title);

            GV::bError = false;
            GV::errTitle.clear();
            Stk[kX] = notANumber;
            // R1 is a plain 2, so the NaN in X is the only cause of the failure.
            Regs[1] = Real(2);
            run(c.h, "1");
            EXPECT_TRUE(GV::bError);
            EXPECT_EQ(GV::errTitle, c.title);
        }
    }
}

TEST_F(RegisterArithTest, APendingErrorIsNeverCleared) {
    // A step of a function that failed earlier must stay failed: no register-arithmetic step may clear
    // the flag or replace its message.
    for (const auto& family : {kStoFamily, kRclFamily}) {
        for (const auto& f : family) {
            SCOPED_TRACE(f.name);
            GV::SetError("ERROR: earlier step", "Earlier failure.");
            // These operands are valid for all eight operations, so the error seen afterwards can
            // only be the earlier one.
            Stk[kX] = Real(3);
            Regs[1] = Real(2);
            run(f.handler, "1");
            EXPECT_TRUE(GV::bError);
            EXPECT_EQ(GV::errMsg, "Earlier failure.");
        }
    }
}

TEST_F(RegisterArithTest, SuccessLeavesTheErrorMessageAlone) {
    for (const auto& f : kStoFamily) {
        SCOPED_TRACE(f.name);
        // The message may hold old text while no error is pending; bError alone tells whether a
        // step failed.
        GV::errMsg = "untouched";
        Regs[1] = Real(2);
        run(f.handler, "1");
        EXPECT_FALSE(GV::bError);
        EXPECT_EQ(GV::errMsg, "untouched");
    }
}

// The product 1E600 is beyond the range of a double. The result is held at DBL_MAX and flag 9 is
// set, but this is not an error, so a running calculation can go on.
TEST_F(RegisterArithTest, AnOverflowingResultIsStoredAsTheLargestNumber) {
    Regs[1] = Real(1e300);
    Stk[kX] = Real(1e300);
    run(Key4420, "1");
    EXPECT_FALSE(GV::bError);
    EXPECT_EQ(Regs[1].re, DBL_MAX);
    EXPECT_TRUE(bFlag[9]);
}

TEST_F(RegisterArithTest, DuringEntryTheKeyedNumberTakesPart) {
    GV::bPrint = true;
    Key0_9("1");
    Key0_9("2");
    host.rows.clear();
    // The number being keyed is X for this operation: 2 + 12 = 14. The store also ends the entry
    // and enables the lift, so the next digit starts a new number.
    run(Key4440, "1");
    EXPECT_EQ(Regs[1].re, 14);
    EXPECT_FALSE(bEdit);
    EXPECT_TRUE(bLift);
    ASSERT_EQ(host.rows.size(), 1u); // no echo of the entry
    EXPECT_EQ(host.rows[0].keys, "[STO][ + ] 1 ");
}

} // namespace
