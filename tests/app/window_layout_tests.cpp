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

TEST(WindowLayout, Centres) {
    EXPECT_EQ(WindowLayout::centred({0, 0, 800, 600}, 720, 420), (Rect{40, 90, 720, 420}));
    EXPECT_EQ(WindowLayout::centred({10, 25, 1920, 1040}, 721, 421), (Rect{609, 334, 721, 421}));
}

TEST(WindowLayout, FittingScaleIsTheLargestWholeWindowInTheWorkArea) {
    using WindowLayout::Chrome;
    // A frame of 2 across and 30 down with a menu bar of 25: the chrome is 2 by 55.
    constexpr Chrome kChrome{2, 55};
    const struct {
        Rect area;
        Chrome chrome;
        bool tape, viewer;
        double want;
    } rows[] = {
        // The width limits: (2800 - 2) / 2400; with the panels the height: (1800 - 55 - 300) / 1400.
        {{0, 0, 2800, 1800}, kChrome, false, false, 2798.0 / 2400},
        {{0, 0, 2800, 1800}, kChrome, true, true, 1445.0 / 1400},
        // The height limits, the frame and the menu bar counted: (1400 - 55) / 1400.
        {{0, 0, 3000, 1400}, kChrome, false, false, 1345.0 / 1400},
        {{0, 0, 3000, 1400}, kChrome, true, false, 1345.0 / 1400},
        {{10, 40, 1920, 1040}, Chrome{}, true, true, 740.0 / 1400},
        {{0, 0, 1920, 1040}, kChrome, true, false, (1920.0 - 2 - 250) / 2400},
        {{0, 0, 1920, 1040}, kChrome, false, true, (1040.0 - 55 - 300) / 1400},
        // No larger than the content's maximum, 4800 by 2700.
        {{0, 0, 8000, 6000}, kChrome, false, false, 2700.0 / 1400},
        {{0, 0, 8000, 6000}, kChrome, true, true, 2400.0 / 1400},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message()
                     << r.area.w << "x" << r.area.h << " tape " << r.tape << " viewer " << r.viewer);
        const double s = WindowLayout::fittingScale(r.area, r.chrome, r.tape, r.viewer);
        EXPECT_DOUBLE_EQ(s, r.want);
        // The window of that scale fits, and one a step larger would not.
        const Layout l = WindowLayout::layoutFor(s, r.tape, r.viewer);
        EXPECT_LE(l.width + r.chrome.w, r.area.w);
        EXPECT_LE(l.height + r.chrome.h, r.area.h);
        EXPECT_LE(l.width, WindowLayout::kMaxContentW);
        EXPECT_LE(l.height, WindowLayout::kMaxContentH);
        const Layout larger = WindowLayout::layoutFor(s + 0.001, r.tape, r.viewer);
        EXPECT_TRUE(larger.width + r.chrome.w > r.area.w || larger.height + r.chrome.h > r.area.h ||
                    larger.width > WindowLayout::kMaxContentW || larger.height > WindowLayout::kMaxContentH);
    }
}

TEST(WindowLayout, AWindowIsMovedInsideTheWorkAreaAsLittleAsItTakes) {
    constexpr Rect kArea{0, 30, 1600, 970};
    const struct {
        Rect frame;
        Rect want;
    } rows[] = {
        {{100, 100, 722, 475}, {100, 100, 722, 475}},  // inside: not moved
        {{1200, 700, 722, 475}, {878, 525, 722, 475}}, // past the right and the bottom edges
        {{-40, -9, 722, 475}, {0, 30, 722, 475}},      // past the left and the top edges
        {{300, 200, 2402, 1455}, {0, 30, 2402, 1455}}, // larger than the area: at its left and top
        {{878, 525, 722, 475}, {878, 525, 722, 475}},  // touching the far corner
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << r.frame.x << "," << r.frame.y);
        EXPECT_EQ(WindowLayout::placedInside(kArea, r.frame), r.want);
    }
}

} // namespace
