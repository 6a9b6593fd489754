// The shell's figures, offscreen: the start-up from the application object's creation to the first painted
// frame of the main window (beside a bare main window with a menu bar, in the same run, and with a paper
// tape of 100,000 rows or of none, shown or hidden), the memory and threads at rest after the start-up
// (beside the bare window) and after f and g are pressed once, and a key typed on the computer keyboard from
// its key event to the repainted display, also with Undo recording on and off beside matrix stores of three
// sizes, the keys that draw the display anew, and the same key early and late in a long run of keys.
//
// Each start-up runs in a child process of its own, so that every one is a first start; they are
// registered first, before anything here creates a QApplication in this process. No child ever opens a
// modal box: nobody would close it.

#include "app/app.h"
#include "app/guarded_application.h"
#include "app/key_input_field.h"
#include "app/main_window.h"
#include "app/qt_host.h"
#include "app/startup.h"
#include "bench/app/bare_window/bare_window.h"
#include "bench/app/first_frame.h"
#include "bench/app/fresh_process.h"
#include "dispatch/calculator_reset.h"
#include "dispatch/undo_history.h"
#include "face/calc_container.h"
#include "face/face_geometry.h"
#include "face/face_pictures.h"
#include "ground/globals.h"
#include "ground/ports.h"
#include "ground/settings.h"
#include "ground/state.h"
#include "numeric/matrix_store.h"
#include "panels/tape_file.h"
#include "persist/files/file_actions.h"
#include "persist/files/stored_file.h"
#include "persist/format/settings_file.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMainWindow>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using BenchSupport::waitForFirstFrame;

// What a child measured: its time, and its memory and threads when it measured them.
struct Figures {
    double seconds = -1;
    double peakMB = 0, restMB = 0, afterFMB = 0, afterGMB = 0, threads = 0, restPeakMB = 0, restAnonMB = 0,
           threadsAfterG = 0;
};

// Runs body in a fresh child process with its own QApplication and returns what it measured.
template <class Body> Figures inChildFigures(Body body) {
    int fds[2];
    if (::pipe(fds) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        int argc = 1;
        char name[] = "app_bench";
        char* argv[] = {name, nullptr};
        GuardedApplication qtApp(argc, argv);
        const Figures figures = body();
        [[maybe_unused]] const ssize_t n = ::write(fds[1], &figures, sizeof figures);
        ::_exit(0);
    }
    ::close(fds[1]);
    Figures figures;
    [[maybe_unused]] const ssize_t n = ::read(fds[0], &figures, sizeof figures);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return figures;
}

template <class Body> double inChild(Body body) {
    return inChildFigures([&] { return Figures{body()}; }).seconds;
}

// The application's host, but one that opens no box: a benchmark's child has nobody to close it.
class BoxlessHost : public QtHost {
  public:
    void errorBox(std::string_view, std::string_view) override {}
    void messageBox(std::string_view) override {}
};

// The shell made: Startup::start with a host that opens no box in place of the application's own.
std::unique_ptr<App> startBoxless() {
    std::unique_ptr<App> app = Startup::start();
    static BoxlessHost host;
    Ports::setHost(&host);
    return app;
}

double startShell() {
    QElapsedTimer t;
    t.start();
    std::unique_ptr<App> app = startBoxless();
    waitForFirstFrame(app->mainWindow());
    return double(t.nsecsElapsed()) * 1e-9;
}

// The bare window, shown until its first frame; kept by the caller.
std::unique_ptr<QMainWindow> showBareWindow() {
    std::unique_ptr<QMainWindow> w = BenchSupport::makeBareWindow();
    waitForFirstFrame(w.get());
    return w;
}

double startBareWindow() {
    QElapsedTimer t;
    t.start();
    const std::unique_ptr<QMainWindow> w = showBareWindow();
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

// The shell's start-up with a paper tape of range(0) rows in its data folder (100,000, or none for the
// same start-up side by side), the tape shown (range(1) 1) or hidden (0). Each child has a data folder of
// its own, so that the other start-ups find no tape.
QString benchFolder;
constexpr int kBigTape = 100000;

double startShellWithTape(int tapeRows, bool shown) {
    const QString folder = benchFolder + QStringLiteral("/tape-%1").arg(::getpid());
    qputenv("XDG_DATA_HOME", folder.toUtf8());
    const QString data = File_Actions::DataFolderPath();
    QDir().mkpath(data);
    std::vector<Panels::TextRow> rows;
    rows.reserve(static_cast<size_t>(tapeRows));
    for (int i = 0; i < tapeRows; ++i)
        rows.push_back({QStringLiteral("[ f ][ LBL ] [ A ]"), QStringLiteral("+%1.0000").arg(i)});
    if (tapeRows > 0)
        Panels::saveTapeFile(QDir(data).filePath(QString::fromLatin1(File_Actions::kTapeFileName)), rows);
    Global_Variables::bWinTape = shown;
    StoredFile::write(QDir(data).filePath(QStringLiteral("Settings.txt")),
                      QByteArray::fromStdString(SettingsFile::SettingsText()));
    Global_Variables::bWinTape = false;
    return startShell();
}

void BM_StartupShellWithBigTape(benchmark::State& state) {
    for (auto _ : state)
        state.SetIterationTime(inChild(
            [&] { return startShellWithTape(static_cast<int>(state.range(0)), state.range(1) != 0); }));
}

// Memory at rest: the peak and the resident memory, and the threads, once the first frame is painted and
// what the start-up started has settled (a quarter second of events); for the shell also after f and then
// g have been pressed once (each shows a keyboard picture of its own). The first key's click loads the
// sound libraries; the same presses with the clicks off show what the face itself keeps for them.
using BenchSupport::settle;

Figures shellMemory(bool clicks) {
    std::unique_ptr<App> app = startBoxless();
    waitForFirstFrame(app->mainWindow());
    settle();
    Figures f;
    const BenchSupport::RestFigures rest = BenchSupport::usageNow();
    f.restMB = rest.rssMB;
    f.restPeakMB = rest.peakMB;
    f.restAnonMB = rest.anonMB;
    f.threads = rest.threads;
    Settings_Vars::bClickSnd = clicks;
    CalcContainer* face = CalcContainer::getInstance();
    int fKey = -1, gKey = -1;
    for (const FaceGeometry::KeyLayout& k : FaceGeometry::keyTable()) {
        if (k.code == 42) fKey = k.index;
        if (k.code == 43) gKey = k.index;
    }
    for (int key : {fKey, gKey}) {
        face->kbdDown(key);
        face->kbdUp(key);
        settle();
        (key == fKey ? f.afterFMB : f.afterGMB) = BenchSupport::usageNow().rssMB;
    }
    f.peakMB = BenchSupport::usageNow().peakMB;
    f.threadsAfterG = BenchSupport::usageNow().threads;
    return f;
}

Figures bareMemory() {
    const std::unique_ptr<QMainWindow> w = showBareWindow();
    settle();
    const BenchSupport::RestFigures u = BenchSupport::usageNow();
    return {0, u.peakMB, u.rssMB, 0, 0, double(u.threads), u.peakMB, u.anonMB};
}

void report(benchmark::State& state, const std::vector<Figures>& runs, bool shell) {
    auto median = [&](double Figures::*field) {
        std::vector<double> v;
        for (const Figures& f : runs)
            v.push_back(f.*field);
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    state.counters["peak_MB"] = median(&Figures::peakMB);
    state.counters["rest_peak_MB"] = median(&Figures::restPeakMB);
    state.counters["rest_MB"] = median(&Figures::restMB);
    state.counters["rest_anon_MB"] = median(&Figures::restAnonMB);
    state.counters["threads"] = median(&Figures::threads);
    if (shell) {
        state.counters["after_f_MB"] = median(&Figures::afterFMB);
        state.counters["after_g_MB"] = median(&Figures::afterGMB);
        state.counters["after_g_threads"] = median(&Figures::threadsAfterG);
    }
}

void BM_MemoryShell(benchmark::State& state) {
    std::vector<Figures> runs;
    for (auto _ : state)
        runs.push_back(inChildFigures([] { return shellMemory(true); }));
    report(state, runs, true);
}

void BM_MemoryShellSilent(benchmark::State& state) {
    std::vector<Figures> runs;
    for (auto _ : state)
        runs.push_back(inChildFigures([] { return shellMemory(false); }));
    report(state, runs, true);
}

void BM_MemoryBareMainWindow(benchmark::State& state) {
    std::vector<Figures> runs;
    for (auto _ : state)
        runs.push_back(inChildFigures(bareMemory));
    report(state, runs, false);
}

// The start-up as a user meets it, in a fresh process each: from the program's start, its libraries loaded
// and its Qt application made, to the first painted frame of its window, and its memory and threads at rest
// after it; the shell (this program started again as its child, which links what the application module
// links) beside the bare window's program, which links Qt Widgets alone.
constexpr char kFreshShellArg[] = "--fresh-shell-child";
std::string ownPath;

void freshStart(benchmark::State& state, const std::string& program, const char* arg) {
    std::vector<BenchSupport::FreshStart> runs;
    for (auto _ : state) {
        char* args[] = {const_cast<char*>(program.c_str()), const_cast<char*>(arg), nullptr};
        runs.push_back(BenchSupport::startFresh(program.c_str(), args));
        state.SetIterationTime(std::max(0.0, runs.back().secondsToFirstFrame));
    }
    auto median = [&](auto field) {
        std::vector<double> v;
        for (const BenchSupport::FreshStart& r : runs)
            v.push_back(double(field(r)));
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    state.counters["first_frame_ms"] = median([](auto& r) { return r.secondsToFirstFrame * 1e3; });
    state.counters["rest_MB"] = median([](auto& r) { return r.rest.rssMB; });
    state.counters["rest_peak_MB"] = median([](auto& r) { return r.rest.peakMB; });
    state.counters["rest_anon_MB"] = median([](auto& r) { return r.rest.anonMB; });
    state.counters["threads"] = median([](auto& r) { return r.rest.threads; });
}

void BM_FreshStartShell(benchmark::State& state) {
    freshStart(state, ownPath, kFreshShellArg);
}

void BM_FreshStartBareMainWindow(benchmark::State& state) {
    const std::string folder = ownPath.substr(0, ownPath.rfind('/') + 1);
    freshStart(state, folder + "bare_main_window", nullptr);
}

// The two fresh start-ups alternated, a child of each per iteration, so that both meet the same load on the
// machine: the ratio of their medians to the first frame is the figure the start-up is held to.
void BM_FreshStartShellOverBareWindow(benchmark::State& state) {
    const std::string bare = ownPath.substr(0, ownPath.rfind('/') + 1) + "bare_main_window";
    std::vector<double> shell, window;
    for (auto _ : state) {
        char* shellArgs[] = {const_cast<char*>(ownPath.c_str()), const_cast<char*>(kFreshShellArg), nullptr};
        char* bareArgs[] = {const_cast<char*>(bare.c_str()), nullptr};
        shell.push_back(BenchSupport::startFresh(ownPath.c_str(), shellArgs).secondsToFirstFrame);
        window.push_back(BenchSupport::startFresh(bare.c_str(), bareArgs).secondsToFirstFrame);
        state.SetIterationTime(std::max(0.0, shell.back()));
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    state.counters["shell_ms"] = median(shell) * 1e3;
    state.counters["bare_ms"] = median(window) * 1e3;
    state.counters["ratio"] = median(shell) / median(window);
}

// The child's side of BM_FreshStartShell.
int freshShellChild(int argc, char** argv) {
    GuardedApplication qtApp(argc, argv);
    std::unique_ptr<App> app = startBoxless();
    BenchSupport::reportFromChild(app->mainWindow());
    return 0;
}

BENCHMARK(BM_FreshStartShell)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_FreshStartBareMainWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_FreshStartShellOverBareWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_StartupShell)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_StartupShellWithoutPictures)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_StartupBareMainWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_StartupShellWithBigTape)
    ->ArgsProduct({{0, kBigTape}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK(BM_MemoryShell)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemoryShellSilent)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemoryBareMainWindow)->Iterations(5)->Unit(benchmark::kMillisecond);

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
        // What the opening left to the event loop runs first: the window fitted to the screen once its frame
        // is known would otherwise take back the scale the first figure sets, and that figure alone would be
        // measured at the fitted scale.
        waitForFirstFrame(running.app->mainWindow());
        settle();
    }
    return *running.app;
}

double percentile(const std::vector<double>& v, double p) {
    std::vector<double> s = v;
    std::sort(s.begin(), s.end());
    return s[std::min(s.size() - 1, static_cast<size_t>(p * double(s.size())))];
}

struct TypedKey {
    int key;
    const char* text;
};

// "5 5 . 5" and CLx by Backspace, so that the entry never fills.
constexpr TypedKey kEntryKeys[] = {
    {Qt::Key_5, "5"}, {Qt::Key_5, "5"}, {Qt::Key_Period, "."}, {Qt::Key_5, "5"}, {Qt::Key_Backspace, "\b"}};
// "1 ENTER 2 +" and CLx by Backspace: every key but the digits ends an action, the stack stays bounded.
constexpr TypedKey kActionKeys[] = {{Qt::Key_1, "1"},
                                    {Qt::Key_Return, "\r"},
                                    {Qt::Key_2, "2"},
                                    {Qt::Key_Plus, "+"},
                                    {Qt::Key_Backspace, "\b"}};

// One typed key, timed from its key event until the repaint it caused is done; its seconds.
double typeKey(KeyInputField* field, const TypedKey& k) {
    const auto start = std::chrono::steady_clock::now();
    QKeyEvent down(QEvent::KeyPress, k.key, Qt::NoModifier, k.text);
    QKeyEvent up(QEvent::KeyRelease, k.key, Qt::NoModifier, k.text);
    QCoreApplication::sendEvent(field, &down);
    QCoreApplication::sendEvent(field, &up);
    QCoreApplication::processEvents();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Typed keys, round and round, each timed.
template <size_t N> void typeKeys(benchmark::State& state, KeyInputField* field, const TypedKey (&keys)[N]) {
    size_t next = 0;
    std::vector<double> samples;
    for (auto _ : state) {
        const double s = typeKey(field, keys[next++ % N]);
        samples.push_back(s);
        state.SetIterationTime(s);
    }
    state.counters["median_us"] = percentile(samples, 0.5) * 1e6;
    state.counters["p99_us"] = percentile(samples, 0.99) * 1e6;
}

// A typed key at the display scale of the argument (percent).
void BM_TypedKey(benchmark::State& state) {
    App& app = shell();
    MainWindow* window = app.mainWindow();
    Global_Variables::scrScale = double(state.range(0)) / 100.0;
    window->UpdateLayout();
    QCoreApplication::processEvents();
    typeKeys(state, window->efKeyInput(), kEntryKeys);
}

// The keys that draw the display anew (most of its characters change): "1 ENTER 2 + CLx" at the display
// scale of the argument (percent), with Undo recording as the application has it; beside the median and
// the 99th percentile of them all, each key's median.
void BM_TypedKeyWholeDisplay(benchmark::State& state) {
    App& app = shell();
    MainWindow* window = app.mainWindow();
    Global_Variables::scrScale = double(state.range(0)) / 100.0;
    window->UpdateLayout();
    CalculatorReset::reset(CalculatorReset::Scope::Memory);
    QCoreApplication::processEvents();
    std::vector<double> all, byKey[std::size(kActionKeys)];
    size_t next = 0;
    for (auto _ : state) {
        const size_t k = next++ % std::size(kActionKeys);
        const double s = typeKey(window->efKeyInput(), kActionKeys[k]);
        all.push_back(s);
        byKey[k].push_back(s);
        state.SetIterationTime(s);
    }
    state.counters["median_us"] = percentile(all, 0.5) * 1e6;
    state.counters["p99_us"] = percentile(all, 0.99) * 1e6;
    static const char* const kNames[] = {"digit_after_CLx", "ENTER", "digit_after_ENTER", "plus", "CLx"};
    static_assert(std::size(kNames) == std::size(kActionKeys));
    for (size_t k = 0; k < std::size(kActionKeys); ++k)
        state.counters[std::string(kNames[k]) + "_median_us"] = percentile(byKey[k], 0.5) * 1e6;
    CalculatorReset::reset(CalculatorReset::Scope::Memory);
}

// Stores m under letter as a RESULT would.
void storeMatrix(char letter, Calculator::Mtx m) {
    Calculator::resultMtx = std::string(1, letter);
    Matrix_Fns::storeResult(std::move(m));
    Calculator::resultMtx = "A";
}

// The shell's window laid out at scale 1.0, the calculator's memory reset.
MainWindow* windowAtFullScaleAfterReset() {
    MainWindow* window = shell().mainWindow();
    Global_Variables::scrScale = 1.0;
    window->UpdateLayout();
    CalculatorReset::reset(CalculatorReset::Scope::Memory);
    return window;
}

// A typed key of "1 ENTER 2 + CLx" with Undo recording on or off (the first argument) and the matrix store of
// the second: none, 200,000 elements, or the full store of two 1000-by-1000 matrices. Recording must cost
// the same at every size of the store.
void BM_TypedKeyUndo(benchmark::State& state) {
    MainWindow* window = windowAtFullScaleAfterReset();
    switch (state.range(1)) {
    case 1: storeMatrix('A', Calculator::Mtx(400, 500, 2.0)); break;
    case 2:
        storeMatrix('A', Calculator::Mtx(1000, 1000, 2.0));
        storeMatrix('B', Calculator::Mtx(1000, 1000, 3.0));
        break;
    default: break;
    }
    UndoHistory::setRecording(state.range(0) != 0);
    QCoreApplication::processEvents();
    typeKeys(state, window->efKeyInput(), kActionKeys);
    static const char* const kStores[] = {"no matrix", "200,000 elements", "two 1000x1000"};
    state.SetLabel(std::string(state.range(0) ? "undo on, " : "undo off, ") + kStores[state.range(1)]);
    UndoHistory::setRecording(true);
    CalculatorReset::reset(CalculatorReset::Scope::Memory);
}

// The same keys early and late in one run: "1 ENTER 2 + CLx" typed kEarlyLateKeys times over after a reset
// of the memory, with Undo recording on or off (the argument); the first kEarlyLateKeys keys and the last
// are the two figures. A key must cost the same however many keys came before it in the process.
constexpr size_t kEarlyLateKeys = 500;
constexpr size_t kKeysBetween = 10000;

void BM_TypedKeyEarlyLate(benchmark::State& state) {
    MainWindow* window = windowAtFullScaleAfterReset();
    UndoHistory::setRecording(state.range(0) != 0);
    QCoreApplication::processEvents();
    std::vector<double> early, late;
    size_t typed = 0;
    for (auto _ : state) {
        const double s = typeKey(window->efKeyInput(), kActionKeys[typed % std::size(kActionKeys)]);
        if (typed < kEarlyLateKeys) early.push_back(s);
        if (typed >= kEarlyLateKeys + kKeysBetween) late.push_back(s);
        ++typed;
        state.SetIterationTime(s);
    }
    const double e = percentile(early, 0.5), l = percentile(late, 0.5);
    state.counters["early_median_us"] = e * 1e6;
    state.counters["late_median_us"] = l * 1e6;
    state.counters["late_over_early"] = l / e;
    state.counters["early_p99_us"] = percentile(early, 0.99) * 1e6;
    state.counters["late_p99_us"] = percentile(late, 0.99) * 1e6;
    state.SetLabel(state.range(0) ? "undo on" : "undo off");
    UndoHistory::setRecording(true);
    CalculatorReset::reset(CalculatorReset::Scope::Memory);
}

BENCHMARK(BM_TypedKey)->Arg(30)->Arg(100)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(2000);
BENCHMARK(BM_TypedKeyWholeDisplay)
    ->Arg(30)
    ->Arg(100)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(2000);
BENCHMARK(BM_TypedKeyUndo)
    ->ArgsProduct({{0, 1}, {0, 1, 2}})
    ->ArgNames({"undo", "store"})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(300);
BENCHMARK(BM_TypedKeyEarlyLate)
    ->ArgName("undo")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(2 * kEarlyLateKeys + kKeysBetween);

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string_view(argv[1]) == kFreshShellArg) return freshShellChild(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ownPath = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().toStdString();
    // The start-ups read and make the data folder: one of their own, never the user's.
    QTemporaryDir data;
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    benchFolder = data.path();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    running.app.reset();
    running.qtApp.reset();
    return 0;
}
