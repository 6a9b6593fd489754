#include "app/startup.h"

#include "app/app.h"
#include "app/guarded_application.h"
#include "app/layer_wiring.h"
#include "app/main_window.h"
#include "app/qt_host.h"
#include "app/signal_quit.h"
#include "app/single_instance.h"
#include "face/face_pictures.h"
#include "ground/globals.h"
#include "ground/ports.h"
#include "persist/files/file_actions.h"

#include <QApplication>
#include <QDir>
#include <QLabel>

#include <cstdio>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace Startup {

namespace {

// A later start on the same data folder asked for the window.
void raiseWindow() {
    App* app = App::instance();
    MainWindow* window = app ? app->mainWindow() : nullptr;
    if (!window || app->quitting()) return;
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

// A signal before the application object exists: only a box can be open, and it is closed.
void closeModalBoxes() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->isModal()) w->close();
}

// On standard error, where a start from a terminal or a script is read, and in a box.
void say(const QString& text) {
    std::fprintf(stderr, "%s: %s\n", Global_Variables::appName.c_str(), qPrintable(text));
    Ports::host().messageBox(text.toStdString());
}

void sayAlreadyRunning(const QString& folder) {
    say(QStringLiteral("The calculator is already running on the data folder '%1', and it could not be "
                       "brought to the front.\n\nThis start ends without reading or writing anything.")
            .arg(QDir::toNativeSeparators(folder)));
}

// A start that waits for the calculator before it to give the data folder up: a small window says so.
std::unique_ptr<QLabel> sayWaiting() {
    const QString text = QStringLiteral("Waiting for the calculator to finish saving\u2026");
    std::fprintf(stderr, "%s: %s\n", Global_Variables::appName.c_str(), qPrintable(text));
    auto note = std::make_unique<QLabel>(text);
    note->setWindowTitle(QString::fromStdString(Global_Variables::appName));
    note->setMargin(note->fontMetrics().height());
    note->setAlignment(Qt::AlignCenter);
    // Room to spare beside the text: a fractional scale rounds its measure down.
    note->resize(note->sizeHint().grownBy(QMargins(note->margin(), 0, note->margin(), 0)));
    note->show();
    return note;
}

} // namespace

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
#ifdef __GLIBC__
    // The face's pictures are read on threads of their own, and the allocator would give each its own
    // arena, whose last blocks stay resident for the rest of the run though the thread has long ended. With
    // one arena for all, what those threads free goes back with the rest of the start-up's memory. Nothing
    // else here allocates from many threads at once.
    mallopt(M_ARENA_MAX, 1);
#endif
    wireLayers();
    auto app = std::make_unique<App>();
    app->Event_Open();
    return app;
}

int run(int argc, char** argv) {
    // Before any thread or window exists: a signal from the first moment on waits for the quit path instead
    // of ending the process where it stands.
    SignalQuit::catchEarly();
    GuardedApplication qtApp(argc, argv);
    // However the run ends, the pictures still being read on threads of their own are given up before Qt's
    // parts go: no read is waited for, and none outlives what it uses.
    struct AbandonPreload {
        ~AbandonPreload() { FacePictures::abandonPreload(); }
    } abandonPreload;
    // A signal, the session's end and an event loop ended from elsewhere all come when nobody may be there
    // to read a box.
    static bool signalled = false;
    auto quit = [] {
        signalled = true;
        if (App* app = App::instance())
            app->requestQuit(App::QuitFrom::Signal);
        else
            closeModalBoxes();
    };
    SignalQuit::install(quit);
    wireLayers();
    // One run per data folder: a second one would overwrite the first one's files at its quit. The clean-up
    // of the folder runs in the opening, so only once the folder is this run's.
    const QString folder = File_Actions::DataFolderPath();
    SingleInstance instance;
    SingleInstance::Events events;
    // A quit asked while the owner is asked or waited for ends this start as any quit does.
    events.stop = [] { return signalled || SignalQuit::pending(); };
    std::unique_ptr<QLabel> waitingNote;
    events.waiting = [&waitingNote](bool waiting) { waitingNote = waiting ? sayWaiting() : nullptr; };
    // Said once this start owns the folder, so that later starts find it answering while the box is up.
    QString stuckLock;
    events.stuckLock = [&stuckLock](const QString& text) { stuckLock = text; };
    const SingleInstance::Claim claim = instance.claim(folder, raiseWindow, events);
    if (events.stop()) return 0;
    switch (claim) {
    case SingleInstance::Claim::Owner: break;
    case SingleInstance::Claim::Unguarded: File_Actions::SetOwnsDataFolder(false); break;
    case SingleInstance::Claim::Raised: return 0;
    case SingleInstance::Claim::Refused: sayAlreadyRunning(folder); return signalled ? 0 : 1;
    }
    if (!stuckLock.isEmpty()) say(stuckLock);
    // A signal that closed the box of a stuck lock file.
    if (signalled) return 0;
    std::unique_ptr<App> app = start();
    // A quit during the opening has run already, before any event loop could be ended.
    if (app->quitting()) return 0;
    QObject::connect(&qtApp, &QGuiApplication::commitDataRequest, app.get(), quit);
    QObject::connect(&qtApp, &QCoreApplication::aboutToQuit, app.get(), quit);
    return qtApp.exec();
}

} // namespace Startup
