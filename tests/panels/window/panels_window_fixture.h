#pragma once
// The real main window with the layers wired as the application wires them, and a data folder of the
// test's own, so that no tape, memory or settings from elsewhere show.

#include "app/layer_wiring.h"
#include "dispatch/dispatcher.h"
#include "face/gui_vars.h"
#include "panels/memory_container.h"
#include "tests/app/shell_fixture.h"

#include "ground/globals.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace PanelsWindowTest {

class Window : public ShellTest::Shell {
  protected:
    void SetUp() override {
        Shell::SetUp();
        QStandardPaths::setTestModeEnabled(true);
        LayerWiring::wire();
        LayerLinks::links().findDataFolder = [this] { Gui_Vars::AppFolder = dir.path().toStdString(); };
    }
    void TearDown() override {
        Shell::TearDown();
        QStandardPaths::setTestModeEnabled(false);
        Gui_Vars::AppFolder.clear();
    }
    QTemporaryDir dir;
};

/// The window driven by key presses, with no key left held from one test to the next.
class KeyedWindow : public Window {
  protected:
    void SetUp() override {
        Window::SetUp();
        KeyDispatcher::resetKeys();
    }
    void TearDown() override {
        KeyDispatcher::resetKeys();
        Window::TearDown();
    }
    /// Opens the window at this scale with the memory viewer shown, and waits until it is on the screen.
    Panels::MemoryContainer* openWithViewer(double scale) {
        Global_Variables::scrScale = scale;
        LayerLinks::links().readSettings = [] { Global_Variables::bWinMem = true; };
        open();
        Panels::MemoryContainer* viewer = Panels::MemoryContainer::getInstance();
        EXPECT_TRUE(viewer->isVisible());
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window()));
        return viewer;
    }
    /// Presses and releases the calculator key of this index.
    static void press(int index) {
        KeyDispatcher::kbdDown(index);
        KeyDispatcher::kbdUp(index);
    }
};

} // namespace PanelsWindowTest
