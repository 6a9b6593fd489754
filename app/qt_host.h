#pragma once
// The application's one Ports::Host: every call the engine and the key dispatcher make outward, forwarded
// to the layer that does it: the face (keys, keyboard picture, display, timers), the face's sounds,
// speech and boxes, the paper tape and the memory viewer, the settings window, and the shell itself
// (menus, help page, quit, event processing).

#include "face/error_box.h"
#include "face/sound_bank.h"
#include "face/speech_queue.h"
#include "ground/ports.h"

class QTimer;

class QtHost : public Ports::Host {
  public:
    QtHost() = default;
    /// Takes its abort watch along, which would otherwise call into a host that is gone.
    ~QtHost() override;
    QtHost(const QtHost&) = delete;
    QtHost& operator=(const QtHost&) = delete;

    void printKey(std::string_view keys, std::string_view display) override;
    void playSound(int64_t n, int64_t volume) override;
    void speak(std::string_view text) override;
    void errorBox(std::string_view title, std::string_view message) override;
    void messageBox(std::string_view text) override;
    /// Processes pending events for up to ms milliseconds; a call from inside another one does nothing,
    /// so that event processing never nests. While SOLVE or integration runs, only the input that can abort
    /// or quit it gets through (BusyInputGuard).
    void processEvents(int ms) override;
    /// True from requestAbort() until the SOLVE or integration it was meant for has ended. A signal that
    /// has come meanwhile is served here, so that it quits even while a function runs long.
    bool abortRequested() override;
    /// True once a signal waits to quit: a long reading of a stored file gives way to it.
    bool quitWaiting() override;
    void runTimer(bool on) override;
    void pauseTimer() override;
    void dspNumber(std::string_view text) override;
    bool displayVisible() override;
    void setDisplayVisible(bool visible) override;
    /// The application's quit path.
    void quit() override;
    void refreshFace() override;
    void drawKey(int index, bool down) override;
    void repaintKeyboard() override;
    void refreshViewer() override;
    /// Opens the help web page in the browser.
    void openHelpPage() override;
    void openSettings() override;
    /// Shows or hides the File, Edit and View menus (the Format menu always stays).
    void showMenus(bool visible) override;

    /// Asks the running SOLVE or integration to stop at its next check; outside one it does nothing.
    void requestAbort() override;

  private:
    SoundBank sounds_;
    SpeechQueue speech_;
    ErrorBox errors_;
    bool inProcessEvents_ = false;
    bool abort_ = false;
    QTimer* abortWatch_ = nullptr;
};
