#include "engine/run_controller.h"

#include "engine/display.h"
#include "engine/executor.h"
#include "engine/face_services.h"
#include "engine/program.h"
#include "engine/stack.h"
#include "ground/globals.h"
#include "ground/ports.h"
#include "ground/settings.h"
#include "ground/state.h"

#include <algorithm>
#include <cmath>

namespace RunController {

namespace {

namespace C = Calculator;
namespace GV = Global_Variables;

constexpr int64_t kRunSound = 2; // the effect sound at the end of a run and at the start of a pause

bool lineOutsideMemory() {
    return C::prgLine > C::kLastPrgLine || C::prgLine < 0;
}

void stopSequence() {
    Global_Methods::PlaySound(kRunSound);
    Ports::host().runTimer(false);
    Ports::host().refreshFace();
    Ports::host().setDisplayVisible(true);
}

// Fast mode: steps back to back until the run ends or pauses, for at most the tick's budget, so that the
// event loop gets its turn and a key press can stop a program that never ends. A single step may take long
// (SOLVE, a large matrix), so once the clock has moved it is read again after the next step: slow steps are
// timed one by one and none starts once the budget is spent. Each read that finds the clock standing still
// doubles the steps before the next read, up to kMaxStepsPerClockRead: the batch only grows while its steps
// take well under a millisecond together, so the tick still ends within about a millisecond of its budget.
void runFast() {
    constexpr int kMaxStepsPerClockRead = 64;
    Ports::Host& host = Ports::host();
    const C::DisplayDeferral deferred;
    const int64_t startMs = host.nowMs();
    int64_t lastReadMs = startMs;
    int stepsPerRead = 1;
    int stepsUntilRead = 1;
    while (!C::bPause && C::bPrgRun) {
        stepsUntilRead -= static_cast<int>(C::ExecuteSteps(stepsUntilRead));
        if (stepsUntilRead > 0) continue;
        const int64_t nowMs = host.nowMs();
        if (nowMs - startMs >= kFastTickBudgetMs) break;
        stepsPerRead = nowMs == lastReadMs ? std::min(2 * stepsPerRead, kMaxStepsPerClockRead) : 1;
        stepsUntilRead = stepsPerRead;
        lastReadMs = nowMs;
    }
}

} // namespace

void PrgStart() {
    C::EndOfEditing();
    Ports::host().dspNumber(kRunningText);
    C::bPrgRun = true;
    Ports::host().runTimer(true);
}

void StartFromKey() {
    Ports::host().dspNumber(kRunningText);
    C::bPrgRun = true;
    if (C::prgLine < 1) C::prgLine = 1;
    Ports::host().runTimer(true);
}

TickResult Tick() {
    if (C::bPause) return TickResult::Paused;
    Ports::Host& host = Ports::host();
    host.setDisplayVisible(!host.displayVisible());
    if (GV::bError) {
        C::bPrgRun = false;
    } else if (C::prgLine > C::kLastPrgLine) {
        C::bPrgRun = false;
    } else if (C::prgLine < 0) {
        C::bPrgRun = false;
        C::prgLine = 0;
    }
    if (!C::bPrgRun) {
        // A run that stops behind the program (a skip at its last line, the end of memory) leaves the
        // current line at the top, where the keyboard's moves leave it too.
        C::KeepLineInProgram();
        stopSequence();
        return TickResult::Stopped;
    }
    {
        // No event is handled inside a tick, so program memory cannot change under the steps.
        const C::ProgramFreeze frozen;
        if (Settings_Vars::bFast)
            runFast();
        else
            C::ExecuteCommand();
    }
    if (C::bPause) {
        Global_Methods::PlaySound(kRunSound);
        host.dspNumber(C::dspLine);
        host.setDisplayVisible(true);
        host.pauseTimer();
        return TickResult::PauseStarted;
    }
    return TickResult::Stepped;
}

void PauseEnd() {
    C::bPause = false;
    Ports::host().dspNumber(kRunningText);
}

int64_t RunUntilStopped(int64_t maxTicks) {
    int64_t ticks = 0;
    while (ticks < maxTicks) {
        ++ticks;
        const TickResult r = Tick();
        if (r == TickResult::Stopped) break;
        if (r == TickResult::PauseStarted || r == TickResult::Paused) PauseEnd();
    }
    return ticks;
}

int64_t RunSteps(int64_t maxSteps) {
    int64_t steps = 0;
    for (;;) {
        if (C::bPause) PauseEnd();
        if (!C::bPrgRun || GV::bError || lineOutsideMemory()) {
            Tick(); // the stop test, and the stop sequence
            return steps;
        }
        if (steps >= maxSteps) return steps;
        const C::ProgramFreeze frozen;
        const C::DisplayDeferral deferred;
        steps += C::ExecuteSteps(maxSteps - steps);
    }
}

} // namespace RunController
