#include "app/startup.h"

#include "app/app.h"
#include "app/guarded_application.h"
#include "app/layer_wiring.h"
#include "app/qt_host.h"
#include "app/signal_quit.h"
#include "face/face_pictures.h"

namespace Startup {

void wireLayers() {
    static bool wired = false;
    if (wired) return;
    wired = true;
    // Lives to the end of the process: the engine may call it until the last event.
    static QtHost* host = new QtHost;
    Ports::setHost(host);
    LayerWiring::wire();
}

std::unique_ptr<App> start() {
    // The bezel and the plain keyboard are the largest pictures of the first frame: they are read while
    // the windows and panels are made, instead of one after the other at the first paint.
    FacePictures::preload({"DspFrm", "KxNxN"});
    wireLayers();
    auto app = std::make_unique<App>();
    app->Event_Open();
    return app;
}

int run(int argc, char** argv) {
    GuardedApplication qtApp(argc, argv);
    // A signal, the session's end and an event loop ended from elsewhere all come when nobody may be there
    // to read a box.
    auto quit = [] {
        if (App* app = App::instance()) app->requestQuit(App::QuitFrom::Signal);
    };
    // Installed before the opening, so that a signal that comes during it stops it instead of ending the
    // process where it stands.
    SignalQuit::install(quit);
    std::unique_ptr<App> app = start();
    // A quit during the opening has run already, before any event loop could be ended.
    if (app->quitting()) return 0;
    QObject::connect(&qtApp, &QGuiApplication::commitDataRequest, app.get(), quit);
    QObject::connect(&qtApp, &QCoreApplication::aboutToQuit, app.get(), quit);
    return qtApp.exec();
}

} // namespace Startup
