#include "persist/files/quit_saver.h"

#include "persist/files/file_actions.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace File_Actions {

namespace {

// The write end is all a signal handler may touch: it only wakes the event loop.
int signalPipe[2] = {-1, -1};

void onTerminationSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(signalPipe[1], &byte, 1);
}

} // namespace

QuitSaver::QuitSaver(std::function<void()> requestQuit, QObject* parent)
    : QObject(parent), requestQuit_(std::move(requestQuit)) {
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &QuitSaver::saveOnce);
    // A session that ends may never let the event loop finish; the files are written when it asks, and
    // again at the real quit if the user goes on working.
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(gui, &QGuiApplication::commitDataRequest, this, [](QSessionManager&) { SaveAtQuit(); });

    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) == 0) {
        notifier_ = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, &QuitSaver::onSignal);
        struct sigaction action {};
        action.sa_handler = onTerminationSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(SIGTERM, &action, nullptr);
        sigaction(SIGHUP, &action, nullptr);
    }
}

QuitSaver::~QuitSaver() {
    if (signalPipe[0] < 0) return;
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGHUP, SIG_DFL);
    ::close(signalPipe[0]);
    ::close(signalPipe[1]);
    signalPipe[0] = signalPipe[1] = -1;
}

void QuitSaver::saveOnce() {
    if (saved_) return;
    saved_ = true;
    SaveAtQuit();
}

void QuitSaver::onSignal() {
    char byte = 0;
    [[maybe_unused]] const ssize_t n = ::read(signalPipe[0], &byte, 1);
    if (requestQuit_) {
        requestQuit_();
    } else {
        saveOnce();
        QCoreApplication::quit();
    }
}

} // namespace File_Actions
