#pragma once
// SIGTERM, SIGINT and SIGHUP (the end of the session) turned into a call on the event loop, so that they
// quit the application through its normal quit path instead of ending the process where it stands.

#include <functional>

namespace SignalQuit {

/// Installs the handlers once; each signal then calls onSignal from the event loop. Needs the
/// QCoreApplication to exist. Returns false when the signal pipe cannot be made (the signals then keep
/// their default action).
bool install(std::function<void()> onSignal);

/// Calls onSignal now for each signal that has come but that no event loop has served yet: the start-up
/// runs before the event loop. Does nothing before install().
void servePending();

} // namespace SignalQuit
