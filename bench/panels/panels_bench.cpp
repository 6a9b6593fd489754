// The viewer's refresh after a key with a full memory, the tape's append on a short tape and on one of
// 100,000 rows, and the tape's load at 100,000 rows, read at once or meanwhile.

#include "bench/app/first_frame.h"
#include "dispatch/calculator_reset.h"
#include "face/gui_vars.h"
#include "panels/memory_container.h"
#include "panels/tape_container.h"
#include "panels/tape_file.h"

#include "ground/globals.h"
#include "ground/state.h"
#include "tests/support/recorder_host.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>

namespace {

namespace C = Calculator;
namespace GV = Global_Variables;

constexpr int kMatrixSide = 10;
constexpr int kBigTape = 100000;

void fillMemory() {
    CalculatorReset::reset(CalculatorReset::Scope::Factory);
    const char* steps[] = {"42|21|11", "45|25", "20", "44|40|1", "42|5|25",
                           "22|1",     "43|32", "36", "5",       "U|44|11"};
    for (int i = 1; i < C::kPrgLines; ++i)
        C::PrgLst[static_cast<size_t>(i)] = steps[i % std::size(steps)];
    for (int i = 0; i < C::kRegCount; ++i)
        C::Regs[static_cast<size_t>(i)] = C::Real(i * 1.25 - 3.5);
    for (char l = 'A'; l <= 'E'; ++l) {
        C::Mtx m(kMatrixSide, kMatrixSide);
        for (size_t k = 0; k < m.v.size(); ++k)
            m.v[k] = static_cast<double>(k) / 7.0;
        C::Matrix.write(l) = m;
    }
}

/// What a key release costs the viewer: X changes (and, with moveLine, the current line steps on, as SST
/// does, scrolling the list as it leaves the rows in view), the viewer refreshes and repaints.
void refreshAfterKey(benchmark::State& state, int view, bool moveLine = false) {
    fillMemory();
    GV::bWinMem = true;
    Panels::MemoryContainer viewer;
    viewer.Event_Open();
    viewer.resize(850, 300);
    viewer.UpdLayout();
    viewer.show();
    viewer.selectView(view);
    QCoreApplication::processEvents();
    double x = 0;
    for (auto _ : state) {
        C::Stk[C::kX] = C::Real(x += 1);
        C::bLift = !C::bLift;
        if (moveLine) C::prgLine = C::prgLine % (C::kPrgLines - 1) + 1;
        viewer.UpdValues();
        QCoreApplication::processEvents(); // the repaint of what changed
    }
}

void BM_ViewerRefreshRegisters(benchmark::State& state) {
    refreshAfterKey(state, 0);
}
void BM_ViewerRefreshMatrix(benchmark::State& state) {
    refreshAfterKey(state, 3);
}
void BM_ViewerRefreshLineSteps(benchmark::State& state) {
    refreshAfterKey(state, 0, true);
}
BENCHMARK(BM_ViewerRefreshLineSteps)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_ViewerRefreshRegisters)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_ViewerRefreshMatrix)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();

std::vector<Panels::TextRow> tapeRows(int n) {
    std::vector<Panels::TextRow> rows;
    rows.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        rows.push_back({QStringLiteral("[ f ][ LBL ] [ A ]"), QStringLiteral("+%1.0000").arg(i)});
    return rows;
}

double threadSeconds() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

/// One printed row and its repaint; returns the time of the call alone (s). A function of its own, for
/// callgrind's --toggle-collect='*appendAndRepaint*'.
[[gnu::noinline]] double appendAndRepaint(Panels::TapeContainer& tape,
                                          const BenchSupport::PaintWatch& painted) {
    constexpr int kRepaintRounds = 3;
    const auto start = std::chrono::steady_clock::now();
    tape.addRow(QStringLiteral("[ENTER]"), QStringLiteral("+1.0000"));
    const auto appended = std::chrono::steady_clock::now();
    // The repaint may be asked for by the layout the events run: until it is done.
    const int paints = painted.paints;
    for (int round = 0; round < kRepaintRounds && painted.paints == paints; ++round)
        QCoreApplication::processEvents();
    return std::chrono::duration<double>(appended - start).count();
}

/// A printed row on a tape of range(0) rows, shown in a window of its own and painted: each iteration is
/// the call that appends the row and the repaint it causes (what a user waits for with trace printing on),
/// with the call alone, the thread's CPU time and the repaints counted beside it. The tape keeps its
/// length: once it has doubled, it is cut back to range(0) rows outside the time, so that a short tape stays
/// within the view.
void BM_TapeAppend(benchmark::State& state) {
    const int length = static_cast<int>(state.range(0));
    QTemporaryDir dir;
    Gui_Vars::AppFolder = dir.path().toStdString();
    Panels::saveTapeFile(Panels::TapeContainer::tapeFilePath(), tapeRows(length));
    // Opened hidden and then shown, as the main window does it.
    Panels::TapeContainer tape;
    tape.Event_Open();
    tape.resize(250, 720);
    tape.show();
    BenchSupport::PaintWatch rowsPainted(tape.lbList()->viewport());
    while (rowsPainted.paints == 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    rowsPainted.paints = 0;
    double calls = 0, cpu = 0;
    for (auto _ : state) {
        const double cpuStart = threadSeconds();
        const auto start = std::chrono::steady_clock::now();
        calls += appendAndRepaint(tape, rowsPainted);
        const auto painted = std::chrono::steady_clock::now();
        cpu += threadSeconds() - cpuStart;
        state.SetIterationTime(std::chrono::duration<double>(painted - start).count());
        if (tape.rows().size() >= 2 * static_cast<size_t>(length)) {
            const int counted = rowsPainted.paints;
            std::vector<Panels::TextRow> rows = tape.rows();
            rows.resize(static_cast<size_t>(length));
            tape.setRows(std::move(rows));
            while (rowsPainted.paints == counted)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            rowsPainted.paints = counted;
        }
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["append_us"] = calls / n * 1e6;
    state.counters["cpu_us"] = cpu / n * 1e6;
    state.counters["paints"] = rowsPainted.paints / n;
    Gui_Vars::AppFolder.clear();
}
BENCHMARK(BM_TapeAppend)->Arg(10)->Arg(kBigTape)->UseManualTime()->Unit(benchmark::kMicrosecond);

/// A data folder of its own, for as long as it lives, holding a tape file of kBigTape rows, and a tape shown
/// to open it.
struct BigTapeFolder {
    QTemporaryDir dir;
    Panels::TapeContainer tape;
    BigTapeFolder() {
        Gui_Vars::AppFolder = dir.path().toStdString();
        Panels::saveTapeFile(Panels::TapeContainer::tapeFilePath(), tapeRows(kBigTape));
        tape.resize(250, 720);
        tape.show();
    }
    ~BigTapeFolder() { Gui_Vars::AppFolder.clear(); }
};

void BM_TapeLoad(benchmark::State& state) {
    BigTapeFolder folder;
    for (auto _ : state) {
        folder.tape.Event_Open();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_TapeLoad)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

/// The opening of the same tape as the start-up does it, read meanwhile: each iteration is what the main
/// thread spends (its CPU time) on the opening and, once the reading's thread has ended, on taking the rows
/// over and painting them; the wall time from the opening to the rows painted is counted beside it.
void BM_TapeLoadMeanwhile(benchmark::State& state) {
    BigTapeFolder folder;
    Panels::TapeContainer& tape = folder.tape;
    BenchSupport::PaintWatch rowsPainted(tape.lbList()->viewport());
    double wall = 0;
    for (auto _ : state) {
        // The start-up has no rows before: the last iteration's are freed outside the time.
        tape.removeAllRows();
        QCoreApplication::processEvents();
        const double cpuStart = threadSeconds();
        const auto start = std::chrono::steady_clock::now();
        tape.Event_Open(Panels::TapeContainer::Reading::Meanwhile);
        while (tape.loading())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // The repaint the rows ask for, unless the hand-over's own events already ran it.
        constexpr int kRepaintRounds = 3;
        const int paints = rowsPainted.paints;
        for (int round = 0; round < kRepaintRounds && rowsPainted.paints == paints; ++round)
            QCoreApplication::processEvents();
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(threadSeconds() - cpuStart);
    }
    state.counters["wall_ms"] = wall / static_cast<double>(state.iterations()) * 1e3;
}
BENCHMARK(BM_TapeLoadMeanwhile)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
