#pragma once
// A start-up measured in a fresh process, the way a user starts a program: the parent starts the child and
// times it until the child says that its window has painted its first frame; the child then lets what the
// start-up started settle and sends its memory and threads at rest. Shared by app_bench and the bare
// window's program, so that both sides of a comparison are measured the same way.

#include "bench/app/first_frame.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <chrono>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace BenchSupport {

/// What a fresh process measured of itself once at rest: resident memory now and at its peak (MB), of it the
/// process's own (anonymous) memory now, which unlike the mapped files' pages does not depend on how the
/// system's cache holds them, and threads.
struct RestFigures {
    double rssMB = 0, peakMB = 0, anonMB = 0;
    int threads = 0;
};

/// This process's resident memory now and at its peak, its own memory now, and its thread count.
inline RestFigures usageNow() {
    RestFigures u;
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return u;
    for (const QByteArray& line : status.readAll().split('\n')) {
        const QList<QByteArray> f = line.simplified().split(' ');
        if (f.size() < 2) continue;
        if (f[0] == "VmRSS:") u.rssMB = f[1].toDouble() / 1024.0;
        if (f[0] == "VmHWM:") u.peakMB = f[1].toDouble() / 1024.0;
        if (f[0] == "RssAnon:") u.anonMB = f[1].toDouble() / 1024.0;
        if (f[0] == "Threads:") u.threads = f[1].toInt();
    }
    return u;
}

/// Processes events for a quarter second: what the start-up started (reads, timers) comes to rest.
inline void settle() {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 250)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

/// The child's side, once its window exists: one byte on standard output at the first frame, then the
/// figures at rest.
inline void reportFromChild(QWidget* window) {
    waitForFirstFrame(window);
    const char painted = 'p';
    [[maybe_unused]] ssize_t n = ::write(STDOUT_FILENO, &painted, 1);
    settle();
    const RestFigures rest = usageNow();
    n = ::write(STDOUT_FILENO, &rest, sizeof rest);
}

/// The parent's side: what one fresh child measured.
struct FreshStart {
    double secondsToFirstFrame = -1;
    RestFigures rest;
};

/// Starts program with args (a null-ended list) in a fresh process, its standard output a pipe; the time from
/// the start until it reports its first frame, and its figures at rest.
inline FreshStart startFresh(const char* program, char* const args[]) {
    FreshStart out;
    int fds[2];
    if (::pipe(fds) != 0) return out;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, program, &actions, nullptr, args, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (spawned == 0) {
        char painted = 0;
        if (::read(fds[0], &painted, 1) == 1)
            out.secondsToFirstFrame =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        size_t got = 0;
        auto* bytes = reinterpret_cast<char*>(&out.rest);
        while (got < sizeof out.rest) {
            const ssize_t n = ::read(fds[0], bytes + got, sizeof out.rest - got);
            if (n <= 0) break;
            got += static_cast<size_t>(n);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
    }
    ::close(fds[0]);
    return out;
}

} // namespace BenchSupport
