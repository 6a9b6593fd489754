// The largest state the calculator holds, written to and read from its state file: what the quit and the
// next start cost at the store's limit.

#include "dispatch/calculator_reset.h"
#include "ground/state.h"
#include "numeric/matrix_store.h"
#include "persist/format/state_file.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace Calculator;

// Two of the largest matrices, every element of the longest saved text.
void fillLargest() {
    CalculatorReset::reset(CalculatorReset::Scope::Factory);
    const int64_t side = 1000;
    for (char letter : {'A', 'B'}) {
        Mtx m(side, Matrix_Fns::kMaxStoreElements / 2 / side, -1.234567890123457e-300);
        Matrix.write(letter) = std::move(m);
    }
}

void BM_WriteLargestState(benchmark::State& state) {
    fillLargest();
    size_t bytes = 0;
    for (auto _ : state) {
        std::string text = StateFile::StateText();
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_WriteLargestState)->Unit(benchmark::kMillisecond);

void BM_ReadLargestState(benchmark::State& state) {
    fillLargest();
    const std::string text = StateFile::StateText();
    for (auto _ : state) {
        InitMemory();
        benchmark::DoNotOptimize(StateFile::ApplyStateText(text));
    }
}
BENCHMARK(BM_ReadLargestState)->Unit(benchmark::kMillisecond);

} // namespace
