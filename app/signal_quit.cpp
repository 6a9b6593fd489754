#include "app/signal_quit.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <poll.h>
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

bool install(std::function<void()> onSignal) {
    handler = std::move(onSignal);
    if (pipeFds[0] >= 0) return true;
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, pipeFds) != 0) return false;
    auto* notifier = new QSocketNotifier(pipeFds[1], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, serveOne);
    struct sigaction sa = {};
    sa.sa_handler = onSignalRaised;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(sig, &sa, nullptr);
    return true;
}

void servePending() {
    if (pipeFds[1] < 0) return;
    pollfd ready = {pipeFds[1], POLLIN, 0};
    while (::poll(&ready, 1, 0) == 1 && (ready.revents & POLLIN))
        serveOne();
}

} // namespace SignalQuit
