/*
 * Pins the numbers of the face's layout against fixed tables: key positions, the step from design
 * units to pixels, the label font, the display's width and the room for a prompt. The functions
 * are called directly with no widget, so a failure here points at the geometry itself.
 */
#include "face/face_geometry.h"

#include <gtest/gtest.h>

#include <array>

namespace {

namespace FG = FaceGeometry;
using FG::DesignRect;

// Index and code agree up to 16, then part: index 17 has code 20. Columns step by 235, the 185 of
// a key and a gap of 50. Key 30 is the tall one: 970 + 370 ends at 1340, level with the bottom
// row's 1200 + 140.
TEST(FaceGeometry, KeyTableGivesEveryKeyItsCodeAndRectangle) {
    struct Row {
        int index, code;
        int64_t x, y, h;
    };
    // Key index, key code, left, top and height; every key is 185 wide.
    constexpr std::array<Row, 39> kExpected{{
        {0, 0, 1460, 1200, 140},  {1, 1, 1460, 970, 140},    {2, 2, 1695, 970, 140},
        {3, 3, 1930, 970, 140},   {4, 4, 1460, 740, 140},    {5, 5, 1695, 740, 140},
        {6, 6, 1930, 740, 140},   {7, 7, 1460, 510, 140},    {8, 8, 1695, 510, 140},
        {9, 9, 1930, 510, 140},   {10, 10, 2165, 510, 140},  {11, 11, 50, 510, 140},
        {12, 12, 285, 510, 140},  {13, 13, 520, 510, 140},   {14, 14, 755, 510, 140},
        {15, 15, 990, 510, 140},  {16, 16, 1225, 510, 140},  {17, 20, 2165, 740, 140},
        {18, 21, 50, 740, 140},   {19, 22, 285, 740, 140},   {20, 23, 520, 740, 140},
        {21, 24, 755, 740, 140},  {22, 25, 990, 740, 140},   {23, 26, 1225, 740, 140},
        {24, 30, 2165, 970, 140}, {25, 31, 50, 970, 140},    {26, 32, 285, 970, 140},
        {27, 33, 520, 970, 140},  {28, 34, 755, 970, 140},   {29, 35, 990, 970, 140},
        {30, 36, 1225, 970, 370}, {31, 40, 2165, 1200, 140}, {32, 41, 50, 1200, 140},
        {33, 42, 285, 1200, 140}, {34, 43, 520, 1200, 140},  {35, 44, 755, 1200, 140},
        {36, 45, 990, 1200, 140}, {37, 48, 1695, 1200, 140}, {38, 49, 1930, 1200, 140},
    }};
    for (const Row& r : kExpected) {
        SCOPED_TRACE(r.index);
        // The table is read by position, so its entries must stand in index order.
        const FG::KeyLayout& k = FG::keyTable()[static_cast<size_t>(r.index)];
        EXPECT_EQ(k.index, r.index);
        EXPECT_EQ(k.code, r.code);
        EXPECT_EQ(k.rect, (DesignRect{r.x, r.y, 185, r.h}));
    }
}

// With 285 at 0.3 the product is 85.5 and the result 85, where rounding would give 86. Left edge
// and width are cut separately, so their sum may differ from the scaled right edge.
TEST(FaceGeometry, ScalingCutsTowardZeroAndNeverRounds) {
    struct Row {
        int64_t v;
        double scale;
        int64_t expected;
    };
    constexpr std::array<Row, 6> kRows{{
        {2400, 0.24999999999999967, 599}, // 599.9999999999992
        {2400, 0.25, 600},
        {470, 0.3, 141},   // key code 12's design right edge
        {285, 0.3, 85},    // its left ...
        {185, 0.3, 55},    // ... and width: it ends at 140, a pixel short of the scaled edge
        {1360, 0.35, 475}, // 475.99999999999994
    }};
    for (const Row& r : kRows) {
        SCOPED_TRACE(r.v);
        EXPECT_EQ(FG::scaled(r.v, r.scale), r.expected);
    }
}

// The size is 46 times the scale: 0.3 gives 13.8 and 0.35 gives 16.1. The comparison is exact, so
// the result must be the very float the literal names.
TEST(FaceGeometry, LabelFontSizeIsTheNearestFloatNotTruncated) {
    EXPECT_EQ(FG::labelFontSize(0.3), 13.8f);
    EXPECT_EQ(FG::labelFontSize(0.25), 11.5f);
    EXPECT_EQ(FG::labelFontSize(0.35), 16.1f);
    EXPECT_EQ(FG::labelFontSize(1.0), 46.0f);
}

// The width is 160 plus 100 for each digit: 12 digits give 1360. Counts outside 10 to 16 are held
// at the nearer end, so 3 gives 1160 as 10 does, and 1000 gives 1760 as 16 does.
TEST(FaceGeometry, DisplayWidthFollowsTheDigitsHeldToTenToSixteen) {
    struct Row {
        int64_t nDigits, width;
    };
    constexpr std::array<Row, 6> kRows{
        {{10, 1160}, {12, 1360}, {16, 1760}, {17, 1760}, {1000, 1760}, {3, 1160}}};
    for (const Row& r : kRows) {
        SCOPED_TRACE(r.nDigits);
        EXPECT_EQ(FG::displayDesignWidth(r.nDigits), r.width);
    }
}

TEST(FaceGeometry, ThePromptMayReachTheNextShownAnnunciatorAndTheWindowsLowerEdge) {
    // From the prompt's own left and top (680, 295) to the C (980), else the PRGM (1090), else the end of
    // the row (1250); down to y 360, inside the display window.
    EXPECT_EQ(FG::promptRoom(true, true), (DesignRect{680, 295, 300, 65}));
    EXPECT_EQ(FG::promptRoom(true, false), (DesignRect{680, 295, 300, 65}));
    EXPECT_EQ(FG::promptRoom(false, true), (DesignRect{680, 295, 410, 65}));
    EXPECT_EQ(FG::promptRoom(false, false), (DesignRect{680, 295, 570, 65}));
}

} // namespace
