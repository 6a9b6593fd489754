/*
 * Exercises the arithmetic and one-operand function handlers and checks what they leave in the
 * stack, LAST X, the error fields, the display and the printed tape. A test loads operands into
 * the global stack, by direct assignment or by typing them through the entry handlers, calls a key
 * handler and reads the same globals back. Tape checks need GV::bPrint set before the keys run.
 * Because all this state is global, the loops over cases reset the calculator at the top of each
 * pass, and those that read the tape also clear host.rows.
 */
#include "engine/arith_keys.h"

#include "dispatch/calculator_reset.h"
#include "engine/entry.h"
#include "engine/stack.h"
#include "ground/globals.h"
#include "ground/state.h"
#include "tests/support/engine_test.h"

#include <cfloat>
#include <string>
#include <vector>

using namespace Calculator;
using TestSupport::EngineTest;

class ArithKeysTest : public EngineTest {};
using TestSupport::TapeRow;
namespace GV = Global_Variables;

namespace {

using Handler = void (*)();

// Types a number one character at a time through the entry handlers, so it stays a live entry that
// the next function key has to end. key("2.5") calls Key0_9("2"), Key48() and Key0_9("5"). A sign
// has no branch here; a test that needs one presses Key16 after the digits.
void key(std::string_view digits) {
    for (char c : digits) {
        if (c == '.') {
            Key48();
        } else {
            Key0_9(std::string(1, c));
        }
    }
}

// Writes the four levels directly, so no entry is opened and the next key has nothing to echo.
// Arguments run from T down to X, which puts the two operands last in y, x order. LAST X and bLift
// keep whatever they held.
void setStack(double t, double z, double y, double x) {
    Stk[kT] = Real(t);
    Stk[kZ] = Real(z);
    Stk[kY] = Real(y);
    Stk[kX] = Real(x);
}

struct TwoOpCase {
    const char* name;
    Handler handler;
    const char* label;
    double y, x, result;
};

// The operands and results are exact in binary, so they can be compared with plain equality.
// Operand order is pinned by rows where a swap would show: 1 / 4 gives 0.25 and not 4, 1 - 2 gives
// -1 and not 1, and 2 to the 3rd gives 8 and not 9.
const TwoOpCase kTwoOpCases[] = {
    {"+", Key40, "[ + ] =", 2, 1, 3},    {"-", Key30, "[ - ] =", 2, 1, 1},
    {"/", Key10, "[ ÷ ] =", 2, 1, 2},    {"x", Key20, "[ x ] =", 2, 3, 6},
    {"y^x", Key14, "[ yˣ ] =", 2, 3, 8}, {"-", Key30, "[ - ] =", 1, 2, -1},
    {"/", Key10, "[ ÷ ] =", 1, 4, 0.25},
};

struct TypeErrorCase {
    const char* name;
    Handler handler;
    const char* title;
};

// Key15 is absent because it accepts a matrix and inverts it. Titles are spelled out because they
// do not follow the tape labels: the root's title has [√x] without inner blanks, while its tape
// label is [ √x ].
const TypeErrorCase kOneOpTypeErrors[] = {
    {"sqrt", Key11, "ERROR: [√x] function."},  {"e^x", Key12, "ERROR: [ eˣ ] function."},
    {"10^x", Key13, "ERROR: [10ˣ] function."}, {"SIN", Key23, "ERROR: [SIN] function."},
    {"COS", Key24, "ERROR: [COS] function."},  {"TAN", Key25, "ERROR: [TAN] function."},
};

} // namespace

// Y op X lands in X, the stack drops (T stays), LAST X keeps the old X, and the tape gets the label.
TEST_F(ArithKeysTest, TwoOperandKeysComputeYOpXAndDrop) {
    for (const auto& c : kTwoOpCases) {
        SCOPED_TRACE(c.name);
        CalculatorReset::reset(CalculatorReset::Scope::Factory);
        host.rows.clear();
        GV::bPrint = true;
        setStack(4, 3, c.y, c.x);
        // No case uses 99, so the LAST X check below can only pass if the handler really wrote the
        // old X.
        Stk[kLastX] = Real(99);
        c.handler();
        EXPECT_FALSE(GV::bError);
        EXPECT_EQ(Stk[kX], Real(c.result));
        // Z held 3 and T held 4, so after the drop Y is 3 and both Z and T are 4.
        EXPECT_EQ(Stk[kY], Real(3));
        EXPECT_EQ(Stk[kZ], Real(4));
        EXPECT_EQ(Stk[kT], Real(4));
        EXPECT_EQ(Stk[kLastX], Real(c.x));
        EXPECT_TRUE(bLift);
        ASSERT_EQ(host.rows.size(), 1u);
        EXPECT_EQ(host.rows[0].keys, c.label);
    }
}

TEST_F(ArithKeysTest, PowerOfKeyedNumberEchoesThenPrintsResult) {
    GV::bPrint = true;
    key("2");
    Key36();
    key("3");
    Key14();
    EXPECT_EQ(Stk[kX], Real(8));
    EXPECT_EQ(Stk[kLastX], Real(3));
    EXPECT_FALSE(bEdit);
    // A row with empty keys is the echo of a live entry, printed when the next key ends it. ENTER
    // and yˣ each end one, which makes two echoes and two key rows.
    const std::vector<TapeRow> want = {
        {"", "+2.0000"}, {"[ENTER]", "+2.0000"}, {"", "+3.0000"}, {"[ yˣ ] =", "+8.0000"}};
    EXPECT_EQ(host.rows, want);
    // The number takes seven characters and is padded with five blanks to twelve, the same length
    // as the overflow display "+9.999999+99".
    EXPECT_EQ(dspLine, "+8.0000     ");
}

TEST_F(ArithKeysTest, DivisionByZeroKeepsOperandsAndPrintsUnchangedX) {
    GV::bPrint = true;
    Stk[kLastX] = Real(7);
    key("5");
    Key36();
    key("0");
    // Drops the rows printed for 5 and ENTER. The typed 0 is still a live entry, so its echo comes
    // later, from the division key.
    host.rows.clear();
    Key10();
    EXPECT_TRUE(GV::bError);
    EXPECT_EQ(GV::errTitle, "ERROR: [ ÷ ] operation");
    EXPECT_EQ(GV::errMsg, "Divisor Magnitude = 0.0");
    EXPECT_EQ(Stk[kX], Real(0));
    EXPECT_EQ(Stk[kY], Real(5));
    EXPECT_EQ(Stk[kLastX], Real(7));
    EXPECT_FALSE(bEdit);
    // The failed division still ends the entry and enables lift, so the next digit would push the
    // 0 instead of extending it.
    EXPECT_TRUE(bLift);
    // Arithmetic keys print the unchanged X in their row after a failure, whereas a failing yˣ
    // prints "Error".
    const std::vector<TapeRow> want = {{"", "+0.0000"}, {"[ ÷ ] =", "+0.0000"}};
    EXPECT_EQ(host.rows, want);
}

TEST_F(ArithKeysTest, PowerFailurePrintsErrorWithAFirstLine) {
    GV::bPrint = true;
    setStack(0, 0, 0, -1);
    // Only the title is stale, bError is still false, so the power is attempted and its own title
    // has to replace this text.
    GV::errTitle = "left over";
    Key14();
    EXPECT_TRUE(GV::bError);
    EXPECT_EQ(GV::errTitle, "ERROR: [ yˣ ] function.");
    EXPECT_EQ(GV::errMsg, "0.0 Raised to a Negative Exponent");
    EXPECT_EQ(Stk[kX], Real(-1));
    EXPECT_EQ(Stk[kY], Real(0));
    ASSERT_EQ(host.rows.size(), 1u);
    EXPECT_EQ(host.rows[0], (TapeRow{"[ yˣ ] =", "Error"}));
}

// yˣ refuses a matrix descriptor in either operand before computing: only the echo reaches the tape.
TEST_F(ArithKeysTest, PowerOfMatrixIsATypeError) {
    for (int which : {kX, kY}) {
        SCOPED_TRACE(which);
        CalculatorReset::reset(CalculatorReset::Scope::Factory);
        host.rows.clear();
        GV::bPrint = true;
        Matrix.write('A') = Mtx(1, 1, 2.0);
        setStack(0, 0, 2, 0);
        // Opens a live entry, so the key has something to echo and end. The descriptor then
        // overwrites one operand directly, which leaves the entry open.
        key("3");
        Stk[which] = RegStruct{"mA", 1, 1};
        Stk[kLastX] = Real(7);
        // Copied after LAST X is set, so one comparison covers LAST X as well as the operands.
        const auto before = Stk;
        Key14();
        EXPECT_TRUE(GV::bError);
        EXPECT_EQ(GV::errTitle, "ERROR: [ yˣ ] function.");
        EXPECT_EQ(GV::errMsg, "Wrong Argument Type.");
        EXPECT_EQ(Stk, before);
        EXPECT_FALSE(bEdit);
        ASSERT_EQ(host.rows.size(), 1u);
        EXPECT_EQ(host.rows[0].keys, "");
    }
}

// A number beside a matrix descriptor, in either order, goes to the matrix routine.
TEST_F(ArithKeysTest, ArithmeticWithAMatrixGoesToTheMatrixRoutine) {
    GV::bPrint = true;
    Mtx a(2, 2);
    a.v = {1, 2, 3, 4};
    Matrix.write('A') = a;
    // Names the matrix that receives the result, which is why X ends up as a descriptor of C while
    // A keeps its elements.
    resultMtx = "C";
    Stk[kY] = Real(10);
    Stk[kX] = RegStruct{"mA", 2, 2};
    Key30();
    EXPECT_FALSE(GV::bError);
    EXPECT_EQ(Stk[kX], (RegStruct{"mC", 2, 2}));
    EXPECT_EQ(Stk[kLastX], (RegStruct{"mA", 2, 2}));
    // Each element is Y minus X, that is 10 - 1, 10 - 2, 10 - 3 and 10 - 4. The reverse order
    // would give negative numbers.
    EXPECT_EQ(Matrix['C'].v, (std::vector<double>{9, 8, 7, 6}));
    EXPECT_EQ(host.rows.back(), (TapeRow{"[ - ] =", "C 2, 2"}));

    // A was not changed by the subtraction, so it serves again, now in Y. The product overwrites
    // the earlier contents of C.
    Stk[kY] = RegStruct{"mA", 2, 2};
    Stk[kX] = Real(10);
    Key20();
    EXPECT_EQ(Stk[kX], (RegStruct{"mC", 2, 2}));
    EXPECT_EQ(Matrix['C'].v, (std::vector<double>{10, 20, 30, 40}));
}

TEST_F(ArithKeysTest, MatrixFailurePrintsTheUnchangedX) {
    GV::bPrint = true;
    Matrix.write('A') = Mtx(2, 2, 1.0);
    // Three rows against the two of A, so the sum is refused on dimensions, and the tape row shows
    // X's descriptor instead of a result.
    Matrix.write('B') = Mtx(3, 2, 1.0);
    Stk[kY] = RegStruct{"mA", 2, 2};
    Stk[kX] = RegStruct{"mB", 3, 2};
    Key40();
    EXPECT_TRUE(GV::bError);
    EXPECT_EQ(GV::errTitle, "ERROR: [ + ] operation");
    EXPECT_EQ(GV::errMsg, "Different operands Dimensions.");
    EXPECT_EQ(Stk[kX], (RegStruct{"mB", 3, 2}));
    EXPECT_EQ(Stk[kY], (RegStruct{"mA", 2, 2}));
    EXPECT_EQ(host.rows.back(), (TapeRow{"[ + ] =", "B 3, 2"}));
}

// An error still pending from earlier stops every key from storing its result.
TEST_F(ArithKeysTest, PendingErrorStopsStoring) {
    struct Case {
        const char* name;
        Handler handler;
        const char* label;
        const char* shown;
    };
    // The shown text depends on the key: addition prints the X it left alone, the function keys
    // print "Error".
    const Case cases[] = {
        {"+", Key40, "[ + ] =", "+2.0000"},
        {"y^x", Key14, "[ yˣ ] =", "Error"},
        {"sqrt", Key11, "[ √x ] =", "Error"},
        {"1/x", Key15, "[ 1/X ] =", "Error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CalculatorReset::reset(CalculatorReset::Scope::Factory);
        host.rows.clear();
        GV::bPrint = true;
        // Any stored result would differ from the X of 2: the sum is 5, 3 squared is 9, the root
        // is about 1.41 and the reciprocal is 0.5.
        setStack(0, 0, 3, 2);
        GV::SetError("earlier", "still pending");
        c.handler();
        EXPECT_EQ(Stk[kX], Real(2));
        EXPECT_EQ(Stk[kY], Real(3));
        EXPECT_EQ(Stk[kLastX], Real(0));
        EXPECT_EQ(GV::errTitle, "earlier");
        EXPECT_EQ(GV::errMsg, "still pending");
        ASSERT_EQ(host.rows.size(), 1u);
        EXPECT_EQ(host.rows[0], (TapeRow{c.label, c.shown}));
    }
}

// LastFn keeps "49" across an addition, while the root replaces "36" with an empty string.
TEST_F(ArithKeysTest, ArithmeticKeepsOnlyTheSumMarker) {
    setStack(0, 0, 2, 1);
    LastFn = "49";
    Key40();
    EXPECT_EQ(LastFn, "49");
    LastFn = "36";
    Key11();
    EXPECT_EQ(LastFn, "");
}

// The sum 3 has to move up to Y when the digit arrives; without the lift, 5 would overwrite it or
// extend it.
TEST_F(ArithKeysTest, DigitAfterArithmeticLiftsTheResult) {
    setStack(0, 0, 2, 1);
    Key40();
    key("5");
    EXPECT_EQ(Stk[kX], Real(5));
    EXPECT_EQ(Stk[kY], Real(3));
}

// An overflowing result is stored as the largest number, shown as overflow.
TEST_F(ArithKeysTest, OverflowingResultIsStoredAsLargestNumber) {
    struct Case {
        const char* name;
        Handler handler;
        double y, x, result;
    };
    // Every true result lies beyond DBL_MAX, about 1.8e308: 1e200 times 1e200 is 1e400, and 1e300
    // / 1e-300 is 1e600. For the one-operand keys the y of 0 is only a filler.
    const Case cases[] = {
        {"x", Key20, 1e200, 1e200, DBL_MAX},     {"x", Key20, -1e200, 1e200, -DBL_MAX},
        {"+", Key40, DBL_MAX, DBL_MAX, DBL_MAX}, {"/", Key10, 1e300, 1e-300, DBL_MAX},
        {"y^x", Key14, 10, 400, DBL_MAX},        {"e^x", Key12, 0, 1000, DBL_MAX},
        {"10^x", Key13, 0, 400, DBL_MAX},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CalculatorReset::reset(CalculatorReset::Scope::Factory);
        setStack(0, 0, c.y, c.x);
        c.handler();
        EXPECT_FALSE(GV::bError);
        EXPECT_EQ(Stk[kX], Real(c.result));
        // Overflow is reported through flag 9 and not through bError, so the result is stored and
        // a calculation can go on.
        EXPECT_TRUE(bFlag[9]);
        EXPECT_EQ(dspLine, c.result > 0 ? "+9.999999+99" : "-9.999999+99");
    }
}

TEST_F(ArithKeysTest, ComplexExponentialOverflowIsStoredAsLargestNumber) {
    // Flag 8 selects complex mode. There e^1000 is infinite, and multiplying infinity by sin 0 = 0
    // would give NaN as the imaginary part, yet the stored value must equal a plain real DBL_MAX.
    bFlag[8] = true;
    Stk[kX] = Real(1000);
    Key12();
    EXPECT_FALSE(GV::bError);
    EXPECT_EQ(Stk[kX], Real(DBL_MAX));
    EXPECT_TRUE(bFlag[9]);
}

// A result that is not a number is refused under the key's own title.
TEST_F(ArithKeysTest, NotANumberResultSetsAnError) {
    struct Case {
        const char* name;
        Handler handler;
        RegStruct y, x;
        const char* title;
        const char* shown;
    };
    const RegStruct big{"c", DBL_MAX, DBL_MAX};
    const Case cases[] = {
        // (a + ai)² has the real part a² − a², infinity minus infinity.
        {"x", Key20, big, big, "ERROR: [ x ] operation", "+9.999999E+99+i•9.999999E+99"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CalculatorReset::reset(CalculatorReset::Scope::Factory);
        host.rows.clear();
        GV::bPrint = true;
        bFlag[8] = true;
        Stk[kY] = c.y;
        Stk[kX] = c.x;
        Stk[kLastX] = Real(7);
        c.handler();
        EXPECT_TRUE(GV::bError);
        EXPECT_EQ(GV::errTitle, c.title);
        EXPECT_EQ(GV::errMsg, "Result is not a number.");
        EXPECT_EQ(Stk[kX], c.x);
        EXPECT_EQ(Stk[kY], c.y);
        EXPECT_EQ(Stk[kLastX], Real(7));
        ASSERT_EQ(host.rows.size(), 1u);
        // The row shows the unchanged X. Each part is DBL_MAX, which exceeds a two-digit exponent
        // and so appears as 9.999999E+99.
        EXPECT_EQ(host.rows[0].display, c.shown);
    }
}

TEST_F(ArithKeysTest, OneOperandKeyReplacesXOnly) {
    GV::bPrint = true;
    Stk[kT] = Real(9);
    Stk[kZ] = Real(8);
    Stk[kY] = Real(7);
    // With lift off the typed 4 replaces X. With lift on it would push the stack and spoil the
    // checks on Y, Z and T.
    bLift = false;
    key("4");
    Key11();
    EXPECT_EQ(Stk[kX], Real(2));
    EXPECT_EQ(Stk[kLastX], Real(4));
    EXPECT_EQ(Stk[kY], Real(7));
    EXPECT_EQ(Stk[kZ], Real(8));
    EXPECT_EQ(Stk[kT], Real(9));
    const std::vector<TapeRow> want = {{"", "+4.0000"}, {"[ √x ] =", "+2.0000"}};
    EXPECT_EQ(host.rows, want);
}

TEST_F(ArithKeysTest, OneOperandKeysComputeTheirFunction) {
    struct Case {
        const char* name;
        Handler handler;
        const char* label;
        double x, result;
    };
    // The trigonometric rows count on degrees being the angle mode after a factory reset: sin 30
    // and cos 60 are 0.5, tan 45 is 1.
    const Case cases[] = {
        {"sqrt", Key11, "[ √x ] =", 9, 3},    {"e^x", Key12, "[ eˣ ] =", 0, 1},
        {"10^x", Key13, "[ 10ˣ ] =", 2, 100}, {"10^x", Key13, "[ 10ˣ ] =", 0, 1},
        {"1/x", Key15, "[ 1/X ] =", 4, 0.25}, {"SIN", Key23, "[SIN] =", 30, 0.5},
        {"COS", Key24, "[COS] =", 60, 0.5},   {"TAN", Key25, "[TAN] =", 45, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CalculatorReset::reset(CalculatorReset::Scope::Factory);
        host.rows.clear();
        GV::bPrint = true;
        Stk[kY] = RegStruct{"mA", 1, 1}; // a descriptor in Y plays no part
        Stk[kX] = Real(c.x);
        c.handler();
        EXPECT_FALSE(GV::bError);
        // Allows a few units in the last place, since converting degrees to radians rounds before
        // the function is taken.
        EXPECT_DOUBLE_EQ(Stk[kX].re, c.result);
        EXPECT_EQ(Stk[kLastX], Real(c.x));
        EXPECT_EQ(Stk[kY], (RegStruct{"mA", 1, 1}));
        ASSERT_EQ(host.rows.size(), 1u);
        EXPECT_EQ(host.rows[0].keys, c.label);
    }
}

TEST_F(ArithKeysTest, TenToTheIsExact) {
    Stk[kX] = Real(2);
    Key13();
    // Strict equality on purpose: computing the power as exp(2 ln 10) could miss 100 in the last
    // bits.
    EXPECT_EQ(Stk[kX].re, 100.0);
    bFlag[8] = true;
    Stk[kX] = RegStruct{"c", 2, 0};
    Key13();
    EXPECT_FALSE(GV::bError);
}

TEST_F(ArithKeysTest, RootOfNegativeNumberFailsInRealMode) {
    GV::bPrint = true;
    Stk[kLastX] = Real(1);
    key("4");
    // Changes the sign of the live entry, so the echo that the root key prints is already -4.0000.
    Key16();
    Key11();
    EXPECT_TRUE(GV::bError);
    EXPECT_EQ(GV::errTitle, "ERROR: [√x] function.");
    EXPECT_EQ(GV::errMsg, "√ of a Negative Number");
    EXPECT_EQ(Stk[kX], Real(-4));
    EXPECT_EQ(Stk[kLastX], Real(1));
    const std::vector<TapeRow> want = {{"", "-4.0000"}, {"[ √x ] =", "Error"}};
    EXPECT_EQ(host.rows, want);
}

TEST_F(ArithKeysTest, ReciprocalOfZeroFails) {
    GV::bPrint = true;
    key("0");
    Key15();
    EXPECT_TRUE(GV::bError);
    // A number fails under this "function." title; a matrix that cannot be inverted fails under
    // "operation." instead.
    EXPECT_EQ(GV::errTitle, "ERROR: [ 1/x ] function.");
    EXPECT_EQ(GV::errMsg, "Argument Magnitude = 0.0");
    EXPECT_EQ(Stk[kX], Real(0));
    EXPECT_EQ(host.rows.back(), (TapeRow{"[ 1/X ] =", "Error"}));
}

TEST_F(ArithKeysTest, OneOperandKeysRefuseAMatrix) {
    for (const auto& c : kOneOpTypeErrors) {
        SCOPED_TRACE(c.name);
        CalculatorReset::reset(CalculatorReset::Scope::Factory);
        host.rows.clear();
        GV::bPrint = true;
        Matrix.write('A') = Mtx(1, 1, 4.0);
        // Starts a live entry whose value is then replaced by the descriptor, so the echo prints
        // "A 1, 1" and not the digit.
        key("1");
        Stk[kX] = RegStruct{"mA", 1, 1};
        Stk[kLastX] = Real(7);
        c.handler();
        EXPECT_TRUE(GV::bError);
        EXPECT_EQ(GV::errTitle, c.title);
        EXPECT_EQ(GV::errMsg, "Wrong Argument Type.");
        EXPECT_EQ(Stk[kX], (RegStruct{"mA", 1, 1}));
        EXPECT_EQ(Stk[kLastX], Real(7));
        EXPECT_FALSE(bEdit);
        // The echo of the live entry only, no row for the key.
        ASSERT_EQ(host.rows.size(), 1u);
        EXPECT_EQ(host.rows[0], (TapeRow{"", "A 1, 1"}));
    }
}

TEST_F(ArithKeysTest, ReciprocalInvertsAMatrix) {
    GV::bPrint = true;
    Mtx a(2, 2);
    a.v = {2, 0, 0, 4};
    Matrix.write('A') = a;
    resultMtx = "B";
    Stk[kX] = RegStruct{"mA", 2, 2};
    Key15();
    EXPECT_FALSE(GV::bError);
    EXPECT_EQ(Stk[kX], (RegStruct{"mB", 2, 2}));
    EXPECT_EQ(Stk[kLastX], (RegStruct{"mA", 2, 2}));
    // The inverse of a diagonal matrix holds the reciprocals 1/2 and 1/4, both exact in binary, so
    // the elements compare with plain equality.
    EXPECT_EQ(Matrix['B'].v, (std::vector<double>{0.5, 0, 0, 0.25}));
    EXPECT_EQ(host.rows.back(), (TapeRow{"[ 1/X ] =", "B 2, 2"}));
}

TEST_F(ArithKeysTest, ReciprocalOfNonSquareMatrixFails) {
    GV::bPrint = true;
    Matrix.write('A') = Mtx(2, 3, 1.0);
    Stk[kX] = RegStruct{"mA", 2, 3};
    Key15();
    EXPECT_TRUE(GV::bError);
    EXPECT_EQ(GV::errTitle, "ERROR: [ 1/x ] operation.");
    EXPECT_EQ(GV::errMsg, "Not a Square Matrix.");
    EXPECT_EQ(Stk[kX], (RegStruct{"mA", 2, 3}));
    // Unlike the type errors of the other one-operand keys, this failure does print a row for the
    // key.
    EXPECT_EQ(host.rows.back(), (TapeRow{"[ 1/X ] =", "Error"}));
}
