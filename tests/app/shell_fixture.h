#pragma once
// The running shell for tests: the application object opened on the offscreen platform with the real
// face and panels, a host that records sounds, speech and boxes instead of playing or showing them, a
// fixed work area, and a data folder of the test's own for the panels' files (the file steps themselves
// do nothing until a test sets them).

#include "app/app.h"
#include "app/layer_links.h"
#include "app/main_menu_bar.h"
#include "app/main_window.h"
#include "app/qt_host.h"
#include "dispatch/calculator_reset.h"
#include "face/gui_vars.h"
#include "ground/globals.h"
#include "tests/support/recorder_host.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ShellTest {

/// The Qt host with its sinks recorded.
class RecordingHost : public QtHost {
  public:
    std::vector<std::pair<int64_t, int64_t>> sounds;
    std::vector<std::string> spoken;
    std::vector<std::string> messages;
    std::vector<std::pair<std::string, std::string>> errorBoxes;
    std::vector<TestSupport::TapeRow> rows;

    void playSound(int64_t n, int64_t volume) override { sounds.emplace_back(n, volume); }
    void speak(std::string_view text) override { spoken.emplace_back(text); }
    void messageBox(std::string_view text) override { messages.emplace_back(text); }
    void errorBox(std::string_view title, std::string_view message) override {
        errorBoxes.emplace_back(std::string(title), std::string(message));
    }
    void printKey(std::string_view keys, std::string_view display) override {
        rows.push_back({std::string(keys), std::string(display)});
    }
    /// How often a busy engine has asked whether to stop: the measure of how soon an abort or a quit acts,
    /// which holds on a loaded machine as the wall clock does not. Read from any thread.
    std::atomic<int> abortPolls{0};
    bool abortRequested() override {
        ++abortPolls;
        return QtHost::abortRequested();
    }
    /// The sound numbers played, in order.
    std::vector<int64_t> soundNumbers() const {
        std::vector<int64_t> out;
        for (const auto& s : sounds)
            out.push_back(s.first);
        return out;
    }
};

/// Types text into a widget key by key as a keyboard does: a capital letter with Shift held.
inline void typeKeys(QWidget* w, const QString& text) {
    for (QChar ch : text)
        QTest::keyClick(w, ch.toLatin1(), ch.isUpper() ? Qt::ShiftModifier : Qt::NoModifier);
}

inline constexpr WindowLayout::Rect kWorkArea{0, 0, 1920, 1040};

class Shell : public ::testing::Test {
  protected:
    void SetUp() override {
        CalculatorReset::reset(CalculatorReset::Scope::Factory);
        Ports::setHost(&host);
        MainWindow::setWorkAreaSource([] { return kWorkArea; });
        Gui_Vars::AppFolder = folder_.path().toStdString();
    }
    void TearDown() override {
        app.reset();
        LayerLinks::links() = {};
        MainWindow::setWorkAreaSource({});
        Ports::setHost(nullptr);
        CalculatorReset::reset(CalculatorReset::Scope::Factory);
        Gui_Vars::AppFolder.clear();
    }
    /// Creates the application object and runs its opening, as the process does.
    void open() {
        app = std::make_unique<App>();
        app->Event_Open();
        QApplication::processEvents();
    }
    MainWindow* window() const { return app->mainWindow(); }
    QAction* item(const char* name) const { return app->menuBar()->item(name); }

    QTemporaryDir folder_;
    RecordingHost host;
    std::unique_ptr<App> app;
};

} // namespace ShellTest
