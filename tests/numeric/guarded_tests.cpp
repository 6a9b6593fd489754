/*
 * Tests arithmetic that never throws: a refused operation hands back its first operand and reports
 * through the global error flag, title and message. Because a refused result can equal a valid
 * one, the tests check the flag beside the value. That state is shared and stays set until someone
 * clears it, so loops over cases reset it before each call. The rounding functions are tested for
 * exact decimal results, including inputs whose binary value lies just off the decimal one.
 */
#include "numeric/guarded.h"

#include "ground/globals.h"
#include "tests/support/engine_test.h"

#include <cfloat>
#include <cmath>
#include <string>

namespace {

namespace GV = Global_Variables;
using namespace Global_Methods;

class GuardedTest : public TestSupport::EngineTest {};

TEST_F(GuardedTest, DivideByZeroReturnsDividendWithMessage) {
    for (double zero : {0.0, -0.0}) {
        SCOPED_TRACE(std::signbit(zero) ? "-0" : "+0");
        // Without this reset the flag raised for +0 would let −0 pass unchecked.
        GV::bError = false;
        EXPECT_EQ(divideBy(5, zero), 5);
        EXPECT_TRUE(GV::bError);
        EXPECT_EQ(GV::errMsg, "Division by 0.0");
    }
}

TEST_F(GuardedTest, DivideByNonZeroDivides) {
    EXPECT_EQ(divideBy(7, 2), 3.5);
    EXPECT_FALSE(GV::bError);
}

// The value alone does not tell success from refusal: −8 is both the returned base of (−8)^(1/3)
// and the true (−2)^3. Only the flag and message separate them.
TEST_F(GuardedTest, RaiseToGuardsAndPowers) {
    struct Case {
        double a, b, result;
        const char* msg; // nullptr: succeeds
    };
    const Case cases[] = {
        {-8, 1.0 / 3.0, -8, "Negative Number Raised to a Non-integer Exponent"},
        {-2, 3, -8, nullptr},
        {-2, 2, 4, nullptr},
        {0, 2, 0, nullptr},
        {0, -1, 0, "0.0 Raised to a Negative Exponent"},
        {0, 0, 0, "0.0 Raised to 0.0"},
        {2, 10, 1024, nullptr},
        {4, 0.5, 2, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " ^ " << c.b);
        GV::bError = false;
        // Cleared so that a success can be seen to leave the message empty.
        GV::errMsg.clear();
        EXPECT_EQ(raiseTo(c.a, c.b), c.result);
        EXPECT_EQ(GV::bError, c.msg != nullptr);
        EXPECT_EQ(GV::errMsg, c.msg ? c.msg : "");
    }
}

// With an error already pending, 2^3 gives the base 2 instead of 8, and the first message
// survives.
TEST_F(GuardedTest, RaiseToWithPendingErrorReturnsBase) {
    GV::SetError("earlier", "pending");
    EXPECT_EQ(raiseTo(2, 3), 2);
    EXPECT_EQ(GV::errMsg, "pending");
}

// The value is rounded to eleven significant digits first and then cut toward zero. So
// 123456789012345 becomes 1.2345678901E14, and 2.9999999999999996 becomes 3 before the cut, while
// −2.5 is cut to −2.
TEST_F(GuardedTest, IntPartRoundsToElevenSignificantDigits) {
    struct Case {
        double x, result;
    };
    const Case cases[] = {
        {2.9999999999999996, 3},
        {-2.9999999999999996, -3},
        {-2.5, -2},
        {0.999999999999, 1}, // twelve nines round up
        {0.99999999999, 0},  // eleven nines stay
        {123456789012345, 123456789010000},
        {-0.4, 0},
        {7, 7},
        {1E20, 1E20},
        {0, 0},
        {DBL_MAX, DBL_MAX}, // rounds beyond the range: stays the largest double
        {-DBL_MAX, -DBL_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "x = " << c.x);
        // Equality treats 0 and −0 as the same, so the sign of a zero result is not tested.
        EXPECT_EQ(intPart(c.x), c.result);
    }
}

// The fraction is x minus intPart(x), so it inherits that rounding: 123456789012345 −
// 123456789010000 leaves 2345, and a value just under 3 leaves a tiny negative number. Callers
// can't assume a result below 1 or one with the sign of x.
TEST_F(GuardedTest, FracPartSubtractsFromTheUnroundedValue) {
    EXPECT_EQ(fracPart(-2.5), -0.5);
    EXPECT_EQ(fracPart(123456789012345), 2345);
    EXPECT_EQ(fracPart(2.9999999999999996), 2.9999999999999996 - 3.0);
    EXPECT_LT(fracPart(2.9999999999999996), 0);
    EXPECT_EQ(fracPart(0.999999999999), 0.999999999999 - 1.0); // about −1E−12
    EXPECT_EQ(fracPart(7.25), 0.25);
}

// At 1E-10 the textbook (e^x − e^−x)/2 subtracts two numbers near 1 and keeps only about six
// digits. For ASIN of −1E5, ln(x + √(x²+1)) cancels in the same way.
TEST_F(GuardedTest, HypFnKeepsFullPrecisionForSmallAndLargeArguments) {
    struct Case {
        const char* name;
        double x, expected;
    };
    // Reference values of the hyperbolic functions (well-conditioned, correctly rounded).
    const Case cases[] = {
        {"SIN", 1E-10, 1E-10},
        {"TAN", 1E-10, 1E-10},
        {"ATAN", 1E-10, 1E-10},
        {"ASIN", 1E-10, 1E-10},
        {"ASIN", -1E5, -12.206072645555174},
        {"SIN", 1, 1.1752011936438014},
        {"COS", 1, 1.5430806348152437},
        {"TAN", 0.5, 0.46211715726000974},
        {"ACOS", 2, 1.3169578969248166},
        {"ACOS", 1, 0},
        {"ATAN", 0.5, 0.5493061443340549},
        {"TAN", 800, 1}, // no infinity over infinity
        {"TAN", -800, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " " << c.x);
        GV::bError = false;
        // Emptied so that the title check below proves this call wrote it.
        GV::errTitle.clear();
        EXPECT_DOUBLE_EQ(hypFn(c.x, c.name), c.expected);
        EXPECT_FALSE(GV::bError);
        EXPECT_EQ(GV::errTitle, "ERROR: Illegal argument"); // written on success too
    }
}

// The limits differ: ACOS accepts exactly 1, where the result is 0, but ATAN refuses ±1, where the
// result would be infinite.
TEST_F(GuardedTest, HypFnRefusesArgumentsOutsideTheDomain) {
    struct Case {
        const char* name;
        double x;
        const char* msg;
    };
    const Case cases[] = {
        {"ACOS", 0.5, "Arc-Hyp-Cosine of |X| < 1.0"}, {"ACOS", -0.5, "Arc-Hyp-Cosine of |X| < 1.0"},
        {"ACOS", -1, "Arc-Hyp-Cosine of |X| < 1.0"}, // no real value below 1
        {"ACOS", -2, "Arc-Hyp-Cosine of |X| < 1.0"},  {"ATAN", 1, "Arc-Hyp-Tangent of |X| ≥ 1.0"},
        {"ATAN", -1, "Arc-Hyp-Tangent of |X| ≥ 1.0"}, {"ATAN", 1.5, "Arc-Hyp-Tangent of |X| ≥ 1.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " " << c.x);
        GV::bError = false;
        EXPECT_EQ(hypFn(c.x, c.name), c.x);
        EXPECT_TRUE(GV::bError);
        EXPECT_EQ(GV::errTitle, "ERROR: Illegal argument");
        EXPECT_EQ(GV::errMsg, c.msg);
    }
}

TEST_F(GuardedTest, HypFnRefusesUnknownName) {
    EXPECT_EQ(hypFn(0.25, "SEC"), 0.25);
    EXPECT_TRUE(GV::bError);
    EXPECT_EQ(GV::errTitle, "ERROR: Illegal function");
    EXPECT_EQ(GV::errMsg, "'SEC' doesn't exist");
}

// The decimals are limited to 0 through 12 and the rounding happens in one step. Going through
// five decimals first would turn 2.000049 into 2.00005 and then 2.0001; the expected answer is 2.
TEST_F(GuardedTest, RoundToKeepsSignAndCapsDecimals) {
    struct Case {
        double x;
        int64_t n;
        double result;
    };
    const Case cases[] = {
        {2.345678, 2, 2.35},
        {-2.345678, 2, -2.35},
        {0.1234567890123456, 15, 0.123456789012}, // at most 12 decimals
        {0.1234567890123456, 12, 0.123456789012},
        {1234.56, 0, 1235},
        {1234.56, -3, 1235}, // no decimals below 0
        {-0.4, 0, -0.0},
        {1E20, 12, 1E20},
        {-DBL_MAX, 12, -DBL_MAX},
        {7, 4, 7},
        // Halves of the shortest decimal round away from zero, as the display does. A keyed 2.675 once
        // rounded to 2.67 from its binary value 2.67499999999999982236…, while the display showed 2.68.
        {2.5, 0, 3},
        {-2.5, 0, -3},
        {0.125, 2, 0.13},
        {2.675, 2, 2.68},
        {-2.675, 2, -2.68},
        {1.005, 2, 1.01}, // 1.00499999999999989 in binary
        {2.6749, 2, 2.67},
        {12.49, 0, 12},
        {99.4999, 0, 99},
        {2.000049, 4, 2},
        {2.00005, 4, 2.0001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " to " << c.n);
        EXPECT_EQ(roundTo(c.x, c.n), c.result);
    }
    // Checked once for the whole table: out-of-range decimals and huge values are adjusted
    // quietly, not reported.
    EXPECT_FALSE(GV::bError);
}

TEST_F(GuardedTest, SqRootRefusesNegative) {
    EXPECT_EQ(sqRoot(-4), -4);
    EXPECT_TRUE(GV::bError);
    EXPECT_EQ(GV::errMsg, "√ of a Negative Number");
    GV::bError = false;
    EXPECT_EQ(sqRoot(16), 4);
    EXPECT_FALSE(GV::bError);
}

} // namespace
