#pragma once
// The real main window with the layers wired as the application wires them, and a data folder of the
// test's own, so that no tape, memory or settings from elsewhere show.

#include "app/layer_wiring.h"
#include "tests/app/shell_fixture.h"

#include "ground/globals.h"

#include <QStandardPaths>
#include <QTemporaryDir>

namespace PanelsWindowTest {

class Window : public ShellTest::Shell {
  protected:
    void SetUp() override {
        Shell::SetUp();
        QStandardPaths::setTestModeEnabled(true);
        LayerWiring::wire();
        LayerLinks::links().findDataFolder = [this] {
            Global_Variables::AppFolder = dir.path().toStdString();
        };
    }
    void TearDown() override {
        Shell::TearDown();
        QStandardPaths::setTestModeEnabled(false);
        Global_Variables::AppFolder.clear();
    }
    QTemporaryDir dir;
};

} // namespace PanelsWindowTest
