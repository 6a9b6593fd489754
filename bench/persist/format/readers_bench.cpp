// The stored-file readers on hostile texts: many members the readers do not use, up to the size cap of the
// state file, deep nesting and long runs of empty objects. Each iteration reads one whole text.

#include "persist/format/memory_file.h"
#include "persist/format/settings_file.h"
#include "persist/format/state_file.h"

#include "dispatch/calculator_reset.h"
#include "ground/ports.h"
#include "tests/support/hostile_files.h"
#include "tests/support/recorder_host.h"

#include <benchmark/benchmark.h>

namespace {

void prepare() {
    static TestSupport::RecorderHost host;
    Ports::setHost(&host);
    CalculatorReset::reset(CalculatorReset::Scope::Factory);
}

template <class Read> void readEach(benchmark::State& state, const std::string& text, Read read) {
    prepare();
    for (auto _ : state)
        benchmark::DoNotOptimize(read(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

// 100,000 members (1.4 MB) and 4,500,000 (58 MB, under the state file's cap).
void BM_StateFileUnknownMembers(benchmark::State& state) {
    readEach(state, HostileFiles::unknownMembers(static_cast<int>(state.range(0)), R"("REG-05":"r|7")"),
             StateFile::ApplyStateText);
}
BENCHMARK(BM_StateFileUnknownMembers)->Arg(100000)->Arg(4500000)->Unit(benchmark::kMillisecond);

void BM_SettingsFileUnknownMembers(benchmark::State& state) {
    readEach(state, HostileFiles::unknownMembers(static_cast<int>(state.range(0)), R"("DECS":7)"),
             SettingsFile::ApplySettingsText);
}
BENCHMARK(BM_SettingsFileUnknownMembers)->Arg(100000)->Unit(benchmark::kMillisecond);

// 150,000 members a memory file does not have (1.8 MB).
void BM_MemoryFileUnknownMembers(benchmark::State& state) {
    readEach(state, HostileFiles::unknownMembers(static_cast<int>(state.range(0))), MemoryFile::LoadText);
}
BENCHMARK(BM_MemoryFileUnknownMembers)->Arg(150000)->Unit(benchmark::kMillisecond);

// Arrays nested through 64 MiB: refused at the first level too many.
void BM_StateFileDeepArrays(benchmark::State& state) {
    readEach(state, HostileFiles::deepArrays(32 << 20), StateFile::ApplyStateText);
}
BENCHMARK(BM_StateFileDeepArrays)->Unit(benchmark::kMillisecond);

// 60 MB of empty objects in one member: walked through whole by the memory-file reader, which allows one
// level more than the state file.
void BM_MemoryFileEmptyObjects(benchmark::State& state) {
    readEach(state, HostileFiles::emptyObjects(20000000), MemoryFile::LoadText);
}
BENCHMARK(BM_MemoryFileEmptyObjects)->Unit(benchmark::kMillisecond);

} // namespace
