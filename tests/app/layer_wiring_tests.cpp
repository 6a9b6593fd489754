// The layers joined to the shell: each one that is part of the build answers the shell's calls.

#include "app/layer_wiring.h"

#include "tests/app/shell_fixture.h"

#include <QStandardPaths>

#include "app/qt_host.h"
#include "ground/settings.h"

#include <QDir>
#include <QFile>

#include "panels/memory_container.h"
#include "panels/tape_container.h"
#include "persist/files/file_actions.h"
#include "settings/settings_window.h"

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

TEST_F(LayerWiringTest, FileSettingsOpensTheSettingsWindow) {
    open();
    item("mFileSettings")->trigger();
    SettingsWindow* w = SettingsWindow::instance();
    EXPECT_TRUE(w->isVisible());
    w->close();
}

TEST_F(LayerWiringTest, TapeAndViewerAreTheRealPanels) {
    open();
    auto* tape = Panels::TapeContainer::getInstance();
    auto* viewer = Panels::MemoryContainer::getInstance();
    EXPECT_EQ(tape->parentWidget(), window()->centralWidget());
    EXPECT_EQ(viewer->parentWidget(), window()->centralWidget());
    item("mViewTape")->trigger();
    item("mViewMem")->trigger();
    EXPECT_TRUE(tape->isVisible());
    EXPECT_TRUE(item("mViewTape")->isChecked());
    EXPECT_EQ(viewer->geometry(), QRect(0, 420, 720, 300));
    // The engine's tape rows land on the tape; Reset empties it.
    QtHost qt;
    const size_t before = tape->rows().size();
    qt.printKey("[ SIN ]", "0.0000");
    EXPECT_EQ(tape->rows().size(), before + 1);
    item("mEditReset")->trigger();
    EXPECT_TRUE(tape->rows().empty());
}

TEST_F(LayerWiringTest, QuitSavesTheSettingsIntoTheDataFolder) {
    open();
    const QString settings = File_Actions::DataFolderPath() + "/Settings.txt";
    QFile::remove(settings);
    Settings_Vars::nDecs = 6;
    app->requestQuit();
    QFile f(settings);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("\"DECS\":6"));
}

} // namespace
