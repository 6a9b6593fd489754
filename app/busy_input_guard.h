#pragma once
// While SOLVE or integration runs from the keyboard it lets the event loop work for a moment every few
// passes, and nothing but an abort may reach the calculator then. This is the one filter for that: while
// a Scope lives and the engine is busy, every input event is dropped unless it goes to
// - a key of the face or the main window's key field: the key dispatcher turns it into an abort request;
// - the menu bar or one of its menus: File > Exit quits (ending the evaluation first), the size and panel
//   commands are harmless, and every command that would change the calculator refuses while busy.
// Everything that is no input passes: painting, timers, window sizes and moves, the close button.

#include <memory>

class QEvent;
class QObject;

namespace BusyInputGuard {

/// True when the event may reach the receiver while the engine is busy.
bool admits(const QObject* receiver, const QEvent* event);

/// While an instance lives, if Calculator::bBusy was set when it was made, the application's events pass
/// through admits().
class Scope {
  public:
    Scope();
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

  private:
    std::unique_ptr<QObject> filter_;
};

} // namespace BusyInputGuard
