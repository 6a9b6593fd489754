// The layers joined to the shell: each one that is part of the build answers the shell's calls.

#include "app/layer_wiring.h"

#include "tests/app/shell_fixture.h"

#include <QStandardPaths>

#if __has_include("settings/settings_window.h")
#include "settings/settings_window.h"
#endif

namespace {

class LayerWiringTest : public ShellTest::Shell {
  protected:
    void SetUp() override {
        Shell::SetUp();
        // Files go to the test folders, never into the user's own data folder.
        QStandardPaths::setTestModeEnabled(true);
        LayerWiring::wire();
    }
    void TearDown() override {
        Shell::TearDown();
        QStandardPaths::setTestModeEnabled(false);
    }
};

#if __has_include("settings/settings_window.h")
TEST_F(LayerWiringTest, FileSettingsOpensTheSettingsWindow) {
    open();
    item("mFileSettings")->trigger();
    SettingsWindow* w = SettingsWindow::instance();
    EXPECT_TRUE(w->isVisible());
    w->close();
}
#endif

} // namespace
