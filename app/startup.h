#pragma once
// The start-up wiring in one place: the Qt host, the links to the layers around the shell, the
// application object with its opening, the quit on signals and at the session's end, then the event loop.

#include <memory>

class App;

namespace Startup {

/// Installs the Qt host and fills the layers' links; the first call does it, later calls do nothing.
void wireLayers();
/// Wires the layers, creates the application object and runs its opening (the main window is shown).
/// The QApplication must exist.
std::unique_ptr<App> start();
/// The whole process: the guarded Qt application, start(), and the event loop until the quit.
int run(int argc, char** argv);

} // namespace Startup
