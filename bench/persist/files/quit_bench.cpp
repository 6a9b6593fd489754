// The quit with the largest state the calculator holds: its state file's text built and written to the
// disk whole, as the quit writes it (a temporary file, flushed to the disk, renamed over the old one).

#include "dispatch/calculator_reset.h"
#include "ground/state.h"
#include "numeric/matrix_store.h"
#include "persist/files/stored_file.h"
#include "persist/format/state_file.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <string>

namespace {

void BM_QuitWithLargestState(benchmark::State& state) {
    using namespace Calculator;
    CalculatorReset::reset(CalculatorReset::Scope::Factory);
    // Two matrices that fill the store, every element of the longest saved text.
    constexpr int64_t kRows = 1000;
    for (char letter : {'A', 'B'})
        Matrix.write(letter) = Mtx(kRows, Matrix_Fns::kMaxStoreElements / 2 / kRows, -1.234567890123457e-300);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Memory.txt"));
    qint64 bytes = 0;
    for (auto _ : state) {
        const std::string text = StateFile::StateText();
        bytes = static_cast<qint64>(text.size());
        if (!StoredFile::write(path, QByteArray::fromStdString(text)).ok) state.SkipWithError("not written");
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_QuitWithLargestState)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
