/*
 * Runs the handlers of the 43-prefixed math keys on values written straight into the stack, then
 * checks X, Last X, the entry and lift flags, the error globals and the tape. Most tests are
 * tables walked by one loop, which resets the shared globals before each call because results and
 * errors stay there from one call to the next. A success replaces X and saves the operand in Last
 * X, while a refusal or failure leaves both alone. One test compares rounding with Display over
 * generated decimals, and the last one runs stored steps through ExecuteCommand.
 */
#include "engine/executor.h"
#include "engine/format.h"
#include "functions/g/g_functions.h"
#include "ground/globals.h"
#include "ground/settings.h"
#include "ground/state.h"
#include "ground/text_util.h"
#include "tests/support/engine_test.h"

#include <cfloat>
#include <cmath>
#include <random>
#include <string>
#include <vector>

using namespace Calculator;
using TestSupport::TapeRow;
namespace GV = Global_Variables;

namespace {

class GFunctionsTest : public TestSupport::EngineTest {};

using Handler = void (*)();
// Given to full double precision because the conversion to 180 degrees is compared with no
// tolerance.
constexpr double kPi = 3.141592653589793;

} // namespace

TEST_F(GFunctionsTest, ResultsReplaceXAndKeepTheOldXAsLastX) {
    struct Case {
        const char* label;
        Handler op;
        const char* arg;
        bool complex;
        const char* angle;
        RegStruct x;
        // The tag is compared too: in complex mode x² and LN leave an empty tag, →H and RND keep c
        // along with the imaginary part, and ABS gives a plain real.
        RegStruct expected;
        double tolerance; // 0: exact
    };
    // →H reads 1.3045 as 1 hour, 30 minutes and 45 seconds: 1 + 30/60 + 45/3600 = 1.5125. The
    // complex square is (1 + 2i)² = 1 − 4 + 4i = −3 + 4i. INT does not simply cut the fraction:
    // 2.999999999999 counts as 3, and 123456789012.5 keeps eleven digits and gives 123456789010.
    // The inverse hyperbolic tangent is infinite at 1 and −1, where 1e100 with the matching sign
    // is stored and no error is raised.
    const std::vector<Case> cases = {
        {"[ →H ] =", Key4302, "", false, "DEG", Real(1.3045), Real(1.5125), 1e-10},
        {"[ →H ] =", Key4302, "", true, "DEG", RegStruct{"c", 1.3045, 2}, RegStruct{"c", 1.5125, 2}, 1e-10},
        {"[ →DEG ] =", Key4303, "", false, "GRAD", Real(kPi), Real(180), 0},
        {"[ x² ] =", Key4311, "", false, "DEG", Real(-3), Real(9), 0},
        {"[ x² ] =", Key4311, "", true, "DEG", RegStruct{"c", 1, 2}, RegStruct{"", -3, 4}, 0},
        {"[ LN ] =", Key4312, "", false, "DEG", Real(1), Real(0), 0},
        {"[ LN ] =", Key4312, "", true, "DEG", RegStruct{"c", -1, 0}, RegStruct{"", 0, kPi}, 1e-15},
        {"[ LOG ] =", Key4313, "", false, "DEG", Real(100), Real(2), 1e-15},
        {"[ ABS ] =", Key4316, "", true, "DEG", RegStruct{"c", 3, 4}, Real(5), 0},
        {"[SIN⁻¹] =", Key4323, "", false, "DEG", Real(1), Real(90), 0},
        {"[SIN⁻¹] =", Key4323, "", false, "GRAD", Real(1), Real(100), 0},
        {"[SIN⁻¹] =", Key4323, "", false, "RAD", Real(1), Real(1.5707963267948966), 0},
        {"[COS⁻¹] =", Key4324, "", false, "DEG", Real(0), Real(90), 1e-12},
        {"[TAN⁻¹] =", Key4325, "", false, "DEG", Real(1), Real(45), 1e-12},
        {"[ RND ] =", Key4334, "", true, "DEG", RegStruct{"c", 2.71828, 5}, RegStruct{"c", 2.72, 5}, 0},
        {"[ RND ] =", Key4334, "", false, "DEG", Real(-2.71828), Real(-2.72), 0},
        {"[ INT ] =", Key4344, "", false, "DEG", Real(-2.7), Real(-2), 0},
        {"[ INT ] =", Key4344, "", false, "DEG", Real(2.999999999999), Real(3), 0},
        {"[ INT ] =", Key4344, "", false, "DEG", Real(123456789012.5), Real(123456789010), 0},
        {"[HYP⁻¹][ SIN ] =", Key4322, "23", false, "DEG", Real(0), Real(0), 0},
        {"[HYP⁻¹][ COS ] =", Key4322, "24", false, "DEG", Real(1), Real(0), 0},
        {"[HYP⁻¹][ TAN ] =", Key4322, "25", false, "DEG", Real(0.5), Real(0.5493061443340549), 1e-15},
        {"[HYP⁻¹][ TAN ] =", Key4322, "25", false, "DEG", Real(1), RegStruct{"", 1e100, 0}, 0},
        {"[HYP⁻¹][ TAN ] =", Key4322, "25", true, "DEG", Real(-1), RegStruct{"", -1e100, 0}, 0},
        // An argument no step should carry: the all-zero value, the name left empty.
        {"[HYP⁻¹][  ] =", Key4322, "26", false, "DEG", Real(3), RegStruct{}, 0},
    };
    GV::bPrint = true;
    // RND takes its number of decimals from here, so 2.71828 becomes 2.72.
    Settings_Vars::nDecs = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.label) + " of " + testing::PrintToString(c.x.re));
        GV::bError = false;
        host.rows.clear();
        bFlag[8] = c.complex;
        GV::angMode = c.angle;
        // No case uses −99 as its operand, so finding c.x in Last X proves that the handler stored
        // it.
        Stk[kLastX] = Real(-99);
        Stk[kX] = c.x;
        Stk[kY] = Real(7);
        parVal = c.arg;
        bLift = false;
        c.op();
        EXPECT_FALSE(GV::bError) << GV::errMsg;
        EXPECT_EQ(Stk[kX].Ty, c.expected.Ty);
        if (c.tolerance == 0) {
            EXPECT_EQ(Stk[kX].re, c.expected.re);
            EXPECT_EQ(Stk[kX].im, c.expected.im);
        } else {
            EXPECT_NEAR(Stk[kX].re, c.expected.re, c.tolerance);
            EXPECT_NEAR(Stk[kX].im, c.expected.im, c.tolerance);
        }
        EXPECT_EQ(Stk[kLastX], c.x);
        EXPECT_EQ(Stk[kY], Real(7)); // nothing moves
        EXPECT_TRUE(bLift);
        // A fatal check, because the next line indexes the first row.
        ASSERT_EQ(host.rows.size(), 1u);
        EXPECT_EQ(host.rows[0].keys, c.label);
    }
}

// RND leaves the number that FIX showed: over random keyed decimals, its result is the shown text read
// back, and it shows as the same text. Keyed halves round up (2.675 to 2.68) and nothing below them does.
TEST_F(GFunctionsTest, RoundLeavesTheNumberFixShowed) {
    Settings_Vars::fixMode = "FIX";
    Settings_Vars::nDigits = 10;
    for (double x : {2.675, 12.49, 99.4999, 2.6749, 2.000049, 2.00005}) {
        // Zero decimals for 12.49 and 99.4999, four for the two values near 2, two for the rest.
        // All but the halves 2.675 and 2.00005 lie just under a half and would go wrong if rounded
        // in two stages, as in 12.49 to 12.5 to 13. The double for 2.675 is slightly below that
        // decimal, so rounding the binary value alone would give 2.67.
        Settings_Vars::nDecs = x == 12.49 || x == 99.4999 ? 0 : x < 2.1 ? 4 : 2;
        Stk[kX] = Real(x);
        const std::string shown = Global_Methods::Display(x);
        Key4334();
        EXPECT_EQ(Global_Methods::Display(Stk[kX].re), shown) << x;
    }
    // The fixed seed makes a failure repeatable with the same standard library; another library
    // may map the generator's output to different digits.
    std::mt19937 rng(20251227);
    // Both bounds are inclusive.
    auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    int checked = 0;
    constexpr int kCases = 20000;
    for (int n = 0; n < kCases; ++n) {
        const int decs = pick(0, 9);
        // Integer digits and decimals together stay within the ten digits set in nDigits; with 9
        // decimals just one integer digit is left.
        const int intDigits = pick(1, 10 - decs);
        // At most 15 significant digits in all, which a double can hold and give back unchanged.
        const int fracDigits = pick(0, 15 - intDigits);
        std::string keyed = pick(0, 1) ? "-" : "";
        // A number of several integer digits must not start with 0, but a single integer digit may
        // be 0.
        for (int i = 0; i < intDigits; ++i)
            keyed += static_cast<char>('0' + pick(i == 0 && intDigits > 1 ? 1 : 0, 9));
        keyed += '.';
        for (int i = 0; i < fracDigits; ++i)
            // Fives and nines make halves and carries common.
            keyed += pick(0, 2) ? static_cast<char>('0' + pick(0, 9)) : pick(0, 1) ? '5' : '9';
        Settings_Vars::nDecs = decs;
        const double x = Util::val(keyed);
        const std::string shown = Global_Methods::Display(x);
        // The property holds where FIX shows nDecs decimals: not in its fall-back to SCI, nor where the
        // display's width leaves fewer.
        const size_t point = shown.find('.');
        // The characters after the point are counted from the text: 1,234.50 has size 8 and its
        // point at index 5, which leaves 8 − 5 − 1 = 2 decimals.
        if (shown.find('E') != std::string::npos || shown.size() - point - 1 != static_cast<size_t>(decs))
            continue;
        ++checked;
        Stk[kX] = Real(x);
        Key4334();
        // The grouping commas are taken out so that the shown text can be read back as a number.
        std::string plain;
        for (char c : shown)
            if (c != ',') plain += c;
        // Exact equality is meant here: RND must produce the same double as reading the shown
        // text. The fatal form stops at the first bad number instead of reporting thousands.
        ASSERT_EQ(Stk[kX].re, Util::val(plain)) << keyed << " FIX " << decs << " shows " << shown;
        ASSERT_EQ(Global_Methods::Display(Stk[kX].re), shown) << keyed << " FIX " << decs;
    }
    // More than 18000 of the 20000 numbers must get past the skip above, or the loop could pass
    // while testing almost nothing.
    EXPECT_GT(checked, kCases * 9 / 10);
}

// This input raises no error, so flag 9 is what tells the user that the stored 1e100 stands for an
// overflow.
TEST_F(GFunctionsTest, InverseHyperbolicTangentAtOneSetsTheOverflowFlag) {
    Stk[kX] = Real(1);
    parVal = "25";
    Key4322();
    EXPECT_TRUE(bFlag[9]);
}

TEST_F(GFunctionsTest, MatrixOperandsAreRefused) {
    struct Case {
        Handler op;
        const char* arg;
        bool yOnly; // the descriptor is in Y, a number in X
        const char* title;
        const char* msg;
        // When true, the refusal ends number entry, so bEdit goes off and bLift goes on; when
        // false, both stay as the loop set them.
        bool endsEntry;
    };
    // Titles are compared character for character, so brackets and double spaces count. ABS has
    // two rows because it also refuses a descriptor that is only in Y. HYP⁻¹ builds its title from
    // the argument: 24 adds COS, while 27 names no function and leaves the place empty.
    const std::vector<Case> cases = {
        {Key4302, "", false, "ERROR: [→H ]  function.", "Matrix arguments", true},
        {Key4303, "", false, "ERROR: [→DEG ]  function.", "Matrix arguments", true},
        {Key4311, "", false, "ERROR: [ x² ]  function.", "Matrix arguments", false},
        {Key4312, "", false, "ERROR: [ LN ]  function.", "Matrix arguments", false},
        {Key4313, "", false, "ERROR: [ LOG ]  function.", "Matrix arguments", false},
        {Key4316, "", false, "ERROR: [ABS] function.", "Matrix arguments", false},
        {Key4316, "", true, "ERROR: [ABS] function.", "Matrix arguments", false},
        {Key4323, "", false, "ERROR: [SIN⁻¹]  function.", "Matrix arguments", true},
        {Key4324, "", false, "ERROR: [COS⁻¹]  function.", "Matrix arguments", true},
        {Key4325, "", false, "ERROR: [TAN⁻¹]  function.", "Matrix arguments", true},
        {Key4334, "", false, "ERROR: [ RND ]  function.", "Can't apply to Matrix.", true},
        {Key4344, "", false, "ERROR: [ INT ]  function.", "Incompatible Argument.", true},
        {Key4322, "24", false, "ERROR: [HYP⁻¹][COS  function.", "Matrix arguments", true},
        {Key4322, "27", false, "ERROR: [HYP⁻¹][  function.", "Matrix arguments", true},
    };
    GV::bPrint = true;
    const RegStruct descriptor{"mA", 2, 2};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        GV::bError = false;
        host.rows.clear();
        Stk[kX] = c.yOnly ? Real(2) : descriptor;
        Stk[kY] = c.yOnly ? descriptor : Real(3);
        Stk[kLastX] = Real(-1);
        // Copying the whole stack lets one comparison cover Last X and the registers this test
        // never sets.
        const auto before = Stk;
        parVal = c.arg;
        // A live entry is what makes the echo row appear.
        bEdit = true;
        bLift = false;
        c.op();
        EXPECT_TRUE(GV::bError);
        EXPECT_EQ(GV::errTitle, c.title);
        EXPECT_EQ(GV::errMsg, c.msg);
        EXPECT_EQ(Stk, before);
        EXPECT_EQ(bEdit, !c.endsEntry);
        EXPECT_EQ(bLift, c.endsEntry);
        EXPECT_EQ(host.rows.size(), 1u); // the echo alone
    }
}

// These failures depend on the value and not on the type of the operand. They end with lift on and
// print the label with Error, where a matrix refusal prints no label.
TEST_F(GFunctionsTest, FailedComputationsPrintErrorAndKeepTheOperand) {
    struct Case {
        Handler op;
        const char* arg;
        double x;
        const char* title;
        const char* msg;
        const char* label;
    };
    // The inverse hyperbolic cosine needs x ≥ 1, since it is ln(x + √(x² − 1)): for −2 the sum is
    // −2 + 1.732 = −0.268. With −1e300 the square overflows to infinity and the sum would no
    // longer look negative, so the test has to be on x itself. For the tangent, 2 fails here while
    // exactly 1 succeeds in the first table.
    const std::vector<Case> cases = {
        {Key4323, "", 2, "ERROR: Illegal value", "Arc-Sine of |X| > 1.0", "[SIN⁻¹] ="},
        {Key4324, "", -1.5, "ERROR: Illegal value", "Arc-Cosine of |X| > 1.0", "[COS⁻¹] ="},
        {Key4322, "24", 0.5, "ERROR: Illegal argument", "Arc-Hyp-Cosine of |X| < 1.0", "[HYP⁻¹][ COS ] ="},
        {Key4322, "25", 2, "ERROR: Illegal argument", "Arc-Hyp-Tangent of |X| ≥ 1.0", "[HYP⁻¹][ TAN ] ="},
        // Below −1 the real formula would take the logarithm of a negative number.
        {Key4322, "24", -1, "ERROR: Illegal argument", "Arc-Hyp-Cosine of |X| < 1.0", "[HYP⁻¹][ COS ] ="},
        {Key4322, "24", -2, "ERROR: Illegal argument", "Arc-Hyp-Cosine of |X| < 1.0", "[HYP⁻¹][ COS ] ="},
        {Key4322, "24", -1e300, "ERROR: Illegal argument", "Arc-Hyp-Cosine of |X| < 1.0", "[HYP⁻¹][ COS ] ="},
    };
    GV::bPrint = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.label) + " of " + testing::PrintToString(c.x));
        GV::bError = false;
        host.rows.clear();
        Stk[kX] = Real(c.x);
        Stk[kLastX] = Real(-7);
        parVal = c.arg;
        bLift = false;
        c.op();
        EXPECT_TRUE(GV::bError);
        EXPECT_EQ(GV::errTitle, c.title);
        EXPECT_EQ(GV::errMsg, c.msg);
        EXPECT_EQ(Stk[kX], Real(c.x));
        EXPECT_EQ(Stk[kLastX], Real(-7));
        EXPECT_TRUE(bLift);
        EXPECT_EQ(host.rows, (std::vector<TapeRow>{{c.label, "Error"}}));
    }
}

TEST_F(GFunctionsTest, ComplexInverseHyperbolicCosineBelowOneIsComputed) {
    bFlag[8] = true;
    Stk[kX] = RegStruct{"c", -2, 0};
    parVal = "24";
    Key4322();
    EXPECT_FALSE(GV::bError);
    // Magnitudes are compared because the result and its negative both have −2 as their hyperbolic
    // cosine; the test accepts either branch.
    EXPECT_NEAR(std::fabs(Stk[kX].re), 1.3169578969248166, 1e-12); // |ln(2 − √3)|
    EXPECT_NEAR(std::fabs(Stk[kX].im), kPi, 1e-12);
}

TEST_F(GFunctionsTest, LogarithmOfZeroLeavesTheEntryLive) {
    GV::bPrint = true;
    Stk[kX] = Real(0);
    bEdit = true;
    // Zero is refused before entry ends, so bEdit stays on and no Error row follows the echo. The
    // title has one space before "function", where the matrix refusal of the same key has two.
    Key4312();
    EXPECT_TRUE(GV::bError);
    EXPECT_EQ(GV::errTitle, "ERROR: [ LN ] function.");
    EXPECT_EQ(GV::errMsg, "Divisor Magnitude ≤ 0.0");
    EXPECT_TRUE(bEdit);
    EXPECT_EQ(host.rows, (std::vector<TapeRow>{{"", "+0.0000"}})); // the echo alone
    EXPECT_EQ(Stk[kX], Real(0));
}

TEST_F(GFunctionsTest, TitlesWrittenOnSuccessStayWithoutAnError) {
    Stk[kX] = Real(3);
    Key4311();
    // The handler writes its title before it knows the outcome, so a filled errTitle does not mean
    // failure; bError is the value to test.
    EXPECT_EQ(GV::errTitle, "ERROR: [ x² ]  function.");
    Key4313();
    EXPECT_EQ(GV::errTitle, "ERROR: [ LOG ]  function.");
    parVal = "23";
    // X now holds log 9, about 0.954, left by the two calls above. The inverse hyperbolic sine
    // accepts every real number, so no error can come from the operand.
    Key4322();
    EXPECT_EQ(GV::errTitle, "ERROR: Illegal argument");
    EXPECT_FALSE(GV::bError);
}

TEST_F(GFunctionsTest, EchoOfALiveEntryComesBeforeTheLabelRow) {
    GV::bPrint = true;
    Stk[kX] = Real(4);
    bEdit = true;
    Key4311();
    // The echo shows the operand 4 and must be printed before X is overwritten with 16.
    EXPECT_EQ(host.rows, (std::vector<TapeRow>{{"", "+4.0000"}, {"[ x² ] =", "+16.0000"}}));
}

TEST_F(GFunctionsTest, NonFiniteResultsAreNeverStored) {
    // A real square beyond the range is stored as the largest number and shows as overflow.
    Stk[kX] = Real(1e200);
    // 1e200 squared is 1e400, above the largest double of about 1.8e308.
    Key4311();
    EXPECT_FALSE(GV::bError);
    EXPECT_EQ(Stk[kX], Real(DBL_MAX));
    EXPECT_TRUE(bFlag[9]);

    // A complex square whose real part is ∞ − ∞ is no number: refused under x²'s title.
    GV::bPrint = true;
    bFlag[8] = true;
    const RegStruct big{"c", DBL_MAX, DBL_MAX};
    Stk[kX] = big;
    // The square above put 1e200 in Last X; a fresh value shows that the refused square does not
    // write there.
    Stk[kLastX] = Real(1);
    Key4311();
    EXPECT_TRUE(GV::bError);
    EXPECT_EQ(GV::errTitle, "ERROR: [ x² ]  function.");
    EXPECT_EQ(GV::errMsg, "Result is not a number.");
    EXPECT_EQ(Stk[kX], big);
    EXPECT_EQ(Stk[kLastX], Real(1));
    EXPECT_EQ(host.rows, (std::vector<TapeRow>{{"[ x² ] =", "Error"}}));
}

TEST_F(GFunctionsTest, StoredStepsReachTheirFunctions) {
    struct Case {
        const char* step;
        double x;
        double expected;
    };
    // A step is the key codes joined by bars, with the function argument as a third part for
    // HYP⁻¹. The hours case reads 1.3 as 1 hour 30 minutes, hence 1.5, and RND rounds to four
    // decimals here.
    const std::vector<Case> cases = {
        {"43|2", 1.3, 1.5}, {"43|3", 0, 0},
        {"43|11", 3, 9},    {"43|12", 1, 0},
        {"43|13", 1000, 3}, {"43|16", -4, 4},
        {"43|23", 0, 0},    {"43|24", 1, 0},
        {"43|25", 0, 0},    {"43|34", 1.23456, 1.2346},
        {"43|44", 7.9, 7},  {"43|22|23", 0, 0},
        {"43|22|24", 1, 0}, {"43|22|25", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        PrgLst[1] = c.step;
        prgLine = 1;
        Stk[kX] = Real(c.x);
        // No case has −5 as its operand, so the old value cannot be mistaken for a saved one.
        Stk[kLastX] = Real(-5);
        ExecuteCommand();
        EXPECT_FALSE(GV::bError) << GV::errTitle;
        EXPECT_NEAR(Stk[kX].re, c.expected, 1e-10);
        EXPECT_EQ(Stk[kLastX], Real(c.x)); // the step ran a function, not something else
        EXPECT_EQ(prgLine, 2);
    }
}
