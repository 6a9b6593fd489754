// The viewer's refresh after a key with a full memory, and the tape's append and load at 100,000 rows.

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

void BM_TapeAppend(benchmark::State& state) {
    QTemporaryDir dir;
    Gui_Vars::AppFolder = dir.path().toStdString();
    Panels::saveTapeFile(Panels::TapeContainer::tapeFilePath(), tapeRows(static_cast<int>(state.range(0))));
    Panels::TapeContainer tape;
    tape.resize(250, 720);
    tape.show();
    tape.Event_Open();
    QCoreApplication::processEvents();
    // The time of the call alone, and (the benchmark's own figure) the call with the repaint it causes.
    double calls = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        tape.addRow(QStringLiteral("[ENTER]"), QStringLiteral("+1.0000"));
        const auto appended = std::chrono::steady_clock::now();
        QCoreApplication::processEvents();
        const auto painted = std::chrono::steady_clock::now();
        calls += std::chrono::duration<double>(appended - start).count();
        state.SetIterationTime(std::chrono::duration<double>(painted - start).count());
    }
    state.counters["append_us"] = calls / static_cast<double>(state.iterations()) * 1e6;
    Gui_Vars::AppFolder.clear();
}
BENCHMARK(BM_TapeAppend)->Arg(10)->Arg(kBigTape)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_TapeLoad(benchmark::State& state) {
    QTemporaryDir dir;
    Gui_Vars::AppFolder = dir.path().toStdString();
    Panels::saveTapeFile(Panels::TapeContainer::tapeFilePath(), tapeRows(kBigTape));
    Panels::TapeContainer tape;
    tape.resize(250, 720);
    tape.show();
    for (auto _ : state) {
        tape.Event_Open();
        QCoreApplication::processEvents();
    }
    Gui_Vars::AppFolder.clear();
}
BENCHMARK(BM_TapeLoad)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
