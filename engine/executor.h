#pragma once
// The program executor: one stored step per call.

#include "ground/state.h"

#include <cstdint>
#include <string_view>
#include <utility>

namespace Calculator {

/// The pending error of a step that no table knows.
inline constexpr std::string_view kBadStepTitle = "ERROR: Program step";
inline constexpr std::string_view kBadStepMsg = "Unrecognized step code.";

/// Executes the step at the current line and advances the line (not after GTO and GSB; not after a step of
/// more than three fields). A line below 1 only moves to line 1 and empties the return stack; an empty line
/// or the end of memory returns from a subroutine, or ends the run at the top level.
void ExecuteCommand();

/// Runs the program's steps while it runs and does not pause, at most maxSteps of them; a step that fails
/// or leaves program memory stops the run (as R/S). Returns the steps run.
int64_t ExecuteSteps(int64_t maxSteps);

/// The running step's argument, a view into its line, for a handler that reads it on demand: valid until
/// the handler moves the current line or writes program memory.
inline std::string_view RunningArgument() {
    // The executor runs the step of the current line, and the handler has not moved it yet.
    return std::as_const(PrgLst)[static_cast<size_t>(prgLine)].argument(*runningStep);
}
/// parVal := the running step's argument, where the executor left it unwritten: a handler that reads it on
/// demand calls this before a path that reads parVal.
void WriteArgumentNow();

/// R/S as a program step: ends entry keeping stack lift and stops the run; prints "[R/S]".
void Key31();

} // namespace Calculator
