// The display text of a number in each format: the viewer formats about a hundred of them at every key.

#include "dispatch/calculator_reset.h"
#include "engine/format.h"
#include "ground/settings.h"

#include <benchmark/benchmark.h>

#include <array>

namespace {

constexpr std::array kModes = {"FIX", "SCI", "ENG", "ALL"};
constexpr std::array kValues = {0.0,           1234.5, 2.675,           -0.000123456,     12345678.9,
                                3.14159265359, 1e-99,  9.9999999994e99, -1234567890123.0, 0.1 + 0.2};

void BM_Display(benchmark::State& state) {
    CalculatorReset::reset(CalculatorReset::Scope::Factory);
    Settings_Vars::fixMode = kModes[static_cast<size_t>(state.range(0))];
    Settings_Vars::nDigits = 16;
    for (auto _ : state)
        for (double x : kValues)
            benchmark::DoNotOptimize(Global_Methods::Display(x));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kValues.size()));
    state.SetLabel(Settings_Vars::fixMode);
}

} // namespace

BENCHMARK(BM_Display)->DenseRange(0, 3)->Unit(benchmark::kNanosecond);
