#pragma once
// The engine side of a program run: the 100 ms run tick, the start, and the end of a PSE pause. The face owns
// the two timers and calls Tick() and PauseEnd() from them; everything outward goes through Ports::host().

#include <cstdint>
#include <string_view>

namespace RunController {

/// The display while a program runs.
inline constexpr std::string_view kRunningText = "  RUNNIN9  ";
/// The longest stretch of the injected clock one fast-mode tick spends executing steps.
inline constexpr int64_t kFastTickBudgetMs = 40;

/// What one tick did.
enum class TickResult {
    Paused,       ///< a pause was on: nothing done
    Stopped,      ///< the stop sequence ran: the run is over and the run timer is off
    Stepped,      ///< steps executed, the run goes on at the next tick
    PauseStarted, ///< a PSE step began a pause: the pause timer was started
};

/// Starts a run from the current line (after GSB label or a label key in run mode): ends entry, shows the
/// running text, sets bPrgRun and switches the run timer on.
void PrgStart();

/// Starts a run with R/S from the keyboard: shows the running text, sets bPrgRun, moves the current line to
/// at least 1 and switches the run timer on; number entry stays open.
void StartFromKey();

/// The run timer's tick: pause, blink, stop test, then one step (or, in fast mode, steps back to back for at
/// most kFastTickBudgetMs), then the start of a pause.
TickResult Tick();

/// The pause timer's tick: ends the pause and shows the running text again.
void PauseEnd();

/// For tests and tools: runs ticks (ending each pause at once) until the stop sequence has run or maxTicks
/// ticks have passed; returns the number of ticks.
int64_t RunUntilStopped(int64_t maxTicks);
/// For tools without a clock or timers: runs a started program to its end as fast mode would, a pause
/// ending at once, for at most maxSteps steps, and then runs the stop sequence. Returns the steps executed;
/// a program still running after maxSteps steps is left running.
int64_t RunSteps(int64_t maxSteps);

} // namespace RunController
