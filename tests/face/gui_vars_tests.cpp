/*
 * Checks the display colour worked out from a brightness, and the return of the three look colours
 * to their defaults.
 */
#include "face/gui_vars.h"

#include <gtest/gtest.h>

namespace {

// From brightness 0 to 9 each channel doubles: 105 to 210, 115 to 230 and 90 to 180.
TEST(DisplayColorTest, FollowsBrightness) {
    EXPECT_EQ(Gui_Vars::DisplayColor(9), (Gui_Vars::Rgb{210, 230, 180}));
    EXPECT_EQ(Gui_Vars::DisplayColor(0), (Gui_Vars::Rgb{105, 115, 90}));
    // A damaged brightness saturates each channel instead of wrapping around.
    EXPECT_EQ(Gui_Vars::DisplayColor(-20), (Gui_Vars::Rgb{0, 0, 0}));
    EXPECT_EQ(Gui_Vars::DisplayColor(100), (Gui_Vars::Rgb{255, 255, 255}));
}

TEST(GuiVarsTest, ResetLooksPutsBackTheColoursBeforeTheSettingsFile) {
    // All three colours are moved off their defaults first, so one that the reset forgets shows
    // up.
    Gui_Vars::colorBkgnd = {1, 2, 3};
    Gui_Vars::colorDsp = Gui_Vars::DisplayColor(2);
    Gui_Vars::colorFrm = {4, 5, 6};
    Gui_Vars::resetLooks();
    EXPECT_EQ(Gui_Vars::colorBkgnd, (Gui_Vars::Rgb{70, 70, 70}));
    EXPECT_EQ(Gui_Vars::colorDsp, Gui_Vars::DisplayColor(9));
    EXPECT_EQ(Gui_Vars::colorFrm, (Gui_Vars::Rgb{150, 150, 150}));
}

} // namespace
