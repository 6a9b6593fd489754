// The shell's two figures, offscreen: the start-up from the application object's creation to the first
// painted frame of the main window (beside a bare main window with a menu bar, in the same run), and a
// key typed on the computer keyboard from its key event to the repainted display.
//
// Each start-up runs in a child process of its own, so that every one is a first start; they are
// registered first, before anything here creates a QApplication in this process.

#include "app/app.h"
#include "app/guarded_application.h"
#include "app/key_input_field.h"
#include "app/main_window.h"
#include "app/startup.h"
#include "bench/app/first_frame.h"
#include "face/face_pictures.h"
#include "ground/globals.h"
#include "ground/settings.h"
#include "ground/state.h"

#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using BenchSupport::waitForFirstFrame;

// Runs body in a fresh child process with its own QApplication and returns the seconds it measured.
template <class Body> double inChild(Body body) {
    int fds[2];
    if (::pipe(fds) != 0) return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        int argc = 1;
        char name[] = "app_bench";
        char* argv[] = {name, nullptr};
        GuardedApplication qtApp(argc, argv);
        const double seconds = body();
        [[maybe_unused]] const ssize_t n = ::write(fds[1], &seconds, sizeof seconds);
        ::_exit(0);
    }
    ::close(fds[1]);
    double seconds = -1;
    [[maybe_unused]] const ssize_t n = ::read(fds[0], &seconds, sizeof seconds);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return seconds;
}

double startShell() {
    QElapsedTimer t;
    t.start();
    std::unique_ptr<App> app = Startup::start();
    waitForFirstFrame(app->mainWindow());
    return double(t.nsecsElapsed()) * 1e-9;
}

double startBareWindow() {
    QElapsedTimer t;
    t.start();
    QMainWindow w;
    for (const char* title : {"&File", "&Edit", "&View", "&Format"})
        w.menuBar()->addMenu(title)->addAction("Item");
    w.resize(720, 420);
    w.show();
    waitForFirstFrame(&w);
    return double(t.nsecsElapsed()) * 1e-9;
}

void BM_StartupShell(benchmark::State& state) {
    for (auto _ : state)
        state.SetIterationTime(inChild(startShell));
}

// The same start-up with the face's pictures missing: what the shell itself costs, without the decoding of
// the face's large pictures before its first frame.
double startShellWithoutPictures() {
    FacePictures::setFolder(QDir::tempPath() + "/t3k-bench-no-pictures/");
    return startShell();
}

void BM_StartupShellWithoutPictures(benchmark::State& state) {
    for (auto _ : state)
        state.SetIterationTime(inChild(startShellWithoutPictures));
}

void BM_StartupBareMainWindow(benchmark::State& state) {
    for (auto _ : state)
        state.SetIterationTime(inChild(startBareWindow));
}

BENCHMARK(BM_StartupShell)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_StartupShellWithoutPictures)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_StartupBareMainWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// The running shell for the key figures, made once in this process after the start-ups and taken down
// by main, before the process's static objects go.
struct RunningShell {
    int argc = 1;
    char name[10] = "app_bench";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<GuardedApplication> qtApp;
    std::unique_ptr<App> app;
};
RunningShell running;

App& shell() {
    if (!running.app) {
        running.qtApp = std::make_unique<GuardedApplication>(running.argc, running.argv);
        running.app = Startup::start();
    }
    return *running.app;
}

double percentile(const std::vector<double>& v, double p) {
    std::vector<double> s = v;
    std::sort(s.begin(), s.end());
    return s[std::min(s.size() - 1, static_cast<size_t>(p * double(s.size())))];
}

// One typed key (press and release of "5", then CLx by Backspace every few keys so the entry never
// fills), each timed from its key event until the repaint it caused is done.
void BM_TypedKey(benchmark::State& state) {
    App& app = shell();
    MainWindow* window = app.mainWindow();
    Global_Variables::scrScale = double(state.range(0)) / 100.0;
    window->UpdateLayout();
    QCoreApplication::processEvents();
    KeyInputField* field = window->efKeyInput();
    const struct {
        int key;
        const char* text;
    } keys[] = {{Qt::Key_5, "5"},
                {Qt::Key_5, "5"},
                {Qt::Key_Period, "."},
                {Qt::Key_5, "5"},
                {Qt::Key_Backspace, "\b"}};
    size_t next = 0;
    std::vector<double> samples;
    for (auto _ : state) {
        const auto& k = keys[next++ % std::size(keys)];
        const auto start = std::chrono::steady_clock::now();
        QKeyEvent down(QEvent::KeyPress, k.key, Qt::NoModifier, k.text);
        QKeyEvent up(QEvent::KeyRelease, k.key, Qt::NoModifier, k.text);
        QCoreApplication::sendEvent(field, &down);
        QCoreApplication::sendEvent(field, &up);
        QCoreApplication::processEvents();
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        samples.push_back(s);
        state.SetIterationTime(s);
    }
    state.counters["median_us"] = percentile(samples, 0.5) * 1e6;
    state.counters["p99_us"] = percentile(samples, 0.99) * 1e6;
}

BENCHMARK(BM_TypedKey)->Arg(30)->Arg(100)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(2000);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The start-ups read and make the data folder: one of their own, never the user's.
    QTemporaryDir data;
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    running.app.reset();
    running.qtApp.reset();
    return 0;
}
