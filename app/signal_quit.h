#pragma once
// SIGTERM, SIGINT and SIGHUP (the end of the session) turned into a call on the event loop, so that they
// quit the application through its normal quit path instead of ending the process where it stands.

#include <functional>

namespace SignalQuit {

/// Catches the three signals from now on: each one leaves a byte in a pipe until install() serves it. Needs
/// nothing of Qt, so that it runs before any thread or window exists and no signal ends the process with its
/// default action. Returns false when the pipe cannot be made (the signals then keep their default action).
bool catchEarly();

/// Catches the signals (catchEarly() when it has not run) and lets the event loop call onSignal for each,
/// those that came before included. Needs the QCoreApplication to exist.
bool install(std::function<void()> onSignal);

/// True when a signal has come that nothing has served yet.
bool pending();

/// Calls onSignal now for each signal that has come but that no event loop has served yet: the start-up
/// runs before the event loop. Does nothing before install().
void servePending();

} // namespace SignalQuit
