#pragma once
// A host that records every outward call, for tests, fuzzers and benchmarks.

#include "functions/step_table.h"
#include "ground/ports.h"

#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace TestSupport {

struct TapeRow {
    std::string keys;
    std::string display;
    bool operator==(const TapeRow&) const = default;
};

inline void PrintTo(const TapeRow& r, std::ostream* os) {
    *os << "{\"" << r.keys << "\", \"" << r.display << "\"}";
}

class RecorderHost : public Ports::Host {
  public:
    RecorderHost() { Calculator::InitCore(); }

    std::vector<TapeRow> rows;
    std::vector<std::pair<int64_t, int64_t>> sounds; // (number, volume)
    std::vector<std::string> spoken;
    std::vector<std::pair<std::string, std::string>> errorBoxes;
    std::vector<std::string> messages;
    int processEventsCalls = 0;
    bool abort = false;
    int64_t clockMs = 0;     // the injected clock
    int64_t clockStepMs = 0; // added to the clock at every read, to simulate elapsed time
    bool runTimerOn = false;
    int pauseTimerStarts = 0;
    int refreshes = 0;
    std::vector<std::string> drawn; // display strings drawn at once
    bool visible = true;
    // What the key dispatcher asks of the face and the shell.
    std::vector<std::pair<int, bool>> keyDraws; // (key index, drawn pressed)
    int keyboardRepaints = 0;
    int helpPages = 0;
    int settingsWindows = 0;
    std::vector<bool> menusShown;
    int quits = 0;
    int abortRequests = 0;
    /// What quitWaiting answers (no quit waits while it is empty).
    std::function<bool()> quitCheck;

    void printKey(std::string_view keys, std::string_view display) override {
        rows.push_back({std::string(keys), std::string(display)});
    }
    void playSound(int64_t n, int64_t volume) override { sounds.emplace_back(n, volume); }
    void speak(std::string_view text) override { spoken.emplace_back(text); }
    void errorBox(std::string_view title, std::string_view message) override {
        errorBoxes.emplace_back(std::string(title), std::string(message));
    }
    void messageBox(std::string_view text) override { messages.emplace_back(text); }
    void processEvents(int) override { ++processEventsCalls; }
    bool abortRequested() override { return abort; }
    bool quitWaiting() override { return quitCheck && quitCheck(); }
    int64_t nowMs() override { return clockMs += clockStepMs; }
    void runTimer(bool on) override { runTimerOn = on; }
    void pauseTimer() override { ++pauseTimerStarts; }
    void refreshFace() override { ++refreshes; }
    void dspNumber(std::string_view text) override { drawn.emplace_back(text); }
    bool displayVisible() override { return visible; }
    void setDisplayVisible(bool v) override { visible = v; }
    void quit() override { ++quits; }
    void drawKey(int index, bool down) override { keyDraws.emplace_back(index, down); }
    void repaintKeyboard() override { ++keyboardRepaints; }
    void openHelpPage() override { ++helpPages; }
    void openSettings() override { ++settingsWindows; }
    void showMenus(bool visible) override { menusShown.push_back(visible); }
    void requestAbort() override {
        ++abortRequests;
        abort = true;
    }
};

/// Puts real numbers into X, Y, Z and T.
void SetStack(double x, double y, double z, double t);

} // namespace TestSupport
