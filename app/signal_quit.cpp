#include "app/signal_quit.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

namespace SignalQuit {

namespace {

int pipeFds[2] = {-1, -1};
std::function<void()> handler;

// Only async-signal-safe work here: one byte into the pipe, read by the event loop.
extern "C" void onSignalRaised(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(pipeFds[0], &byte, 1);
}

// Takes one signal's byte from the pipe and calls the handler for it.
void serveOne() {
    char byte = 0;
    [[maybe_unused]] const ssize_t n = ::read(pipeFds[1], &byte, 1);
    if (handler) handler();
}

} // namespace

bool catchEarly() {
    if (pipeFds[0] >= 0) return true;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pipeFds) != 0) return false;
    // A burst of signals must never block the handler: a byte already waiting is enough.
    ::fcntl(pipeFds[0], F_SETFL, ::fcntl(pipeFds[0], F_GETFL) | O_NONBLOCK);
    struct sigaction sa = {};
    sa.sa_handler = onSignalRaised;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigset_t quit;
    sigemptyset(&quit);
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        ::sigaction(sig, &sa, nullptr);
        sigaddset(&quit, sig);
    }
    // The process entry holds the signals back until they are caught: one that came meanwhile is served now.
    ::pthread_sigmask(SIG_UNBLOCK, &quit, nullptr);
    return true;
}

bool install(std::function<void()> onSignal) {
    handler = std::move(onSignal);
    if (!catchEarly()) return false;
    static QPointer<QSocketNotifier> notifier;
    if (!notifier) {
        notifier = new QSocketNotifier(pipeFds[1], QSocketNotifier::Read, QCoreApplication::instance());
        QObject::connect(notifier, &QSocketNotifier::activated, notifier, serveOne);
    }
    return true;
}

bool pending() {
    if (pipeFds[1] < 0) return false;
    pollfd ready = {pipeFds[1], POLLIN, 0};
    return ::poll(&ready, 1, 0) == 1 && (ready.revents & POLLIN);
}

void servePending() {
    while (pending())
        serveOne();
}

} // namespace SignalQuit
