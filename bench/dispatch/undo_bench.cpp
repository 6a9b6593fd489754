// What recording the undo history costs: a key through the dispatcher to its redraw, with no matrix, with
// 200,000 elements and with the full store of two 1000-by-1000 matrices, and a fast-mode run of a thousand
// steps started from the keyboard (recorded as one step), each with recording on and off.

#include "dispatch/calculator_reset.h"
#include "dispatch/dispatcher.h"
#include "dispatch/undo_history.h"
#include "engine/run_controller.h"
#include "ground/ports.h"
#include "ground/settings.h"
#include "ground/state.h"
#include "numeric/matrix_store.h"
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

// The matrix stores a key is timed with.
enum Store : int64_t {
    kNone = 0, // no matrix
    k200k = 1, // A is 400 by 500
    kFull = 2, // A and B are 1000 by 1000: the most the store holds
};

const char* storeLabel(int64_t store) {
    switch (store) {
    case k200k: return "200,000 elements";
    case kFull: return "two 1000x1000";
    default: return "no matrix";
    }
}

// Stores m under letter as a RESULT would.
void storeMatrix(char letter, Mtx m) {
    resultMtx = std::string(1, letter);
    Matrix_Fns::storeResult(std::move(m));
    resultMtx = "A";
}

// A calculator in use: a program of a hundred lines, registers and the matrices of store.
void loadWorkingState(bool recording, int64_t store) {
    CalculatorReset::reset(CalculatorReset::Scope::Factory);
    for (size_t i = 1; i <= 100; ++i)
        PrgLst[i] = (i % 2) ? "36" : "45|3";
    for (size_t r = 0; r < 20; ++r)
        Regs[r] = Real(static_cast<double>(r) * 1.5);
    switch (store) {
    case k200k: storeMatrix('A', Mtx(400, 500, 2.0)); break;
    case kFull:
        storeMatrix('A', Mtx(1000, 1000, 2.0));
        storeMatrix('B', Mtx(1000, 1000, 3.0));
        break;
    default: break;
    }
    UndoHistory::setRecording(recording);
    // The history copies the state once, when it first needs it: here, not in the first key timed.
    { UndoHistory::Action settle("Load"); }
}

// Keys that compute on the stack and keep it bounded: 1 ENTER 2 + R↓, over and over, with recording on or
// off (the first argument) and the matrix store of the second: what Undo adds must not grow with the store.
void BM_KeyPressToRepaint(benchmark::State& state) {
    CountingHost host;
    Ports::setHost(&host);
    loadWorkingState(state.range(0) != 0, state.range(1));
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
    state.SetLabel(std::string(state.range(0) ? "undo on, " : "undo off, ") + storeLabel(state.range(1)));
    UndoHistory::setRecording(true);
    Ports::setHost(nullptr);
}
BENCHMARK(BM_KeyPressToRepaint)
    ->ArgsProduct({{0, 1}, {kNone, k200k, kFull}})
    ->ArgNames({"undo", "store"})
    ->Unit(benchmark::kNanosecond);

// LBL A, RCL 2, +, DSE 1, GTO A, RTN: four steps a pass, 250 passes.
const std::vector<std::string> kLoop = {"42|21|11", "45|2", "40", "42|5|1", "22|11", "43|32"};
constexpr double kPasses = 250;

void BM_FastRunFromTheKeyboard(benchmark::State& state) {
    CountingHost host;
    Ports::setHost(&host);
    loadWorkingState(state.range(0) != 0, kNone);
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
