#include "engine/executor.h"

#include "engine/branching.h"
#include "engine/fast_steps.h"
#include "engine/program.h"
#include "engine/stack.h"
#include "engine/step_tables.h"
#include "engine/tape.h"
#include "ground/globals.h"
#include "ground/ports.h"
#include "ground/state.h"

#include <cstdint>
#include <string>

namespace Calculator {

namespace {

namespace GV = Global_Variables;
namespace ST = StepTables;

// Past the last line every line number means the same (the run stops); the advance stops at the first one.
void advance() {
    if (prgLine < kPrgLines) ++prgLine;
}

[[gnu::noinline]] void unrecognisedStep() {
    GV::SetError(std::string(kBadStepTitle), std::string(kBadStepMsg));
}

// An empty line or the end of memory returns from a subroutine, or ends the run at the top level.
[[gnu::noinline]] void endOfProgram() {
    if (!GsbRtn.empty()) {
        ReturnFromSubroutine();
        advance();
    } else {
        bPrgRun = false;
        prgLine = 0;
    }
}

// Once per write of the line: apart, so that the steps already decoded pay nothing for it.
[[gnu::noinline]] const DecodedStep& decodeLine(const ProgramLine& line) {
    return line.keepDecoded(ST::Installed().decode(line.str()));
}

const DecodedStep& decodedStep(const ProgramLine& line) {
    if (const DecodedStep* d = line.decoded()) return *d;
    return decodeLine(line);
}

// parVal := the argument. The previous step's end of entry has nearly always emptied parVal, and appending
// to an empty string skips the general assignment's checks. Apart, so that the step without an argument to
// write keeps no registers for the copy.
[[gnu::noinline]] void setArgument(std::string_view arg) {
    parVal.clear();
    parVal.append(arg.data(), arg.size());
}

// The line's step when it has no handler to run: the end of the program, or the pending error.
[[gnu::noinline]] void otherStep(const ProgramLine& line, const DecodedStep& step) {
    using Kind = DecodedStep::Kind;
    switch (step.kind) {
    case Kind::Empty: return endOfProgram();
    case Kind::Refused: return unrecognisedStep();
    case Kind::Bad:
        if (step.hasArg) setArgument(line.argument(step));
        unrecognisedStep();
        return advance();
    case Kind::Run: return;
    }
}

// The argument of a step whose handler did not end entry, written after it.
[[gnu::noinline]] void writeArgumentLate(const ProgramLine& line, const DecodedStep& step) {
    StackDetail::argumentUnwritten = false;
    setArgument(line.argument(step));
}

// ExecuteCommand's work, inline into the run of many steps as well: a run's steps then share one call.
[[gnu::always_inline]] inline void executeStep() {
    if (prgLine < 1) {
        prgLine = 1;
        GsbRtn.clear();
        return;
    }
    if (prgLine > kLastPrgLine) return endOfProgram();
    const ProgramLine& line = PrgLst[static_cast<size_t>(prgLine)];
    // An empty line decodes as Empty: one test of the kind serves every step but a handler's.
    const DecodedStep& step = decodedStep(line);
    if (step.kind != DecodedStep::Kind::Run) return otherStep(line, step);
    // The handler reads its argument from parVal; the step was decoded once, its argument is a view.
    // With printing off, a handler that reads its argument from the decoded step gets parVal only where
    // it does not end entry, after it has run: the end of entry empties parVal, so writing it is then
    // needless. Such a handler writes no program line, so the line and its step stay as they are.
    if (step.argForTapeOnly && !GV::bPrint)
        StackDetail::argumentUnwritten = true;
    else if (step.hasArg)
        setArgument(line.argument(step));
    // Read before the handler runs: it may rewrite program memory, this line included.
    const bool moveOn = step.advance;
    // A handler may run steps of its own (SOLVE, INTEGRATE): each sees its own step.
    const DecodedStep* outer = runningStep;
    runningStep = &step;
    step.run();
    runningStep = outer;
    if (StackDetail::argumentUnwritten) writeArgumentLate(line, step);
    if (moveOn) advance();
}

// The fast steps from the current line on, at most maxSteps of them: the run ends before a line outside
// program memory or without a fast path, and at a step whose fast path gives it back to its handler. Only
// with printing off, program mode off and no error pending, which no fast step changes. Returns the steps
// run; what they put off is written before it returns.
int64_t runFastSteps(int64_t maxSteps) {
    FastRun run;
    int64_t steps = 0;
    while (steps < maxSteps) {
        const int64_t n = prgLine;
        if (static_cast<uint64_t>(n - 1) >= static_cast<uint64_t>(kLastPrgLine)) break;
        const ProgramLine& line = PrgLst[static_cast<size_t>(n)];
        const DecodedStep* step = line.fastStep();
        if (!step && !line.decoded()) {
            // A line not run since its last write.
            const DecodedStep& decoded = decodeLine(line);
            if (decoded.fast) step = &decoded;
        }
        if (!step || !step->fast(*step, run)) break;
        ++steps;
    }
    FastSteps::finish(run);
    return steps;
}

} // namespace

void ExecuteCommand() {
    executeStep();
}

int64_t ExecuteSteps(int64_t maxSteps) {
    // The running step is the batch's to set, step by step, and the caller's again once the batch ends:
    // between two steps nothing reads it. A handler that runs steps of its own keeps it as well.
    const DecodedStep* const outer = runningStep;
    int64_t steps = 0;
    while (steps < maxSteps && !bPause && bPrgRun) {
        if (!GV::bPrint && !GV::bError && !bPrgMode) {
            // A fast step neither fails, stops nor pauses, but it may leave program memory, which stops
            // the run as after any other step.
            if (const int64_t fast = runFastSteps(maxSteps - steps); fast > 0) {
                steps += fast;
                if (static_cast<uint64_t>(prgLine) > static_cast<uint64_t>(kLastPrgLine)) {
                    runningStep = outer;
                    Key31();
                    break;
                }
                if (steps == maxSteps) break;
            }
        }
        ++steps;
        const int64_t n = prgLine;
        // One unsigned test for a line inside program memory, one for a step run bare (see bareStep).
        const DecodedStep* bare = nullptr;
        if (static_cast<uint64_t>(n - 1) < static_cast<uint64_t>(kLastPrgLine))
            bare = PrgLst[static_cast<size_t>(n)].bareStep();
        if (bare && !GV::bPrint) [[likely]] {
            // executeStep's path for such a step: its argument, if any, is written after it only where
            // the handler did not end entry.
            StackDetail::argumentUnwritten = bare->argForTapeOnly;
            const bool moveOn = bare->advance; // before the handler, which may rewrite program memory
            runningStep = bare;
            bare->run();
            if (StackDetail::argumentUnwritten) writeArgumentLate(PrgLst[static_cast<size_t>(n)], *bare);
            if (moveOn) advance();
        } else {
            executeStep();
        }
        if (GV::bError || static_cast<uint64_t>(prgLine) > static_cast<uint64_t>(kLastPrgLine)) {
            runningStep = outer;
            Key31();
        }
    }
    runningStep = outer;
    return steps;
}

void WriteArgumentNow() {
    if (!StackDetail::argumentUnwritten) return;
    StackDetail::argumentUnwritten = false;
    setArgument(RunningArgument());
}

void Key31() {
    EchoEntry();
    EndOfEditNeutral();
    bPrgRun = false;
    PrintRow("[R/S]", "");
}

} // namespace Calculator
