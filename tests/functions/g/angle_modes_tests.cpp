/*
 * Checks the angle mode keys and the conversions between rectangular and polar coordinates.
 * Key4301 turns x in X and y in Y into a radius in X and an angle in Y, expressed in the unit
 * named by GV::angMode, and Key4201 goes the other way. With bFlag[8] set, Key4201 instead
 * converts the two parts of X and leaves Y alone. Both save the old X in Last X on success.
 */
#include "functions/f/to_rect.h"
#include "functions/g/angle_modes.h"
#include "ground/globals.h"
#include "ground/state.h"
#include "tests/support/engine_test.h"

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>

using namespace Calculator;
using TestSupport::EngineTest;

class AngleModesTest : public EngineTest {};
using TestSupport::TapeRow;
namespace GV = Global_Variables;

// The first key ends a live entry, so the echo of 12 comes before the mode row. Lift is tried both
// on and off because the keys must leave it as they find it.
TEST_F(AngleModesTest, AngleModeKeysSetTheModeAndKeepLift) {
    GV::bPrint = true;
    Stk[kX] = Real(12);
    bEdit = true;
    bLift = true;
    Key4309();
    EXPECT_EQ(GV::angMode, "GRAD");
    EXPECT_FALSE(bEdit);
    EXPECT_TRUE(bLift);
    ASSERT_EQ(host.rows.size(), 2u);
    EXPECT_EQ(host.rows[0], (TapeRow{"", "+12.0000"}));
    EXPECT_EQ(host.rows[1], (TapeRow{"[ GRAD ] mode", ""}));
    bLift = false;
    Key4308();
    EXPECT_EQ(GV::angMode, "RAD");
    EXPECT_FALSE(bLift);
    Key4307();
    EXPECT_EQ(GV::angMode, "DEG");
    EXPECT_EQ(host.rows.back().keys, "[ DEG ] mode");
}

TEST_F(AngleModesTest, ToPolarInEachAngleMode) {
    struct Case {
        const char* mode;
        double x, y, radius, angle;
    } cases[] = {
        {"DEG", 3, 4, 5, 53.13010235415598},
        {"RAD", 3, 4, 5, 0.9272952180016122},
        {"DEG", -3, 0, 3, 180},
        {"DEG", 0, -2, 2, -90},
        {"DEG", 0, 0, 0, 0},
        // The squares overflow: the radius is the largest number, not infinity.
        {"DEG", 1e200, 0, DBL_MAX, 0},
    };
    // Both inputs are stored again in each round because the conversion overwrites X and Y.
    // Results are compared exactly, so even a last-digit change in the arithmetic fails here.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.x) + "," + std::to_string(c.y));
        GV::angMode = c.mode;
        Stk[kX] = Real(c.x);
        Stk[kY] = Real(c.y);
        Key4301();
        EXPECT_FALSE(GV::bError);
        EXPECT_EQ(Stk[kX].re, c.radius);
        EXPECT_EQ(Stk[kY].re, c.angle);
        EXPECT_EQ(Stk[kLastX], Real(c.x));
    }
}

// A plain sine of π in doubles gives about 1.2e-16, so the exact comparisons with zero hold only
// if right angles are treated specially.
TEST_F(AngleModesTest, ToRectangularGivesExactValuesAtRightAngles) {
    Stk[kX] = Real(2);
    Stk[kY] = Real(180);
    Key4201();
    EXPECT_EQ(Stk[kX].re, -2.0);
    EXPECT_EQ(Stk[kY].re, 0.0);
    EXPECT_EQ(Stk[kLastX], Real(2));

    Stk[kX] = Real(1);
    Stk[kY] = Real(90);
    Key4201();
    EXPECT_EQ(Stk[kY].re, 1.0);
    EXPECT_EQ(Stk[kX].re, 0.0); // the angle class gives exact values at odd multiples of a right angle
}

TEST_F(AngleModesTest, ToRectangularWithAnInfiniteInputStoresNoNaN) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        bool complexMode;
        RegStruct x, y;
    };
    // In the complex rows X holds the radius in its real part and the angle in its imaginary part.
    // The 7 in Y takes no part and must still be there afterwards.
    const Case cases[] = {
        {false, Real(0), Real(inf)},  // zero times the cosine of infinity
        {false, Real(inf), Real(90)}, // infinity times the exact zero cosine of a right angle
        {true, RegStruct{"c", inf, 90}, Real(7)},
        {true, RegStruct{"c", 1, inf}, Real(7)},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        GV::bError = false;
        bFlag[8] = cases[i].complexMode;
        Stk[kX] = cases[i].x;
        Stk[kY] = cases[i].y;
        Key4201();
        EXPECT_TRUE(GV::bError);
        EXPECT_EQ(GV::errTitle, "ERROR: [→R] function.");
        EXPECT_EQ(GV::errMsg, "Result is not a number.");
        EXPECT_EQ(Stk[kX], cases[i].x); // nothing stored
        EXPECT_EQ(Stk[kY], cases[i].y);
    }
}

// The descriptor sits in X for the first key and in Y for the second. The two keys differ in
// whether a refused call ends the entry.
TEST_F(AngleModesTest, PolarConversionsRefuseDescriptors) {
    Stk[kX] = RegStruct{"mA", 1, 1};
    Stk[kY] = Real(4);
    bEdit = true;
    Key4301();
    EXPECT_TRUE(GV::bError);
    EXPECT_EQ(GV::errTitle, "ERROR: [→P] function.");
    EXPECT_EQ(GV::errMsg, "Stack-X is a Matrix Descriptor.");
    EXPECT_FALSE(bEdit); // ->P ends entry on its error path
    EXPECT_EQ(Stk[kY], Real(4));

    GV::bError = false;
    Stk[kX] = Real(1);
    Stk[kY] = RegStruct{"mB", 1, 1};
    bEdit = true;
    Key4201();
    EXPECT_TRUE(GV::bError);
    EXPECT_EQ(GV::errTitle, "ERROR: [→R] function.");
    EXPECT_EQ(GV::errMsg, "Stack-X is a Matrix Descriptor.");
    EXPECT_TRUE(bEdit); // ->R returns before ending entry

    // In complex mode the descriptor in Y is ignored and X alone is converted.
    GV::bError = false;
    bFlag[8] = true;
    // Radius 2 at 90 degrees becomes 0 + 2i, so the imaginary part is exactly 2.
    Stk[kX] = RegStruct{"c", 2, 90};
    Key4201();
    EXPECT_FALSE(GV::bError);
    EXPECT_EQ(Stk[kX].im, 2.0);
    EXPECT_EQ(Stk[kY], (RegStruct{"mB", 1, 1}));
}
