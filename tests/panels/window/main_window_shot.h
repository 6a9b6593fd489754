#pragma once
// The running shell with its real panels, wired as the process wires them, on a data folder of the test's
// own, for the pictures of the whole window.

#include "app/layer_wiring.h"
#include "tests/app/shell_fixture.h"

#include "engine/globals.h"

#include <QStandardPaths>
#include <QTemporaryDir>

class MainWindowShot : public ShellTest::Shell {
  protected:
    void SetUp() override {
        Shell::SetUp();
        QStandardPaths::setTestModeEnabled(true);
        LayerWiring::wire();
        // A data folder of the test's own: no tape or memory from elsewhere shows.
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
