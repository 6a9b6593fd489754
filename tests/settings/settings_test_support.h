#pragma once
// A fixture for the settings window and the key editor: the engine reset to its start-up state, a recorder
// host for sounds, speech and boxes, and recorders in place of the face, viewer and tape hooks.

#include "dispatch/calculator_reset.h"
#include "ground/ports.h"
#include "settings/settings_hooks.h"
#include "tests/support/recorder_host.h"

#include <QString>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace SettingsTestSupport {

class SettingsFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        CalculatorReset::reset(CalculatorReset::Scope::Factory);
        Ports::setHost(&host);
        SettingsHooks& h = settingsHooks();
        h.dspNumber = [this](const std::string& text) { calls.push_back("dspNumber " + text); };
        h.updateDisplay = [this] { calls.push_back("updateDisplay"); };
        h.repaintBezel = [this] { calls.push_back("repaintBezel"); };
        h.repaintDisplay = [this] { calls.push_back("repaintDisplay"); };
        h.updateViewer = [this] { calls.push_back("updateViewer"); };
        h.repaintViewer = [this] { calls.push_back("repaintViewer"); };
        h.repaintTape = [this] { calls.push_back("repaintTape"); };
        h.setKeyTooltip = [this](int index, const QString& text) { tooltips[index] = text; };
        h.refreshKeyTooltips = [this] { calls.push_back("refreshKeyTooltips"); };
    }
    void TearDown() override {
        settingsHooks() = SettingsHooks{};
        Ports::setHost(nullptr);
        CalculatorReset::reset(CalculatorReset::Scope::Factory);
    }
    /// Forgets what was recorded so far.
    void clearRecords() {
        host.sounds.clear();
        host.spoken.clear();
        host.messages.clear();
        host.errorBoxes.clear();
        calls.clear();
        tooltips.clear();
    }

    TestSupport::RecorderHost host;
    std::vector<std::string> calls;  // face, viewer and tape hooks, in the order they were called
    std::map<int, QString> tooltips; // the last tooltip set on each face key
};

} // namespace SettingsTestSupport
