/*
 * Checks the gamma function and its logarithm against exact factorials, stored reference values
 * and the standard library. The sample points are chosen to land on both sides of the places where
 * the calculation changes method. Nearly all comparisons go through one relative-error helper,
 * because results here run from about 1E-39 to 1E261 and a fixed absolute tolerance would mean
 * nothing at either end.
 */
#include "numeric/gamma.h"

#include "ground/globals.h"
#include "tests/support/engine_test.h"

#include <cmath>

namespace {

using namespace Gamma;

class GammaTest : public TestSupport::EngineTest {};

// |actual − expected| within rel of |expected|.
testing::AssertionResult relNear(double actual, double expected, double rel) {
    // An expected value of 0 demands an exact match, and a NaN or an infinite expected value
    // fails, since the comparison is then false.
    if (std::fabs(actual - expected) <= rel * std::fabs(expected)) return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << testing::PrintToString(actual) << " vs expected " << testing::PrintToString(expected);
}

// Γ(n) = (n−1)!, so 11 gives 10! = 3628800; plain equality allows no rounding at all.
TEST_F(GammaTest, WholeArgumentsAreExact) {
    EXPECT_EQ(GammaFn(1), 1);
    EXPECT_EQ(GammaFn(2), 1);
    EXPECT_EQ(GammaFn(3), 2);
    EXPECT_EQ(GammaFn(5), 24);
    EXPECT_EQ(GammaFn(11), 3628800);
}

TEST_F(GammaTest, MatchesIndependentValuesOnEveryPath) {
    struct Case {
        double x, expected;
        const char* path;
    };
    // Reference values from an arbitrary-precision evaluation.
    const Case cases[] = {
        {0.5, 1.7724538509055159, "rational"},
        {-0.5, -3.5449077018110318, "recurrence below 0"},
        {34.5, 5.0446208683494513e37, "Stirling"},
        {-33.5, 6.2276090425358178e-38, "reflection, odd n"},
        {-34.5, -1.805104070300237e-39, "reflection, even n"},
        {1E-10, 9999999999.422785, "small argument"},
        {150.5, 4.661072627097378e261, "Stirling, split power"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.path << ": x = " << c.x);
        EXPECT_TRUE(relNear(GammaFn(c.x), c.expected, 1E-13));
    }
}

TEST_F(GammaTest, AgreesWithLibraryGammaAcrossTheRange) {
    // 32.9, 33 and 33.0000001 straddle a change of method, as do 143 and 143.5; 170.5 lies just
    // below the overflow of a double.
    const double xs[] = {0.001, 0.1,   1.25,       2.5,   2.999,       7.3,   20.5,
                         32.9,  33,    33.0000001, 60.25, 143,         143.5, 170.5,
                         -1.5,  -2.25, -10.3,      -32.5, -33.0000001, -40.7, -100.5};
    for (double x : xs) {
        SCOPED_TRACE(testing::Message() << "x = " << x);
        EXPECT_TRUE(relNear(GammaFn(x), std::tgamma(x), 1E-12));
    }
}

TEST_F(GammaTest, PolesGiveInfinityWithoutError) {
    // std::isinf accepts either sign of infinity.
    for (double x : {0.0, -1.0, -33.0}) {
        SCOPED_TRACE(testing::Message() << "x = " << x);
        EXPECT_TRUE(std::isinf(GammaFn(x)));
    }
    EXPECT_FALSE(Global_Variables::bError);
}

TEST_F(GammaTest, LogGammaMatchesReferenceValues) {
    EXPECT_TRUE(relNear(GammaLN(10), 12.801827480081469, 1E-15));
    EXPECT_TRUE(relNear(GammaLN(150), 600.0094705553274, 1E-15));
    EXPECT_TRUE(relNear(GammaLN(1000), 5905.220423209181, 1E-15));
}

TEST_F(GammaTest, LogGammaIsContinuousAcrossItsSwitchPoints) {
    // ln Γ below 140, the long series to 1000, the short one to 1E8, the bare formula above.
    const double xs[] = {0.5, 3, 139.999, 140, 500, 999.999, 1000, 12345.5, 1E8, 1.5E8, 1E12};
    for (double x : xs) {
        SCOPED_TRACE(testing::Message() << "x = " << x);
        // ln Γ is 0 at 1 and 2, where a relative tolerance would demand exactness, so neither is
        // sampled.
        EXPECT_TRUE(relNear(GammaLN(x), std::lgamma(x), 1E-14));
    }
}

TEST_F(GammaTest, LogGammaReturnsNegativeArgumentUnchanged) {
    EXPECT_EQ(GammaLN(-2.5), -2.5);
    EXPECT_FALSE(Global_Variables::bError);
}

} // namespace
