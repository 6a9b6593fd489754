// Writing and reading a full program listing: Copy Program, Export, Paste and Import of 999 steps.

#include "functions/step_table.h"
#include "persist/format/program_listing.h"

#include <benchmark/benchmark.h>

namespace {

// 999 steps of every shape: labels, register arithmetic, tests, digits, branches.
ProgramListing::Program fullProgram() {
    static const char* const kSteps[] = {"42|21|11", "45|2",  "44|40|.3", "43|10",  "7",     "48",
                                         "42|6|0",   "22|12", "U|44|11",  "42|7|4", "43|32", "45|43|24"};
    ProgramListing::Program p{};
    for (size_t i = 1; i < p.size(); ++i)
        p[i] = kSteps[i % std::size(kSteps)];
    return p;
}

void BM_WriteFullListing(benchmark::State& state) {
    Calculator::InitCore();
    const ProgramListing::Program p = fullProgram();
    for (auto _ : state)
        benchmark::DoNotOptimize(ProgramListing::Write(p));
}
BENCHMARK(BM_WriteFullListing)->Unit(benchmark::kMicrosecond);

void BM_ReadFullListing(benchmark::State& state) {
    Calculator::InitCore();
    const std::string text = ProgramListing::Write(fullProgram());
    for (auto _ : state)
        benchmark::DoNotOptimize(ProgramListing::Read(text));
}
BENCHMARK(BM_ReadFullListing)->Unit(benchmark::kMicrosecond);

// What a person types: key names, no numbers.
void BM_ReadTypedNames(benchmark::State& state) {
    Calculator::InitCore();
    std::string text;
    for (int i = 0; i < 999; ++i)
        text += i % 3 == 0 ? "f LBL A\n" : i % 3 == 1 ? "STO + .3\n" : "g x<=y\n";
    for (auto _ : state)
        benchmark::DoNotOptimize(ProgramListing::Read(text));
}
BENCHMARK(BM_ReadTypedNames)->Unit(benchmark::kMicrosecond);

} // namespace
