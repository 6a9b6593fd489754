/*
 * Checks AngleBrain, which holds a value with its unit and gives its sine, cosine, tangent and its
 * value in other units. The forward functions and conversions follow the unit passed to the
 * object, while the inverse functions and PolarAngle answer in the global angle mode, so tests of
 * those change GV::angMode as they go. A refused argument shows up in the shared error globals.
 * The tests that do not set the mode first expect the fixture to start in degrees.
 */
#include "numeric/angle.h"

#include "ground/globals.h"
#include "tests/support/engine_test.h"

#include <cmath>
#include <string>

namespace {

namespace GV = Global_Variables;

class AngleTest : public TestSupport::EngineTest {};

constexpr double kPi = 3.141592653589793;

// Compared exactly, because plain floating point misses these values: std::sin of the double
// nearest pi is about 1.2E-16, not 0. At a pole the tangent is the finite 9.999999999E+99 with a
// sign, not an infinity.
TEST_F(AngleTest, TrigIsExactAtMultiplesOfAQuarterTurn) {
    struct Case {
        double v;
        const char* unit;
        double sin, cos, tan;
    };
    const Case cases[] = {
        {0, "DEG", 0, 1, 0},
        {90, "DEG", 1, 0, 9.999999999E+99},
        {180, "DEG", 0, -1, 0},
        {270, "DEG", -1, 0, 9.999999999E+99}, // the computed tangent there is positive
        {-90, "DEG", -1, 0, -9.999999999E+99},
        {100, "GRAD", 1, 0, 9.999999999E+99},
        {kPi / 2, "RAD", 1, 0, 9.999999999E+99},
        {kPi, "RAD", 0, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.v << " " << c.unit);
        const AngleBrain a(c.v, c.unit);
        EXPECT_EQ(a.angleSIN(), c.sin);
        EXPECT_EQ(a.angleCOS(), c.cos);
        EXPECT_EQ(a.angleTAN(), c.tan);
    }
}

TEST_F(AngleTest, DegreesAndGradsAreReducedByWholeTurnsFirst) {
    // 10^20 and 10^10 leave 280 after whole turns of 360 (divisible by 40, one more than a multiple of 9);
    // 10^20 is a whole number of turns of 400. sin 280° = −sin 80° = −0.98480775301220806,
    // cos 280° = cos 80° = 0.17364817766693035, tan 280° = −tan 80° = −5.6712818196177095.
    constexpr double sin80 = 0.98480775301220806;
    constexpr double cos80 = 0.17364817766693035;
    constexpr double tan80 = 5.6712818196177095;
    constexpr double pole = 9.999999999E+99;
    struct Case {
        double v;
        const char* unit;
        // A tolerance of 0 makes EXPECT_NEAR demand equality, so the rows on quarter turns stay
        // exact even for large angles.
        double sin, cos, tan, tolerance;
    };
    const Case cases[] = {
        {810, "DEG", 1, 0, pole, 0},
        {-810, "DEG", -1, 0, -pole, 0},
        {720, "DEG", 0, 1, 0, 0},
        {3690, "DEG", 1, 0, pole, 0},
        {900, "GRAD", 1, 0, pole, 0},
        {1e20, "GRAD", 0, 1, 0, 0},
        {1e20, "DEG", -sin80, cos80, -tan80, 2e-16},
        {1e10, "DEG", -sin80, cos80, -tan80, 2e-16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.v << " " << c.unit);
        const AngleBrain a(c.v, c.unit);
        EXPECT_NEAR(a.angleSIN(), c.sin, c.tolerance);
        EXPECT_NEAR(a.angleCOS(), c.cos, c.tolerance);
        // The tangent's tolerance is scaled by its size: 2e-16 times 5.67 allows about 1.1e-15.
        // For the pole rows it stays 0.
        EXPECT_NEAR(a.angleTAN(), c.tan, c.tolerance * std::fabs(c.tan));
    }
    // The conversions still see the whole angle.
    EXPECT_NEAR(AngleBrain(810, "DEG").ValueInUnit("RAD"), 4.5 * kPi, 4e-15);
}

TEST_F(AngleTest, TrigRoundsToSixteenSignificantDigits) {
    // The sine of 30 degrees is 0.49999999999999994 unrounded; 16 digits make it 0.4999999999999999.
    EXPECT_NE(std::sin(30 * kPi / 180), 0.4999999999999999);
    // The 17th digit is a 4, so rounding to sixteen digits goes down, and the result is not tidied
    // up to 0.5.
    EXPECT_EQ(AngleBrain(30, "DEG").angleSIN(), 0.4999999999999999);
    EXPECT_EQ(AngleBrain(-30, "DEG").angleSIN(), -0.4999999999999999);
    EXPECT_EQ(AngleBrain(1, "RAD").angleCOS(), 0.5403023058681398);
}

// In DMS the decimals are two digits of minutes and then seconds, so 12.3456 is 12° 34' 56". In
// DMd they are minutes with their own decimals, so 12.3 is 12° 30'. A percentage is a slope: 100 %
// is 45 degrees.
TEST_F(AngleTest, ConvertsBetweenUnits) {
    struct Case {
        double v;
        const char* from;
        const char* to;
        double expected;
    };
    const Case cases[] = {
        {100, "%", "DEG", 45},
        {45, "DEG", "%", 100},
        {100, "GRAD", "DEG", 90},
        {90, "DEG", "GRAD", 100},
        {180, "DEG", "RAD", kPi},
        {12.3456, "DMS", "DEG", 12.0 + 34.0 / 60 + 56.0 / 3600},
        {12.3456, "DMS", "DMS", 12.3456},
        {12.5, "DEG", "DMS", 12.3},
        {10.999999, "DEG", "DMS", 11}, // 59.9964 seconds carry into a whole degree
        {-45.3015, "DMS", "DMS", -45.3015},
        {-45.3015, "DMS", "DEG", -(45 + 30.0 / 60 + 15.0 / 3600)},
        {12.3, "DMd", "DEG", 12.5},
        {12.5, "DEG", "DMd", 12.3},
        {10.9999999, "DEG", "DMd", 11}, // 59.999994 minutes carry
        {-20.45, "DMd", "DMd", -20.45},
        {2.5, "XYZ", "RAD", 2.5}, // an unknown unit is radians both ways
        {2.5, "RAD", "XYZ", 2.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.v << " " << c.from << " -> " << c.to);
        // The tolerance is tight enough to catch a missing carry: without it 10.999999 degrees
        // would read about 10.596 in DMS instead of 11.
        EXPECT_NEAR(AngleBrain(c.v, c.from).ValueInUnit(c.to), c.expected, 1E-10);
    }
}

// The same object answers in degrees, radians and grads as the global mode changes, so the unit it
// was built with does not decide the unit of an inverse.
TEST_F(AngleTest, InversesReturnInTheAngleMode) {
    AngleBrain a(0.0, "DEG");
    EXPECT_EQ(a.angleASIN(1), 90);
    EXPECT_EQ(a.angleACOS(-1), 180);
    EXPECT_DOUBLE_EQ(a.angleATAN(1), 45);
    GV::angMode = "RAD";
    EXPECT_EQ(a.angleASIN(1), 1.5707963267948966);
    EXPECT_EQ(a.angleATAN(1), 0.7853981633974483);
    GV::angMode = "GRAD";
    EXPECT_EQ(a.angleACOS(0), 100);
    EXPECT_FALSE(GV::bError);
}

// A refusal hands back the argument unchanged, sets the error globals and leaves the object's own
// value at 0.5.
TEST_F(AngleTest, InverseSineAndCosineRefuseMagnitudeAboveOne) {
    AngleBrain a(0.5, "RAD");
    EXPECT_EQ(a.angleASIN(1.0000001), 1.0000001);
    EXPECT_TRUE(GV::bError);
    EXPECT_EQ(GV::errTitle, "ERROR: Illegal value");
    EXPECT_EQ(GV::errMsg, "Arc-Sine of |X| > 1.0");
    EXPECT_EQ(a.value, 0.5);

    // The flag stays set until cleared, and left alone it would let the next check pass on the
    // first refusal.
    GV::bError = false;
    EXPECT_EQ(a.angleACOS(-1.5), -1.5);
    EXPECT_TRUE(GV::bError);
    EXPECT_EQ(GV::errTitle, "ERROR: Illegal value");
    EXPECT_EQ(GV::errMsg, "Arc-Cosine of |X| > 1.0");
    EXPECT_EQ(a.value, 0.5);
}

// The origin gives 0 and the negative x axis gives +180, not -180. The object holds 7 radians to
// show that its own value plays no part in the answer.
TEST_F(AngleTest, PolarAngleOnAxesAndQuadrants) {
    struct Case {
        double x, y, degrees;
    };
    const Case cases[] = {
        {0, 0, 0}, {-2, 0, 180}, {0, -3, -90}, {0, 3, 90}, {5, 0, 0}, {1, 1, 45}, {-1, -1, -135},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
        AngleBrain a(7.0, "RAD");
        EXPECT_DOUBLE_EQ(a.PolarAngle(c.x, c.y), c.degrees);
    }
    GV::angMode = "RAD";
    AngleBrain a(0.0, "RAD");
    // In radians the axis angles are compared exactly, where the degree rows above allow a few
    // units in the last place.
    EXPECT_EQ(a.PolarAngle(0, -3), -1.5707963267948966);
    EXPECT_EQ(a.PolarAngle(-2, 0), kPi);
}

} // namespace
