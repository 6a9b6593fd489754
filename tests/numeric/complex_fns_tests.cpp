/*
 * Checks the complex functions in their two modes, which flag 8 selects. With the flag off they
 * work on the real part and mostly ignore the imaginary one; with it on they work on the whole
 * number. Results carry a tag as well as two parts, and EXPECT_EQ on a RegStruct compares them
 * together. Failures are reported through the shared error globals while a fallback value is still
 * returned, so tests that expect several failures clear the error between calls. The later tables
 * compare accuracy and branch cuts with independent reference values.
 */
#include "numeric/complex_fns.h"

#include "ground/globals.h"
#include "ground/settings.h"
#include "ground/state.h"
#include "tests/support/engine_test.h"

#include <cmath>
#include <complex>
#include <functional>
#include <string>

namespace {

namespace GV = Global_Variables;
using namespace Complex_Fns;
using Calculator::RegStruct;

constexpr double kPi = 3.141592653589793;

class ComplexFnsTest : public TestSupport::EngineTest {
  protected:
    // Flag 8 is shared state that the functions read on each call. Tests that never call this
    // helper run in real mode.
    static void complexMode(bool on) { Calculator::bFlag[8] = on; }
    // The error stays set until someone clears it, so without this a later check could pass on an
    // earlier failure.
    static void clearError() {
        GV::bError = false;
        GV::errTitle.clear();
        GV::errMsg.clear();
    }
    static void expectError(const char* title, const char* msg) {
        EXPECT_TRUE(GV::bError);
        EXPECT_EQ(GV::errTitle, title);
        EXPECT_EQ(GV::errMsg, msg);
    }
};

// Puts the tag last so that it can be left out. The default is the empty tag, which complex
// results of products, quotients and most functions carry.
RegStruct c(double re, double im, const char* ty = "") {
    return RegStruct{ty, re, im};
}

// ---- Real mode ----

TEST_F(ComplexFnsTest, RealModeIgnoresImaginaryPartsAndTags) {
    // Both operands have imaginary parts that would show if they were used: the complex product
    // has the real part 12 - 45 = -33, not 12. Every result here has imaginary part 0 and the tag
    // "r", whatever the operands' tags.
    const RegStruct y = c(3, 9, "c");
    const RegStruct x = c(4, 5, "");
    EXPECT_EQ(cAdd(y, x), c(3 + 4, 0, "r"));
    EXPECT_EQ(cDif(y, x), c(3 - 4, 0, "r"));
    EXPECT_EQ(cMult(y, x), c(12, 0, "r"));
    EXPECT_EQ(cDiv(y, x), c(0.75, 0, "r"));
    EXPECT_EQ(cRecip(x), c(0.25, 0, "r"));
    EXPECT_EQ(cLn(c(1, 5)), c(0, 0, "r")); // the modulus would be √26
    EXPECT_FALSE(GV::bError);
}

// The two functions fall back differently. A failed division returns the dividend whole, with its
// imaginary part and tag even in real mode; a failed reciprocal returns the empty value.
TEST_F(ComplexFnsTest, DivisionByZeroFailsInBothModes) {
    for (bool cplx : {false, true}) {
        SCOPED_TRACE(cplx ? "complex" : "real");
        complexMode(cplx);
        clearError();
        const RegStruct y = c(5, 2, "c");
        EXPECT_EQ(cDiv(y, c(0, 0)), y);
        expectError("ERROR: [ ÷ ] operation", "Divisor Magnitude = 0.0");
        clearError();
        EXPECT_EQ(cRecip(c(0, 0, "r")), RegStruct{});
        expectError("ERROR: [ 1/x ] function.", "Argument Magnitude = 0.0");
    }
}

TEST_F(ComplexFnsTest, RealModeZeroTestsLookAtTheRealPartAlone) {
    // A stale imaginary part must not let a division by zero through.
    const RegStruct y = c(5, 0, "r");
    EXPECT_EQ(cDiv(y, c(0, 3)), y);
    expectError("ERROR: [ ÷ ] operation", "Divisor Magnitude = 0.0");
    clearError();
    EXPECT_EQ(cRecip(c(0, 3)), RegStruct{});
    expectError("ERROR: [ 1/x ] function.", "Argument Magnitude = 0.0");
}

// A refused logarithm returns the empty value, not its argument. Zero and negative numbers share
// one message, and it is the same text for LN and LOG.
TEST_F(ComplexFnsTest, RealModeLogarithmsRefuseNonPositiveRealPart) {
    struct Case {
        RegStruct a;
        bool log10;
    };
    const Case cases[] = {
        {c(-1, 0), false},    {c(-100, 0), true}, {c(0, 0), false},
        {c(0, 0), true},      {c(0, 5), false}, // a stale imaginary part does not make it positive
        {c(-100, 0.5), true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << (k.log10 ? "LOG " : "LN ") << k.a.re << " " << k.a.im);
        clearError();
        EXPECT_EQ(k.log10 ? cLog(k.a) : cLn(k.a), RegStruct{});
        expectError(k.log10 ? "ERROR: [ LOG ] function." : "ERROR: [ LN ] function.",
                    "Divisor Magnitude ≤ 0.0");
    }
}

TEST_F(ComplexFnsTest, RealModeLogarithmsOfPositiveValues) {
    EXPECT_EQ(cLn(c(std::exp(2.0), 0)), c(2, 0, "r"));
    EXPECT_EQ(cLog(c(100, 0)), c(2, 0, "r"));
    // The modulus of 100 + 7i is about 100.24, so a result of exactly 2 shows that the imaginary
    // part was left out.
    EXPECT_EQ(cLog(c(100, 7)), c(2, 0, "r"));
    EXPECT_FALSE(GV::bError);
}

// Unlike the logarithms, a refused root returns its argument and a refused power returns its base,
// both tagged "r". The cube root of -8 is refused too: 1/3 is not an integer as a double, and real
// mode does not look for the real root -2.
TEST_F(ComplexFnsTest, RealModePowersAndRootsFailInTheGuardedFunctions) {
    EXPECT_EQ(cPow(c(2, 0), c(10, 0)), c(1024, 0, "r"));
    EXPECT_EQ(cPow(c(10, 0), c(3, 0)), c(1000, 0, "r"));
    EXPECT_EQ(cSqrt(c(16, 3)), c(4, 0, "r"));
    EXPECT_FALSE(GV::bError);

    EXPECT_EQ(cSqrt(c(-4, 0)), c(-4, 0, "r"));
    EXPECT_TRUE(GV::bError);
    EXPECT_EQ(GV::errMsg, "√ of a Negative Number");
    clearError();
    EXPECT_EQ(cPow(c(-8, 0), c(1.0 / 3.0, 0)), c(-8, 0, "r"));
    EXPECT_EQ(GV::errMsg, "Negative Number Raised to a Non-integer Exponent");
    clearError();
    EXPECT_EQ(cPow(c(0, 0), c(-1, 0)), c(0, 0, "r"));
    EXPECT_EQ(GV::errMsg, "0.0 Raised to a Negative Exponent");
}

// The modulus uses both parts even in real mode, so 3 + 4i gives 5 there as well. The extreme rows
// fail if the parts are simply squared: 1E200 squared overflows, and 3E-170 squared underflows to
// 0.
TEST_F(ComplexFnsTest, ModulusIsRealInBothModes) {
    for (bool cplx : {false, true}) {
        SCOPED_TRACE(cplx ? "complex" : "real");
        complexMode(cplx);
        EXPECT_EQ(cModu(c(3, 4)), c(5, 0, "r"));
        EXPECT_EQ(cModu(c(-1E200, 0)), c(1E200, 0, "r"));
        EXPECT_EQ(cModu(c(3E-170, 4E-170)), c(5E-170, 0, "r"));
    }
}

// 1E-170 squared is 0 as a double and 1E200 squared is infinite. A zero test or a quotient built
// on the squared modulus would therefore report a false division by zero or give NaN.
TEST_F(ComplexFnsTest, TinyAndHugeOperandsAreNotTreatedAsZeroOrInfinite) {
    for (bool cplx : {false, true}) {
        SCOPED_TRACE(cplx ? "complex" : "real");
        complexMode(cplx);
        clearError();
        EXPECT_EQ(cDiv(c(1E-170, 0), c(1E-170, 0)), c(1, 0, "r"));
        EXPECT_EQ(cRecip(c(1E-170, 0)), c(1E+170, 0, "r"));
        EXPECT_EQ(cLn(c(1E-170, 0)), c(std::log(1E-170), 0, "r"));
        EXPECT_EQ(cLn(c(1E200, 0)), c(std::log(1E200), 0, "r"));
        EXPECT_EQ(cDiv(c(1E200, 0), c(1E200, 0)), c(1, 0, "r"));
        EXPECT_FALSE(GV::bError);
    }
}

// The common scale cancels in the quotient: (1 + 2i)/(3 + 4i) is (11 + 2i)/25, or 0.44 + 0.08i, at
// any size. The reciprocal of 1E200(1 + i) is (1 - i)/2 times 1E-200, which gives the two parts of
// 5E-201.
TEST_F(ComplexFnsTest, ComplexScaledPathsGiveFiniteResults) {
    complexMode(true);
    const RegStruct q = cDiv(c(1E-170, 2E-170), c(3E-170, 4E-170));
    EXPECT_DOUBLE_EQ(q.re, 0.44);
    EXPECT_DOUBLE_EQ(q.im, 0.08);
    const RegStruct r = cRecip(c(1E200, 1E200));
    EXPECT_DOUBLE_EQ(r.re, 5E-201);
    EXPECT_DOUBLE_EQ(r.im, -5E-201);
    const RegStruct p = cToPolar(c(1E200, 1E200));
    EXPECT_DOUBLE_EQ(p.re, std::sqrt(2.0) * 1E200);
    EXPECT_DOUBLE_EQ(p.im, 45);
    // The exponent is about -196, and its rounding error becomes a relative error of the result,
    // so this check allows one part in 10^13 instead of a few units in the last place.
    EXPECT_NEAR(cSqrt(c(1E-170, 0)).re, 1E-85, 1E-98); // through e^(0.5·ln z)
    EXPECT_FALSE(GV::bError);
}

TEST_F(ComplexFnsTest, NormalRangeDivisionKeepsThePlainFormulaBits) {
    // These operands are ones where a scaled division would round the last bit differently.
    complexMode(true);
    // The divisor's squared modulus is 9 + 0.81 = 9.81, so the parts are 3.9/9.81 and 2.1/9.81.
    // They are compared bit for bit, so rearranging the formula can fail this test even when it is
    // just as accurate.
    EXPECT_EQ(cDiv(c(1, 1), c(3, 0.9)), c(0.39755351681957185, 0.21406727828746178));
    EXPECT_EQ(cRecip(c(3, 1.3)), c(0.28063610851262866, -0.12160898035547242));
}

// ---- Complex mode ----

TEST_F(ComplexFnsTest, ComplexArithmeticAndTags) {
    complexMode(true);
    // The real part is 3 - 8 = -5 and the imaginary part is 4 + 6 = 10.
    EXPECT_EQ(cMult(c(1, 2, "c"), c(3, 4, "c")), c(-5, 10, ""));
    EXPECT_EQ(cMult(c(0, 1, "c"), c(0, 1, "c")), c(-1, 0, "r"));
    EXPECT_EQ(cAdd(c(1, 2, "c"), c(3, -2)), c(4, 0, "r"));
    EXPECT_EQ(cAdd(c(1, 2, "c"), c(3, 4)), c(4, 6, "c"));
    EXPECT_EQ(cDif(c(1, 2, "x"), c(3, 4)), c(-2, -2, "x"));
    EXPECT_EQ(cDif(c(1, 2, "c"), c(3, 2)), c(-2, 0, "r"));
    EXPECT_EQ(cDiv(c(1, 2, "c"), c(3, 4)), c(0.44, 0.08, ""));
    EXPECT_EQ(cRecip(c(0, 2, "c")), c(0, -0.5, ""));
    EXPECT_EQ(cDif(c(1, 0), c(1, -0.0)), c(0, 0, "r")); // −0 counts as 0
}

TEST_F(ComplexFnsTest, ComplexExponentialAndLogarithms) {
    complexMode(true);
    EXPECT_EQ(cLn(c(-1, 0)), c(0, kPi, ""));
    // The imaginary part is pi/2 divided by ln 10, since the base change applies to the angle as
    // well as to the modulus.
    EXPECT_EQ(cLog(c(0, 10)), c(1, 0.6821881769209206, ""));
    // The sine of this double is about 1.2E-16 when taken plainly, which would leave a stray
    // imaginary part and the wrong tag. The result has to be exactly -1.
    EXPECT_EQ(cExp(c(0, kPi)), c(-1, 0, "r"));
    EXPECT_FALSE(GV::bError);
    // In complex mode negative numbers have a logarithm, so only zero is refused, still with the
    // real mode's message.
    EXPECT_EQ(cLn(c(0, 0, "c")), RegStruct{});
    expectError("ERROR: [ LN ] function.", "Divisor Magnitude ≤ 0.0");
    clearError();
    EXPECT_EQ(cLog(c(0, 0, "c")), RegStruct{});
    expectError("ERROR: [ LOG ] function.", "Divisor Magnitude ≤ 0.0");
}

TEST_F(ComplexFnsTest, ComplexExponentialOverflowKeepsExactZeroParts) {
    complexMode(true);
    // e^1000 overflows; its imaginary part is exactly 0 and must not become 0 times infinity.
    const RegStruct r = cExp(c(1000, 0));
    // The infinity is handed out as it is. A NaN in the imaginary part would also cost the result
    // its "r" tag.
    EXPECT_TRUE(std::isinf(r.re));
    EXPECT_EQ(r.im, 0.0);
    EXPECT_EQ(r.Ty, "r");
}

// The root of -4 must be 2i with a real part of exactly 0. The root of zero returns zero with its
// tag and no error, though zero has no logarithm to work through.
TEST_F(ComplexFnsTest, ComplexRootsAndPowers) {
    complexMode(true);
    EXPECT_EQ(cSqrt(c(-4, 0)), c(0, 2, ""));
    const RegStruct zero = c(0, 0, "c");
    EXPECT_EQ(cSqrt(zero), zero);
    EXPECT_FALSE(GV::bError);
    const RegStruct p = cPow(c(0, 1), c(2, 0));
    // A power of a nonzero base is only close to the true value: i squared may leave a trace in
    // the imaginary part.
    EXPECT_DOUBLE_EQ(p.re, -1);
    EXPECT_NEAR(p.im, 0, 1E-15);

    // The failed logarithm of the base counts as 0, and e^0 gives 1. The error stays set, so the
    // caller must look at it and not at the plausible result.
    EXPECT_EQ(cPow(c(0, 0), c(2, 1)), c(1, 0, "r"));
    expectError("ERROR: [ LN ] function.", "Divisor Magnitude ≤ 0.0");
}

// These functions change the real part alone, in both modes, so an imaginary part of 0 does not
// turn the tag "c" into "r". The fraction keeps the sign of its argument: -2.5 gives -0.5.
TEST_F(ComplexFnsTest, RealPartOperationsKeepTagAndImaginaryPart) {
    Settings_Vars::nDecs = 2;
    for (bool cplx : {false, true}) {
        SCOPED_TRACE(cplx ? "complex" : "real");
        complexMode(cplx);
        EXPECT_EQ(cChs(c(1, 2, "c")), c(-1, 2, "c"));
        EXPECT_EQ(cFrac(c(-2.5, 0, "c")), c(-0.5, 0, "c"));
        // The argument is the last double below 3. It counts as 3, so rounding noise does not cost
        // a whole unit.
        EXPECT_EQ(cInt(c(2.9999999999999996, 0, "c")), c(3, 0, "c"));
        // With nDecs at 2 the real part becomes 2.35, and the imaginary part is not rounded.
        EXPECT_EQ(cRnd(c(2.345678, 7, "")), c(2.35, 7, ""));
    }
}

// The angle is in radians although the fixture's mode is degrees; cToPolar is the one that follows
// the mode. Zero has the angle 0, and the negative real axis gives +pi, not -pi.
TEST_F(ComplexFnsTest, ArgumentOnAxesAndQuadrants) {
    struct Case {
        double re, im, angle;
    };
    const Case cases[] = {
        {0, 0, 0},
        {-2, 0, kPi},
        {0, -3, -1.5707963267948966},
        {0, 3, 1.5707963267948966},
        {4, 0, 0},
        {1, 1, 0.7853981633974483},
        {-1, -1, -2.356194490192345},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "(" << k.re << ", " << k.im << ")");
        EXPECT_EQ(Argument(c(k.re, k.im)), k.angle);
    }
}

// In polar form the first part holds the modulus and the second the angle. An angle of 0 therefore
// earns the tag "r", just as a zero imaginary part does.
TEST_F(ComplexFnsTest, PolarAndRectangularUseTheAngleMode) {
    EXPECT_EQ(cToPolar(c(5, 0, "c")), c(5, 0, "r"));
    RegStruct p = cToPolar(c(3, 4));
    EXPECT_EQ(p.re, 5);
    EXPECT_DOUBLE_EQ(p.im, 53.13010235415598);
    EXPECT_EQ(p.Ty, "");
    // Exact on quarter turns: the cosine of 90 degrees must be 0 with nothing left over. At 180
    // degrees the imaginary part vanishes, which makes the result real.
    EXPECT_EQ(cToRect(c(2, 90)), c(0, 2, ""));
    EXPECT_EQ(cToRect(c(2, 180)), c(-2, 0, "r"));
    GV::angMode = "RAD";
    p = cToPolar(c(0, -3));
    EXPECT_EQ(p, c(3, -1.5707963267948966, ""));
    // The way back from polar form must return the exact starting point, so the angle stored above
    // has to count as a full quarter turn.
    EXPECT_EQ(cToRect(p), c(0, -3, ""));
}

// ---- Trigonometric and hyperbolic functions ----

TEST_F(ComplexFnsTest, RealModeTrigWorksInTheAngleMode) {
    // The imaginary 5 is ignored, and the sine is rounded to sixteen digits, hence not 0.5.
    EXPECT_EQ(cSin(c(30, 5, "c")), c(0.4999999999999999, 0, "r"));
    EXPECT_EQ(cCos(c(90, 0)), c(0, 0, "r"));
    EXPECT_EQ(cTan(c(-90, 0)), c(-9.999999999E+99, 0, "r"));
    EXPECT_EQ(cASin(c(1, 0)), c(90, 0, "r"));
    EXPECT_EQ(cACos(c(-1, 0)), c(180, 0, "r"));
    EXPECT_DOUBLE_EQ(cATan(c(1, 0)).re, 45);
    GV::angMode = "RAD";
    EXPECT_EQ(cSin(c(30, 0)).re, -0.9880316240928618);
    EXPECT_EQ(cASin(c(1, 0)), c(1.5707963267948966, 0, "r"));
    EXPECT_FALSE(GV::bError);
}

// A refused argument comes back as a real number with an error. Exactly 1 and -1 are not among the
// rows for the inverse hyperbolic tangent, because that function treats them separately, without
// an error.
TEST_F(ComplexFnsTest, RealModeInverseFunctionsRefuseOutOfDomain) {
    struct Case {
        std::function<RegStruct(const RegStruct&)> fn;
        double x;
        const char* title;
        const char* msg;
    };
    const Case cases[] = {
        {cASin, 2, "ERROR: Illegal value", "Arc-Sine of |X| > 1.0"},
        {cACos, -2, "ERROR: Illegal value", "Arc-Cosine of |X| > 1.0"},
        {cHACos, 0.5, "ERROR: Illegal argument", "Arc-Hyp-Cosine of |X| < 1.0"},
        {cHATan, 1.5, "ERROR: Illegal argument", "Arc-Hyp-Tangent of |X| ≥ 1.0"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(testing::Message() << "row " << i);
        clearError();
        EXPECT_EQ(cases[i].fn(c(cases[i].x, 0)), c(cases[i].x, 0, "r"));
        expectError(cases[i].title, cases[i].msg);
    }
}

TEST_F(ComplexFnsTest, RealModeHyperbolicFunctions) {
    // The textbook formula (e^x - e^-x)/2 subtracts two numbers close to 1 here and would lose
    // about half the digits.
    EXPECT_EQ(cHSin(c(1E-10, 0)), c(1E-10, 0, "r"));
    EXPECT_EQ(cHCos(c(0, 4)), c(1, 0, "r"));
    // e^800 is beyond the largest double, so a quotient of exponentials would be infinity over
    // infinity. The limit 1 is expected instead.
    EXPECT_EQ(cHTan(c(800, 0)), c(1, 0, "r"));
    EXPECT_EQ(cHASin(c(0, 0)), c(0, 0, "r"));
    EXPECT_EQ(cHACos(c(1, 0)), c(0, 0, "r"));
    EXPECT_FALSE(GV::bError);
}

// The pole gives a finite 1E+100 with the argument's sign and sets flag 9 instead of raising an
// error. The tag is empty although the imaginary part is 0, unlike the usual rule.
TEST_F(ComplexFnsTest, InverseHyperbolicTangentAtPlusMinusOne) {
    for (bool cplx : {false, true}) {
        for (double x : {1.0, -1.0}) {
            SCOPED_TRACE(testing::Message() << (cplx ? "complex " : "real ") << x);
            complexMode(cplx);
            // The flag stays set from the previous pass, so each pass must start with it off for
            // the check below to mean anything.
            Calculator::bFlag[9] = false;
            EXPECT_EQ(cHATan(c(x, 0, "r")), c(x * 1E+100, 0, ""));
            EXPECT_TRUE(Calculator::bFlag[9]);
            EXPECT_FALSE(GV::bError);
        }
    }
    // In real mode an imaginary part left over from complex mode does not hide the pole.
    complexMode(false);
    EXPECT_EQ(cHATan(c(1, 3, "c")), c(1E+100, 0, ""));
    EXPECT_FALSE(GV::bError);
    complexMode(true);
    // Beyond 1 real mode refuses the argument, but complex mode has an answer, with an imaginary
    // part.
    const RegStruct w = cHATan(c(1.5, 0));
    EXPECT_FALSE(GV::bError);
    EXPECT_NE(w.im, 0);
}

TEST_F(ComplexFnsTest, ComplexCompositionsMatchTheLibraryFunctions) {
    complexMode(true);
    using F = std::function<RegStruct(const RegStruct&)>;
    using L = std::function<std::complex<double>(std::complex<double>)>;
    struct Case {
        const char* name;
        F fn;
        L ref;
    };
    const Case cases[] = {
        {"sin", cSin, [](auto z) { return std::sin(z); }},
        {"cos", cCos, [](auto z) { return std::cos(z); }},
        {"tan", cTan, [](auto z) { return std::tan(z); }},
        {"asin", cASin, [](auto z) { return std::asin(z); }},
        {"acos", cACos, [](auto z) { return std::acos(z); }},
        {"atan", cATan, [](auto z) { return std::atan(z); }},
        {"sinh", cHSin, [](auto z) { return std::sinh(z); }},
        {"cosh", cHCos, [](auto z) { return std::cosh(z); }},
        {"tanh", cHTan, [](auto z) { return std::tanh(z); }},
        {"asinh", cHASin, [](auto z) { return std::asinh(z); }},
        // ln(z + sqrt(z² − 1)) as written: the negative of the principal value left of the imaginary axis.
        {"acosh", cHACos, [](auto z) { return z.real() < 0 ? -std::acosh(z) : std::acosh(z); }},
        {"atanh", cHATan, [](auto z) { return std::atanh(z); }},
        {"exp", cExp, [](auto z) { return std::exp(z); }},
        {"ln", cLn, [](auto z) { return std::log(z); }},
        {"log", cLog, [](auto z) { return std::log10(z); }},
        {"sqrt", cSqrt, [](auto z) { return std::sqrt(z); }},
    };
    // One point in each quadrant and none on an axis, so no row depends on the side chosen at a
    // branch cut and no result has a zero part.
    const std::complex<double> points[] = {{0.3, 0.7}, {-1.2, 0.4}, {0.8, -1.9}, {-0.6, -0.2}};
    for (const Case& k : cases) {
        for (auto z : points) {
            SCOPED_TRACE(testing::Message() << k.name << " of " << z);
            const RegStruct r = k.fn(c(z.real(), z.imag(), "c"));
            const std::complex<double> want = k.ref(z);
            // The distance covers both parts at once. The added 1 keeps the allowance from
            // shrinking to nothing when the expected value is small.
            EXPECT_LT(std::abs(std::complex<double>(r.re, r.im) - want), 1E-13 * (1 + std::abs(want)));
            EXPECT_EQ(r.Ty, "");
        }
    }
    EXPECT_FALSE(GV::bError);
}

// In complex mode the argument is in radians whatever the angle mode says: sin 0.5 must be the
// same value, bit for bit, in each mode.
TEST_F(ComplexFnsTest, ComplexTrigIgnoresTheAngleMode) {
    complexMode(true);
    const RegStruct rad = cSin(c(0.5, 0));
    for (const char* mode : {"DEG", "GRAD"}) {
        SCOPED_TRACE(mode);
        GV::angMode = mode;
        EXPECT_EQ(cSin(c(0.5, 0)), rad);
    }
    EXPECT_EQ(rad.Ty, "r");
    EXPECT_DOUBLE_EQ(rad.re, std::sin(0.5));
}

TEST_F(ComplexFnsTest, ComplexSpecialValues) {
    complexMode(true);
    EXPECT_EQ(cSin(c(1.5707963267948966, 0)), c(1, 0, "r"));
    EXPECT_EQ(cCos(c(0, 0)), c(1, 0, "r"));
    // From -i·ln(iz + sqrt(1 - z²)): at z = 2 the inner sum is 2i + 1.732i = 3.732i, its logarithm
    // is 1.317 + i·pi/2, and multiplying by -i gives pi/2 - 1.317i. The minus sign is part of the
    // expected result.
    const RegStruct asin2 = cASin(c(2, 0));
    EXPECT_DOUBLE_EQ(asin2.re, 1.5707963267948966);
    EXPECT_DOUBLE_EQ(asin2.im, -1.3169578969248166);
    EXPECT_EQ(asin2.Ty, "");
    const RegStruct acoshHalf = cHACos(c(0.5, 0));
    EXPECT_NEAR(acoshHalf.re, 0, 1E-15);
    EXPECT_DOUBLE_EQ(acoshHalf.im, 1.0471975511965979);
    // From ln(z + sqrt(z² - 1)): at z = -2 the sum is -2 + 1.732 = -0.268, whose logarithm is
    // -1.317 + i·pi. The negative real part is therefore intended.
    const RegStruct acoshNeg = cHACos(c(-2, 0));
    EXPECT_DOUBLE_EQ(acoshNeg.re, -1.3169578969248166);
    EXPECT_DOUBLE_EQ(acoshNeg.im, kPi);
    EXPECT_FALSE(GV::bError);
}

// A function built from others reports the inner step that failed, so the title names LN or the
// division and not the key that was pressed. The two poles of the arctangent fail in different
// steps: i reaches the logarithm with 0, and -i reaches the division with a zero divisor.
TEST_F(ComplexFnsTest, ComplexCompositionsCarryInnerFailures) {
    complexMode(true);
    EXPECT_EQ(cATan(c(0, 1)), c(0, 0, "r"));
    expectError("ERROR: [ LN ] function.", "Divisor Magnitude ≤ 0.0");

    clearError();
    cATan(c(0, -1));
    expectError("ERROR: [ ÷ ] operation", "Divisor Magnitude = 0.0");

    clearError();
    EXPECT_EQ(cTan(c(1.5707963267948966, 0)), c(1, 0, "r")); // cos is exactly 0: the sine comes back
    expectError("ERROR: [ ÷ ] operation", "Divisor Magnitude = 0.0");

    clearError();
    // The difference at this point is i - (-i) = 2i.
    EXPECT_EQ(cHTan(c(0, 1.5707963267948966)), c(0, 2, "")); // cosh is exactly 0: the difference comes back
    expectError("ERROR: [ ÷ ] operation", "Divisor Magnitude = 0.0");
}

TEST_F(ComplexFnsTest, ComplexFunctionsAreAccurateOverThePlane) {
    // References from 40-digit arithmetic on the same doubles; acosh with the negative of the principal
    // value left of the imaginary axis. Far out the exponential formulas overflow or cancel, near 0 they
    // lose every digit, and near |z| = 1 the logarithm of the modulus cancels.
    complexMode(true);
    using F = std::function<RegStruct(const RegStruct&)>;
    struct Case {
        const char* name;
        F fn;
        double re, im, wantRe, wantIm;
    };
    // For ln of 0.6 + 0.8000000001i the squared modulus is 1 + 1.6E-10, so the real part is close
    // to 8E-11, and a rounded modulus would keep only a few of its digits. In the last row the
    // double nearest 0.999999999999 is 1 - 9.99978E-13, which is why the expected real part is not
    // simply -1E-12.
    const Case cases[] = {
        {"tan", cTan, 0.5, 800, 0, 1.0},
        {"tan", cTan, 0.5, -800, 0, -1.0},
        {"tanh", cHTan, 800, 0.5, 1.0, 0},
        {"tanh", cHTan, -800, 0.5, -1.0, 0},
        {"asin", cASin, -100000000.0, 0.5, -1.5707963217948966, 19.113827924512311},
        {"asin", cASin, 100000000.0, -0.5, 1.5707963217948966, -19.113827924512311},
        {"asinh", cHASin, 1000000000000.0, 1, 28.324168296488494, 1.0e-12},
        {"asinh", cHASin, -1000000000000.0, 1, -28.324168296488494, 1.0e-12},
        {"acos", cACos, 1000000000000.0, 1, 1.0e-12, -28.324168296488494},
        {"acos", cACos, -1000000000000.0, 1, 3.1415926535887932, -28.324168296488494},
        {"acosh", cHACos, 1000000000000.0, 1, 28.324168296488494, 1.0e-12},
        {"acosh", cHACos, -1000000000000.0, 1, -28.324168296488494, -3.1415926535887932},
        {"sin", cSin, 6e-13, 8e-13, 5.9999999999999997e-13, 8.0000000000000002e-13},
        {"cos", cCos, 6e-13, 8e-13, 1.0, -4.7999999999999999e-25},
        {"tan", cTan, 6e-13, 8e-13, 5.9999999999999997e-13, 8.0000000000000002e-13},
        {"asin", cASin, 6e-13, 8e-13, 5.9999999999999997e-13, 8.0000000000000002e-13},
        {"acos", cACos, 6e-13, 8e-13, 1.5707963267942966, -8.0000000000000002e-13},
        {"atan", cATan, 6e-13, 8e-13, 5.9999999999999997e-13, 8.0000000000000002e-13},
        {"sinh", cHSin, 6e-13, 8e-13, 5.9999999999999997e-13, 8.0000000000000002e-13},
        {"cosh", cHCos, 6e-13, 8e-13, 1.0, 4.7999999999999999e-25},
        {"tanh", cHTan, 6e-13, 8e-13, 5.9999999999999997e-13, 8.0000000000000002e-13},
        {"asinh", cHASin, 6e-13, 8e-13, 5.9999999999999997e-13, 8.0000000000000002e-13},
        {"acosh", cHACos, 6e-13, 8e-13, 8.0000000000000002e-13, 1.5707963267942966},
        {"atanh", cHATan, 6e-13, 8e-13, 5.9999999999999997e-13, 8.0000000000000002e-13},
        {"ln", cLn, 0.6, 0.8000000001, 8.0000028822290173e-11, 0.92729521806161228},
        {"ln", cLn, 0.999999999999, 1e-09, -9.9997737828037847e-13, 1.000000000001e-9},
    };
    // The zero parts of tan and tanh far out are 2.26E-695, below the doubles' range.
    const auto close = [](double got, double want) {
        // The relative part holds small values to full accuracy: -4.8E-25 must be right to
        // thirteen digits and may not collapse to 0. The 1E-300 matters only where the expected
        // value is 0.
        return std::fabs(got - want) <= 1E-13 * std::fabs(want) + 1E-300;
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.name << " of " << k.re << " + " << k.im << "i");
        clearError();
        const RegStruct r = k.fn(c(k.re, k.im, "c"));
        EXPECT_TRUE(close(r.re, k.wantRe)) << r.re;
        EXPECT_TRUE(close(r.im, k.wantIm)) << r.im;
        EXPECT_FALSE(GV::bError);
    }
}

// Changing a formula to an equal one can move a result to the other side of its cut. The
// arctangent shows that symmetry cannot be assumed: its real part is +pi/2 at both 2i and -2i,
// while the inverse hyperbolic sine changes sign as a whole.
TEST_F(ComplexFnsTest, BranchCutsAreTakenOnTheSideTheLogarithmicFormulasTake) {
    // On the cuts the formulas' own logarithm and square root decide the side; these are their values.
    complexMode(true);
    using F = std::function<RegStruct(const RegStruct&)>;
    // These are ln(2 + sqrt 3), half of ln 3 and ln(2 + sqrt 5). The second is only the real part
    // of the inverse hyperbolic tangent at 2, whose other part is pi/2.
    const double acosh2 = 1.3169578969248166;
    const double atanh2 = 0.54930614433405489;
    const double asinh2 = 1.4436354751788103;
    struct Case {
        const char* name;
        F fn;
        double re, im, wantRe, wantIm;
    } cases[] = {
        {"asin 2", cASin, 2, 0, kPi / 2, -acosh2},
        {"asin -2", cASin, -2, 0, -kPi / 2, acosh2},
        {"acos 2", cACos, 2, 0, 0, acosh2},
        {"acos -2", cACos, -2, 0, kPi, -acosh2},
        {"atan 2i", cATan, 0, 2, kPi / 2, atanh2},
        {"atan -2i", cATan, 0, -2, kPi / 2, -atanh2},
        {"asinh 2i", cHASin, 0, 2, acosh2, kPi / 2},
        {"asinh -2i", cHASin, 0, -2, -acosh2, -kPi / 2},
        {"acosh -2", cHACos, -2, 0, -acosh2, kPi},
        {"acosh -0.5", cHACos, -0.5, 0, 0, 2.0943951023931957},
        {"acosh 0.5", cHACos, 0.5, 0, 0, 1.0471975511965979},
        {"acosh -2i", cHACos, 0, -2, -asinh2, kPi / 2},
        {"atanh 2", cHATan, 2, 0, atanh2, kPi / 2},
        {"asin -1E8", cASin, -1E8, 0, -kPi / 2, 19.113827924512311},
        {"acos 1E12", cACos, 1E12, 0, 0, 28.324168296488494},
        {"acos -1E12", cACos, -1E12, 0, kPi, -28.324168296488494},
        {"asinh 1E12", cHASin, 1E12, 0, 28.324168296488494, 0},
        {"asinh -1E12", cHASin, -1E12, 0, -28.324168296488494, 0},
        {"atanh -2", cHATan, -2, 0, -atanh2, kPi / 2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const RegStruct r = k.fn(c(k.re, k.im, "c"));
        // The allowance is a few units in the last place, while a result from the wrong side
        // differs by twice the part whose sign flips.
        EXPECT_NEAR(r.re, k.wantRe, 1E-15 * (1 + std::fabs(k.wantRe)));
        EXPECT_NEAR(r.im, k.wantIm, 1E-15 * (1 + std::fabs(k.wantIm)));
    }
}

} // namespace
