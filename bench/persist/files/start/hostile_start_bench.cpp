// The start-up files at their most hostile beside valid files of the same size: the start-up's time (from
// the application object's creation to the first painted frame) and its peak memory with each, and how soon
// a quit signal ends the real program while it reads one.
//
// Each start-up runs in a child process of its own, on a data folder of its own, so that its peak memory is
// its own; the quits run the real program.

#include "app/app.h"
#include "app/guarded_application.h"
#include "app/main_window.h"
#include "app/startup.h"
#include "bench/app/first_frame.h"
#include "ground/ports.h"
#include "persist/format/file_limits.h"
#include "tests/support/recorder_host.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <malloc.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr size_t kMiB = size_t(1) << 20;

// ---- The files ----

/// 100,000 members that each describe a matrix of a million elements (1.9 MB).
std::string repeatedMatrices() {
    std::string s = "{";
    for (int i = 0; i < 100000; ++i)
        s += (i ? "," : "") + std::string(R"("Mtx-A":"999|999@")");
    return s + "}";
}

/// A memory file of bytes bytes whose one matrix holds real numbers, as the calculator writes them.
std::string validMemory(size_t bytes) {
    const std::string element = "+1.234567890123456E+00";
    const size_t perElement = element.size() + 2; // and its escaped TAB or CR
    const size_t elements = bytes / perElement;
    const size_t cols = 1000, rows = std::max<size_t>(1, elements / cols);
    std::string s = R"({"Mtx-A":")" + std::to_string(rows - 1) + "|" + std::to_string(cols - 1) + "@";
    s.reserve(bytes + 64);
    for (size_t i = 0; i < rows; ++i)
        for (size_t j = 0; j < cols; ++j)
            s += element + (j + 1 < cols ? "\\t" : "\\r");
    return s + "\"}";
}

/// One matrix text of bytes bytes of separators (escaped TABs).
std::string separatorMatrix(size_t bytes) {
    std::string s = R"({"Mtx-A":"999|999@)";
    s.reserve(bytes + 32);
    while (s.size() < bytes)
        s += "\\t";
    return s + "\"}";
}

std::string newlines(size_t bytes) {
    return std::string(bytes, '\n');
}

/// Tape rows as the calculator prints them, to bytes bytes.
std::string validTape(size_t bytes) {
    const std::string row = "[ENTER]\t+1,234.5678\r\n";
    std::string s;
    s.reserve(bytes + row.size());
    while (s.size() + row.size() <= bytes)
        s += row;
    return s;
}

/// rows rows of the shortest kind ("1", TAB, "2").
std::string shortRows(size_t rows) {
    std::string s;
    s.reserve(rows * 5);
    for (size_t i = 0; i < rows; ++i)
        s += "1\t2\r\n";
    return s;
}

struct Case {
    const char* name;
    const char* file;
    std::function<std::string()> make;
};

const std::vector<Case>& cases() {
    static const std::vector<Case> all = {
        {"memory_repeated_matrices_1.9MB", "Memory.txt", repeatedMatrices},
        {"memory_valid_1.9MB", "Memory.txt", [] { return validMemory(repeatedMatrices().size()); }},
        {"memory_separators_50MB", "Memory.txt", [] { return separatorMatrix(50 * kMiB); }},
        {"memory_valid_50MB", "Memory.txt", [] { return validMemory(50 * kMiB); }},
        {"memory_separators_100MB", "Memory.txt", [] { return separatorMatrix(100 * 1000 * 1000); }},
        {"tape_newlines_8MiB", "PaperData.txt", [] { return newlines(8 * kMiB); }},
        {"tape_valid_8MiB", "PaperData.txt", [] { return validTape(8 * kMiB); }},
        {"tape_4.5M_short_rows_22.5MB", "PaperData.txt", [] { return shortRows(4500000); }},
        {"tape_valid_22.5MB", "PaperData.txt", [] { return validTape(22500000); }},
        {"tape_newlines_64MiB", "PaperData.txt", [] { return newlines(64 * kMiB); }},
        {"tape_valid_64MiB", "PaperData.txt", [] { return validTape(64 * kMiB); }},
    };
    return all;
}

/// A data home whose data folder holds the case's file.
std::unique_ptr<QTemporaryDir> dataHome(const Case& c) {
    auto home = std::make_unique<QTemporaryDir>();
    const QString folder = home->path() + "/OrvaneSoftware/Orvane-T3K";
    QDir().mkpath(folder);
    QFile f(folder + "/" + c.file);
    if (f.open(QIODevice::WriteOnly)) {
        const std::string bytes = c.make();
        f.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
    // The text made here is given back, so that the start-ups forked from this process do not count it.
    ::malloc_trim(0);
    return home;
}

// ---- The start-up, in a child process ----

struct Start {
    double seconds = -1;
    double peakMiB = -1;
};

Start startOn(const QString& home) {
    int fds[2];
    if (::pipe(fds) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        qputenv("XDG_DATA_HOME", home.toUtf8());
        int argc = 1;
        char name[] = "hostile_start_bench";
        char* argv[] = {name, nullptr};
        GuardedApplication qtApp(argc, argv);
        // The messages a hostile file brings are kept instead of shown: nobody is there to close a box.
        Startup::wireLayers();
        static TestSupport::RecorderHost host;
        Ports::setHost(&host);
        QElapsedTimer t;
        t.start();
        std::unique_ptr<App> app = Startup::start();
        BenchSupport::waitForFirstFrame(app->mainWindow());
        const double seconds = double(t.nsecsElapsed()) * 1e-9;
        [[maybe_unused]] const ssize_t n = ::write(fds[1], &seconds, sizeof seconds);
        ::_exit(0);
    }
    ::close(fds[1]);
    Start s;
    [[maybe_unused]] const ssize_t n = ::read(fds[0], &s.seconds, sizeof s.seconds);
    ::close(fds[0]);
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    s.peakMiB = double(usage.ru_maxrss) / 1024.0; // kilobytes
    return s;
}

void BM_StartUp(benchmark::State& state, const Case* c) {
    const auto home = dataHome(*c);
    double peak = 0;
    for (auto _ : state) {
        const Start s = startOn(home->path());
        state.SetIterationTime(s.seconds);
        peak = std::max(peak, s.peakMiB);
    }
    state.counters["peak_MiB"] = peak;
}

// ---- The quit, on the real program ----

/// The seconds from SIGTERM, sent afterMs into the real program's start on home, to its end.
double quitLatency(const QString& home, int afterMs) {
    // Beside this program; no application object exists in this process, which forks the start-ups.
    char self[4096] = {};
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    std::string program(self, static_cast<size_t>(std::max<ssize_t>(length, 0)));
    program = program.substr(0, program.rfind('/')) + "/orvane-t3k";
    std::vector<std::string> env = {"QT_QPA_PLATFORM=offscreen", "XDG_DATA_HOME=" + home.toStdString()};
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("XDG_DATA_HOME=", 0) != 0 &&
            std::string(*e).rfind("QT_QPA_PLATFORM=", 0) != 0)
            env.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    pid_t pid = 0;
    if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, envp.data()) != 0) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(afterMs));
    const auto sent = std::chrono::steady_clock::now();
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - sent).count();
}

void BM_QuitWhileReading(benchmark::State& state, const Case* c) {
    const auto home = dataHome(*c);
    double worst = 0;
    for (auto _ : state) {
        // At a different moment of the reading each time.
        const double s = quitLatency(home->path(), 100 + 50 * static_cast<int>(state.iterations() % 6));
        state.SetIterationTime(s);
        worst = std::max(worst, s);
    }
    state.counters["worst_ms"] = worst * 1e3;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    for (const Case& c : cases()) {
        benchmark::RegisterBenchmark((std::string("BM_StartUp/") + c.name).c_str(), BM_StartUp, &c)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
        benchmark::RegisterBenchmark((std::string("BM_QuitWhileReading/") + c.name).c_str(),
                                     BM_QuitWhileReading, &c)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(6);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
