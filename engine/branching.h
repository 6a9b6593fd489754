#pragma once
// Branching: GTO and GSB to a label, GTO CHS nnn to a line, the label keys A to E in run mode.

#include "ground/program_line.h"

#include <cstddef>

namespace Calculator {

/// The deepest the subroutine return stack may grow; one more GSB is refused.
inline constexpr std::size_t kMaxReturnDepth = 100000;

/// GTO label (parVal a label, or "25" for I): makes the label's line current, or sets the pending error.
void Key22();
/// GTO in a run of fast steps, to the line its label was found at before, where nothing the finding rests
/// on has changed.
bool FastKey22(const DecodedStep& step, FastRun& run);
/// GSB label: as GTO, first pushing the current line onto the return stack.
void Key32();
/// GTO CHS nnn (parVal the line number): makes that line current, or sets the pending error when the line
/// lies outside 0 to the program's last line.
void GotoLine();
/// RTN: pops the return stack into the current line, or ends the run when it is empty or the line is
/// below 1 (line −1). Also the executor's return at an empty line inside a subroutine.
void ReturnFromSubroutine();
/// A label key A to E in run mode (parVal "11".."15"): positions on the label; line 0 and the pending
/// error when it is missing.
void Key42();

} // namespace Calculator
