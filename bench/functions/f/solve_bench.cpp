// SOLVE and integration over a stored program: evaluations and time per operation.

#include "dispatch/calculator_reset.h"
#include "functions/f/integrate.h"
#include "functions/f/solve.h"
#include "ground/globals.h"
#include "ground/ports.h"
#include "ground/settings.h"
#include "ground/state.h"
#include "tests/support/recorder_host.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace Calculator;

constexpr double kPi = 3.141592653589793;

// Every function counts its evaluations in R9 and leaves the count out of its result.
const std::vector<std::string> kCount = {"1", "44|40|9", "33"};

void load(const std::vector<std::string>& body) {
    CalculatorReset::reset(CalculatorReset::Scope::Factory);
    Global_Variables::angMode = "RAD";
    std::vector<std::string> steps{"42|21|0"};
    steps.insert(steps.end(), kCount.begin(), kCount.end());
    steps.insert(steps.end(), body.begin(), body.end());
    steps.emplace_back("43|32");
    for (size_t i = 0; i < steps.size(); ++i)
        PrgLst[i + 1] = steps[i];
}

void loadPlain(const std::vector<std::string>& steps) {
    CalculatorReset::reset(CalculatorReset::Scope::Factory);
    Global_Variables::angMode = "RAD";
    for (size_t i = 0; i < steps.size(); ++i)
        PrgLst[i + 1] = steps[i];
}

void runOnce(void (*op)(), double y, double x) {
    Stk[kY] = Real(y);
    Stk[kX] = Real(x);
    parVal = "0";
    op();
}

void report(benchmark::State& state, double evaluations, bool failed) {
    if (failed) state.SkipWithError(Global_Variables::errMsg.c_str());
    state.counters["evaluations"] = evaluations;
    // Seconds per operation, printed with its SI prefix ("u" for microseconds).
    state.counters["s/op"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// ∫ sin x from 0 to π in FIX 4 (2).
void BM_IntegrateSinFix4(benchmark::State& state) {
    TestSupport::RecorderHost host;
    Ports::setHost(&host);
    double evaluations = 0;
    bool failed = false;
    for (auto _ : state) {
        state.PauseTiming();
        load({"23"});
        state.ResumeTiming();
        runOnce(Key4220, 0, kPi);
        evaluations = Regs[9].re;
        failed = failed || Global_Variables::bError || std::fabs(Stk[kX].re - 2) > 0.5e-4;
    }
    report(state, evaluations, failed);
    Ports::setHost(nullptr);
}
BENCHMARK(BM_IntegrateSinFix4)->Unit(benchmark::kMicrosecond);

// SOLVE x² − 2 from 1 and 2 (√2).
void BM_SolveSquareMinusTwo(benchmark::State& state) {
    TestSupport::RecorderHost host;
    Ports::setHost(&host);
    double evaluations = 0;
    bool failed = false;
    for (auto _ : state) {
        state.PauseTiming();
        load({"43|11", "2", "30"});
        state.ResumeTiming();
        runOnce(Key4210, 1, 2);
        evaluations = Regs[9].re;
        failed = failed || Global_Variables::bError || std::fabs(Stk[kX].re - std::sqrt(2.0)) > 1e-15;
    }
    report(state, evaluations, failed);
    Ports::setHost(nullptr);
}
BENCHMARK(BM_SolveSquareMinusTwo)->Unit(benchmark::kMicrosecond);

// The whole ∫ in SCI 9 of a function of ten steps, |x·sin x + cos x + 2|, from 0 to π (3π). It must stay
// below 50 ms.
const std::vector<std::string> kTenSteps = {"42|21|0", "23", "20", "34",    "24",
                                            "40",      "2",  "40", "43|16", "43|32"};

void BM_IntegrateTenStepsSci9(benchmark::State& state) {
    TestSupport::RecorderHost host;
    Ports::setHost(&host);
    bool failed = false;
    double evaluations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        loadPlain(kTenSteps);
        Settings_Vars::fixMode = "SCI";
        Settings_Vars::nDecs = 9;
        state.ResumeTiming();
        runOnce(Key4220, 0, kPi);
        failed = failed || Global_Variables::bError || std::fabs(Stk[kX].re - 3 * kPi) > 0.5e-9 * 3 * kPi;
    }
    // The evaluations, counted once by the same function with the counting steps added.
    std::vector<std::string> body(kTenSteps.begin() + 1, kTenSteps.end() - 1);
    load(body);
    Settings_Vars::fixMode = "SCI";
    Settings_Vars::nDecs = 9;
    runOnce(Key4220, 0, kPi);
    evaluations = Regs[9].re;
    report(state, evaluations, failed);
    Ports::setHost(nullptr);
}
BENCHMARK(BM_IntegrateTenStepsSci9)->Unit(benchmark::kMillisecond);

// The worst case of the same size: a function of ten steps whose values never settle (|RAN#| after six
// exchanges), so that all fourteen levels run, 16385 evaluations.
const std::vector<std::string> kTenStepsNoise = {"42|21|0", "42|36", "34", "34",    "34",
                                                 "34",      "34",    "34", "43|16", "43|32"};

void BM_IntegrateTenStepsSci9AllLevels(benchmark::State& state) {
    TestSupport::RecorderHost host;
    Ports::setHost(&host);
    bool failed = false;
    for (auto _ : state) {
        state.PauseTiming();
        loadPlain(kTenStepsNoise);
        Settings_Vars::fixMode = "SCI";
        Settings_Vars::nDecs = 9;
        state.ResumeTiming();
        runOnce(Key4220, 0, 1);
        failed = failed || Global_Variables::bError;
    }
    report(state, 16385, failed);
    Ports::setHost(nullptr);
}
BENCHMARK(BM_IntegrateTenStepsSci9AllLevels)->Unit(benchmark::kMillisecond);

} // namespace
