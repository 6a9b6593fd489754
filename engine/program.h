#pragma once
// Program memory: storing a keyed step and finding a label.

#include <cstdint>
#include <string>
#include <string_view>

namespace Calculator {

/// The first line of every label step; the label follows it ("42|21|11" is LBL A).
inline constexpr std::string_view kLabelStepHead = "42|21|";
/// The last index of program memory.
inline constexpr int64_t kLastPrgLine = 999;

/// Stores a program step after the current line (insert or overwrite mode), ends entry, rebuilds the
/// display string and prints the step's listing. A current line behind the program stores the step after
/// its last line, so that no empty line comes between. When memory is full it sets the pending error instead
/// and changes neither memory nor the current line.
void PrgCodeEntry(std::string_view code);

/// The last line that holds a step; 0 when program memory is empty.
int64_t LastProgramLine();
/// A current line past the last line that holds a step goes to the top, line 0, as SST past the last line
/// does: what the keyboard does never leaves the current line behind the program.
void KeepLineInProgram();

/// The line holding the label step "42|21|" + label, searched circularly from the current line; −1 when
/// no line holds it. Changes nothing.
int64_t FetchLabel(std::string_view label);

/// While an instance lives, its owner promises that program memory does not change (a run controller tick,
/// a function evaluation): FetchLabel then answers from an index of the label lines built once. Scopes nest.
class ProgramFreeze {
  public:
    ProgramFreeze();
    ~ProgramFreeze();
    ProgramFreeze(const ProgramFreeze&) = delete;
    ProgramFreeze& operator=(const ProgramFreeze&) = delete;
};

} // namespace Calculator
