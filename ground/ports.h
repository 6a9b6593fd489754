#pragma once
// Every call the engine makes outward. The application installs a host that turns these into the tape,
// sounds, speech, message boxes and timers; tests install a recorder. The default host does nothing.

#include <cstdint>
#include <string>
#include <string_view>

namespace Ports {

class Host {
  public:
    virtual ~Host() = default;

    /// Appends one paper-tape row (keystroke text, display text); callers test bPrint first. Never blocks.
    virtual void printKey(std::string_view /*keys*/, std::string_view /*display*/) {}
    /// Plays sound number n (0/1 clicks, 2..6 effects, other: error) at a volume of 0..100; the switch
    /// policy is already applied. Never blocks.
    virtual void playSound(int64_t /*n*/, int64_t /*volume*/) {}
    /// Speaks a text when speech is on (the caller tests bSpeak). Never blocks.
    virtual void speak(std::string_view /*text*/) {}
    /// Shows the pending error's two lines in a modal box; blocks until the user closes it.
    virtual void errorBox(std::string_view /*title*/, std::string_view /*message*/) {}
    /// Shows an informational modal message; blocks until closed.
    virtual void messageBox(std::string_view /*text*/) {}
    /// Lets the event loop process pending events for up to ms milliseconds, from inside a long computation.
    virtual void processEvents(int /*ms*/) {}
    /// True when the user asked to stop a long computation (a key press while SOLVE or integration runs).
    virtual bool abortRequested() { return false; }
    /// True once a quit waits (a signal came): a long reading of a stored file stops and reports the stop.
    /// Asked every so many tokens and every megabyte within a token. Never blocks.
    virtual bool quitWaiting() { return false; }
    /// A monotonic clock in milliseconds.
    virtual int64_t nowMs();
    /// Switches the 100 ms program-run timer on or off.
    virtual void runTimer(bool /*on*/) {}
    /// Starts the 2000 ms single-shot pause timer that resumes a paused run.
    virtual void pauseTimer() {}
    /// Draws a display string on the face at once (during a long computation or a held-key display).
    virtual void dspNumber(std::string_view /*text*/) {}
    /// Whether the face's display is shown; a long computation blinks it.
    virtual bool displayVisible() { return true; }
    virtual void setDisplayVisible(bool /*visible*/) {}
    /// Quits the application: a quit the user asked for while SOLVE or integration ran, carried out once the
    /// engine has restored its state.
    virtual void quit() {}
    /// Redraws the face (annunciators and display string) after the engine changed it outside a key press.
    virtual void refreshFace() {}

    // What the key dispatcher asks of the face and the shell.

    /// Draws calculator key `index` (0..38) pressed or released. Never blocks.
    virtual void drawKey(int /*index*/, bool /*down*/) {}
    /// Repaints the keyboard picture (its choice follows USER mode and the pending f or g). Never blocks.
    virtual void repaintKeyboard() {}
    /// Refreshes the memory viewer's lists when it is shown. Never blocks.
    virtual void refreshViewer() {}
    /// Opens the help web page. Never blocks.
    virtual void openHelpPage() {}
    /// Opens the settings window (modal, but the call returns at once).
    virtual void openSettings() {}
    /// Shows or hides the main window's menu bar.
    virtual void showMenus(bool /*visible*/) {}
    /// A key was pressed while SOLVE or integration ran from the keyboard (Calculator::bBusy): from now on
    /// abortRequested() answers true until that evaluation has ended; a host may answer
    /// `requested && Calculator::bBusy` and drop the request whenever it finds bBusy clear. Never blocks.
    virtual void requestAbort() {}
};

/// The host in force (the do-nothing host until one is installed).
Host& host();
/// Installs a host; nullptr restores the do-nothing host. The host must outlive its use.
void setHost(Host* h);

} // namespace Ports
