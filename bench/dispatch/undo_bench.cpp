// What recording the undo history costs: a key through the dispatcher to its redraw, and a fast-mode run of
// a thousand steps started from the keyboard (recorded as one step), each with recording on and off.

#include "dispatch/calculator_reset.h"
#include "dispatch/dispatcher.h"
#include "dispatch/undo_history.h"
#include "engine/run_controller.h"
#include "ground/ports.h"
#include "ground/settings.h"
#include "ground/state.h"
#include "tests/support/keystrokes.h"
#include "tests/support/recorder_host.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace Calculator;

// A host that only counts: the recorder's lists would grow with every key.
class CountingHost : public Ports::Host {
  public:
    void refreshFace() override { ++refreshes; }
    int64_t refreshes = 0;
};

// A calculator in use: a program of a hundred lines, registers and a small matrix.
void loadWorkingState(bool recording) {
    CalculatorReset::reset(CalculatorReset::Scope::Factory);
    for (size_t i = 1; i <= 100; ++i)
        PrgLst[i] = (i % 2) ? "36" : "45|3";
    for (size_t r = 0; r < 20; ++r)
        Regs[r] = Real(static_cast<double>(r) * 1.5);
    Matrix['A'] = Mtx(4, 4, 2.0);
    UndoHistory::setRecording(recording);
}

// Keys that compute on the stack and keep it bounded: 1 ENTER 2 + R↓, over and over.
void BM_KeyPressToRepaint(benchmark::State& state) {
    CountingHost host;
    Ports::setHost(&host);
    loadWorkingState(state.range(0) != 0);
    std::vector<int> keys;
    for (const char* name : {"1", "ENTER", "2", "+", "RDN"})
        keys.push_back(TestSupport::keyIndex(name));
    size_t k = 0;
    for (auto _ : state) {
        const int index = keys[k];
        k = (k + 1) % keys.size();
        KeyDispatcher::kbdDown(index);
        KeyDispatcher::kbdUp(index);
    }
    benchmark::DoNotOptimize(Stk[kX].re);
    state.SetLabel(state.range(0) ? "undo on" : "undo off");
    UndoHistory::setRecording(true);
    Ports::setHost(nullptr);
}
BENCHMARK(BM_KeyPressToRepaint)->Arg(0)->Arg(1)->Unit(benchmark::kNanosecond);

// LBL A, RCL 2, +, DSE 1, GTO A, RTN: four steps a pass, 250 passes.
const std::vector<std::string> kLoop = {"42|21|11", "45|2", "40", "42|5|1", "22|11", "43|32"};
constexpr double kPasses = 250;

void BM_FastRunFromTheKeyboard(benchmark::State& state) {
    CountingHost host;
    Ports::setHost(&host);
    loadWorkingState(state.range(0) != 0);
    Settings_Vars::bFast = true;
    for (size_t i = 0; i < kLoop.size(); ++i)
        PrgLst[i + 1] = kLoop[i];
    const int gsb = TestSupport::keyIndex("GSB");
    const int a = TestSupport::keyIndex("A");
    for (auto _ : state) {
        state.PauseTiming();
        Regs[1] = Real(kPasses);
        Regs[2] = Real(1.0);
        state.ResumeTiming();
        KeyDispatcher::kbdDown(gsb);
        KeyDispatcher::kbdUp(gsb);
        KeyDispatcher::kbdDown(a);
        KeyDispatcher::kbdUp(a);
        RunController::RunUntilStopped(INT64_MAX);
        if (Regs[1].re != 0) state.SkipWithError("the loop did not finish");
    }
    state.SetLabel(state.range(0) ? "undo on" : "undo off");
    // One step a run, however many program steps it executed.
    if (state.range(0) && state.iterations() > 0)
        state.counters["undo steps per run"] =
            static_cast<double>(UndoHistory::undoSteps()) / static_cast<double>(state.iterations());
    UndoHistory::setRecording(true);
    Ports::setHost(nullptr);
}
BENCHMARK(BM_FastRunFromTheKeyboard)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
