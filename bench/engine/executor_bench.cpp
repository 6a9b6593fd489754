// Fast-mode program execution against the same arithmetic written as a plain loop.

#include "dispatch/calculator_reset.h"
#include "engine/run_controller.h"
#include "ground/globals.h"
#include "ground/ports.h"
#include "ground/settings.h"
#include "ground/state.h"
#include "tests/support/recorder_host.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#ifdef __linux__
#include <linux/perf_event.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace {

// The instructions this process runs in user space, from the kernel's hardware counter: what a step costs
// whatever else the machine runs. Where there is no such counter (some virtual machines) the benchmark
// reports none; `valgrind --tool=callgrind --toggle-collect='RunController::RunUntilStopped(long)'` then
// counts them, divided by the steps/run below.
class InstructionCounter {
  public:
    InstructionCounter() {
#ifdef __linux__
        perf_event_attr attr{};
        attr.type = PERF_TYPE_HARDWARE;
        attr.size = sizeof(attr);
        attr.config = PERF_COUNT_HW_INSTRUCTIONS;
        attr.exclude_kernel = 1;
        attr.exclude_hv = 1;
        fd_ = static_cast<int>(syscall(SYS_perf_event_open, &attr, 0, -1, -1, 0));
#endif
    }
    ~InstructionCounter() {
#ifdef __linux__
        if (fd_ >= 0) close(fd_);
#endif
    }
    InstructionCounter(const InstructionCounter&) = delete;
    InstructionCounter& operator=(const InstructionCounter&) = delete;

    /// The count so far, or -1 without a counter.
    int64_t read() const {
        uint64_t count = 0;
#ifdef __linux__
        if (fd_ >= 0 && ::read(fd_, &count, sizeof(count)) == static_cast<ssize_t>(sizeof(count)))
            return static_cast<int64_t>(count);
#endif
        return -1;
    }

  private:
    int fd_ = -1;
};

using namespace Calculator;

constexpr int64_t kPasses = 100000;
constexpr int64_t kStepsPerPass = 7;
constexpr double kFactor = 1.0000001;

// R1 counts the passes down, R2 holds the factor, R3 the running sum of factor².
const std::vector<std::string> kLoop = {
    "42|21|11", // LBL A
    "45|2",     // RCL 2
    "45|2",     // RCL 2
    "20",       // ×
    "44|40|3",  // STO + 3
    "42|5|1",   // DSE 1
    "22|11",    // GTO A
    "43|32",    // RTN
};

// Steps executed by one run: every pass but the last, whose DSE skips the GTO, then the RTN.
constexpr int64_t kStepsPerRun = kPasses * kStepsPerPass - 1 + 1;

void loadLoop() {
    CalculatorReset::reset(CalculatorReset::Scope::Factory);
    Settings_Vars::bFast = true;
    for (size_t i = 0; i < kLoop.size(); ++i)
        PrgLst[i + 1] = kLoop[i];
    Regs[1] = Real(static_cast<double>(kPasses));
    Regs[2] = Real(kFactor);
    Regs[3] = Real(0);
}

// The program runs under the real clock of the default host, so each tick yields after its time budget.
void BM_FastModeLoopProgram(benchmark::State& state) {
    Ports::setHost(nullptr);
    const InstructionCounter counter;
    int64_t steps = 0;
    int64_t instructions = 0;
    for (auto _ : state) {
        state.PauseTiming();
        loadLoop();
        prgLine = 0;
        state.ResumeTiming();
        const int64_t before = counter.read();
        RunController::PrgStart();
        RunController::RunUntilStopped(INT64_MAX);
        instructions += counter.read() - before;
        steps += kStepsPerRun;
        if (Global_Variables::bError || Regs[1].re != 0)
            state.SkipWithError("the loop program did not finish");
        benchmark::DoNotOptimize(Regs[3].re);
    }
    state.counters["steps/s"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
    state.counters["steps/run"] = static_cast<double>(kStepsPerRun);
    if (counter.read() >= 0)
        state.counters["instructions/step"] = static_cast<double>(instructions) / static_cast<double>(steps);
}
BENCHMARK(BM_FastModeLoopProgram)->Unit(benchmark::kMillisecond);

// The same work as a C++ loop: a counter, the multiplication, the sum and the counted exit.
void BM_PlainLoop(benchmark::State& state) {
    int64_t steps = 0;
    for (auto _ : state) {
        double counter = static_cast<double>(kPasses);
        double factor = kFactor;
        double sum = 0.0;
        for (;;) {
            benchmark::DoNotOptimize(factor);
            const double x = factor * factor;
            sum += x;
            counter -= 1.0;
            benchmark::DoNotOptimize(sum);
            if (counter <= 0.0) break;
        }
        steps += kStepsPerRun;
    }
    state.counters["steps/s"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlainLoop)->Unit(benchmark::kMillisecond);

} // namespace
