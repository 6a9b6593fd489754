#include "engine/executor.h"

#include "engine/branching.h"
#include "ground/globals.h"
#include "ground/ports.h"
#include "engine/program.h"
#include "engine/stack.h"
#include "ground/state.h"
#include "engine/step_tables.h"
#include "engine/tape.h"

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
// to an empty string skips the general assignment's checks.
void setArgument(std::string_view arg) {
    parVal.clear();
    parVal.append(arg.data(), arg.size());
}

} // namespace

void ExecuteCommand() {
    if (prgLine < 1) {
        prgLine = 1;
        GsbRtn.clear();
        return;
    }
    const ProgramLine* line = prgLine > kLastPrgLine ? nullptr : &PrgLst[static_cast<size_t>(prgLine)];
    if (!line || line->empty()) return endOfProgram();
    const DecodedStep& step = decodedStep(*line);
    using Kind = DecodedStep::Kind;
    if (step.kind == Kind::Refused) return unrecognisedStep();
    // The handler reads its argument from parVal; the step was decoded once, its argument is a view.
    // With printing off, a handler that reads its argument from the decoded step gets parVal only where
    // it does not end entry, after it has run: the end of entry empties parVal, so writing it is then
    // needless. Such a handler writes no program line, so the argument's view stays valid.
    const std::string_view arg = step.hasArg ? line->argument(step) : std::string_view();
    const bool argLater = step.argForTapeOnly && !GV::bPrint;
    if (argLater)
        StackDetail::argumentUnwritten = true;
    else if (step.hasArg)
        setArgument(arg);
    // Read before the handler runs: it may rewrite program memory, this line included.
    const bool moveOn = step.advance;
    if (step.kind == Kind::Run) {
        // A handler may run steps of its own (SOLVE, INTEGRATE): each sees its own step.
        const DecodedStep* outer = runningStep;
        runningStep = &step;
        step.run();
        runningStep = outer;
        if (argLater && StackDetail::argumentUnwritten) {
            StackDetail::argumentUnwritten = false;
            setArgument(arg);
        }
    } else {
        unrecognisedStep();
    }
    if (moveOn) advance();
}

void Key31() {
    EchoEntry();
    EndOfEditNeutral();
    bPrgRun = false;
    PrintRow("[R/S]", "");
}

} // namespace Calculator
