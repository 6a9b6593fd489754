#include "app/window_layout.h"

#include <gtest/gtest.h>

namespace {

using WindowLayout::Layout;
using WindowLayout::Rect;

TEST(WindowLayout, PlacesFaceAndShownPanelsForEachSwitchCase) {
    const struct {
        double scale;
        bool tape, viewer;
        Layout want;
    } rows[] = {
        {0.3, false, false, {{0, 0, 720, 420}, {}, {}, 720, 420}},
        {0.25, true, true, {{0, 0, 600, 350}, Rect{600, 0, 250, 350}, Rect{0, 350, 850, 300}, 850, 650}},
        {0.3, true, true, {{0, 0, 720, 420}, Rect{720, 0, 250, 720}, Rect{0, 420, 720, 300}, 970, 720}},
        {0.5, true, false, {{0, 0, 1200, 700}, Rect{1200, 0, 250, 700}, {}, 1450, 700}},
        {0.5, false, true, {{0, 0, 1200, 700}, {}, Rect{0, 700, 1200, 300}, 1200, 1000}},
        // Below the smallest face the face stays 600 by 340; a scale above 1 is laid out as it is.
        {0.1, false, false, {{0, 0, 600, 340}, {}, {}, 600, 340}},
        {1.2, false, false, {{0, 0, 2880, 1680}, {}, {}, 2880, 1680}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << r.scale << " tape " << r.tape << " viewer " << r.viewer);
        EXPECT_EQ(WindowLayout::layoutFor(r.scale, r.tape, r.viewer), r.want);
    }
}

TEST(WindowLayout, DragScaleComesFromTheFacePartOfTheWindow) {
    const struct {
        int w, h;
        bool tape, viewer;
        double want;
    } rows[] = {
        {1000, 1000, false, false, 1000.0 / 2400},
        {2000, 700, false, false, 0.5},
        {600, 338, false, false, 0.25},
        {3000, 2000, false, false, 1.0},
        // With the panels shown their fixed sizes are left out, so the layout gives back the dragged size.
        {1450, 1000, true, true, 1200.0 / 2400},
        {1450, 700, true, false, 0.5},
        {1200, 1000, false, true, 0.5},
        // A window that is all panel holds the smallest scale.
        {250, 300, true, true, 0.25},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << r.w << "x" << r.h << " tape " << r.tape << " viewer " << r.viewer);
        EXPECT_DOUBLE_EQ(WindowLayout::scaleForDrag(r.w, r.h, r.tape, r.viewer), r.want);
    }
}

TEST(WindowLayout, DraggedSizeOfTheRightAspectIsKept) {
    // A drag to a size that the face's aspect allows lays the window out at that very size.
    const double s = WindowLayout::scaleForDrag(1450, 1000, true, true);
    const Layout l = WindowLayout::layoutFor(s, true, true);
    EXPECT_EQ(l.width, 1450);
    EXPECT_EQ(l.height, 1000);
}

TEST(WindowLayout, OpeningScaleIsHeldInRange) {
    EXPECT_EQ(WindowLayout::clampScale(1.7), 1.0);
    EXPECT_EQ(WindowLayout::clampScale(0.1), 0.25);
    EXPECT_EQ(WindowLayout::clampScale(0.3), 0.3);
}

TEST(WindowLayout, CentresAndFindsTheLargestScale) {
    EXPECT_EQ(WindowLayout::centred({0, 0, 800, 600}, 720, 420), (Rect{40, 90, 720, 420}));
    EXPECT_EQ(WindowLayout::centred({10, 25, 1920, 1040}, 721, 421), (Rect{609, 334, 721, 421}));
    EXPECT_DOUBLE_EQ(WindowLayout::maximumScale({0, 0, 1920, 1040}, true, true), 0.5142857142857142);
    EXPECT_DOUBLE_EQ(WindowLayout::maximumScale({0, 0, 3840, 2160}, false, false), 1.542857142857143);
}

} // namespace
