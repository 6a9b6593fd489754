#pragma once
// The parts of the calculator's state that Undo puts back. Each part is watched against a copy of it as the
// last action left it; a change found keeps only what that action changed (the registers it wrote, the
// program lines, a matrix's changed elements), so one register stored never copies the program or a
// matrix. The registers, the program and each matrix letter count their writes: a part whose count has not
// moved since it last looked is not compared at all, so a matrix no key wrote costs a key nothing.

#include "ground/settings.h"
#include "ground/state.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

namespace UndoState {

/// What one action changed in one part. swap() exchanges the live state with the state held, and the
/// part's copy follows the live state: the first swap undoes the change, the next one redoes it.
class Change {
  public:
    virtual ~Change() = default;
    virtual void swap() = 0;
    /// The bytes the change holds, its own object included.
    virtual size_t bytes() const = 0;
};

/// One part of the state with its copy.
class Part {
  public:
    virtual ~Part() = default;
    /// True when the live state differs from the copy.
    virtual bool changed() const = 0;
    /// The change from the copy to the live state (nullptr when there is none); the copy then equals the
    /// live state.
    virtual std::unique_ptr<Change> take() = 0;
    /// The bytes of the copy.
    virtual size_t bytes() const = 0;
};

/// The state Undo puts back: every member of the calculator's memory (Calculator::Memory), of the modes
/// and display (Calculator::Modes) and of the key modes among the settings (Settings_Vars::KeyModes), so a
/// member added to one of these structs is undone with no other change. Not undone: the run state and the
/// pending error (Calculator::RunState: Undo acts between runs, and an error shown is not taken back), the
/// evaluation limits and the other settings (the settings window's, which the user sets for good).
inline auto undoneState() {
    return std::tie(Calculator::theMemory, Calculator::theModes, Settings_Vars::theSettings.keys);
}

/// Every part of the calculator that Undo puts back (undoneState()), each copied as it is now.
std::vector<std::unique_ptr<Part>> calculatorParts();

/// The part that watches a member of one of these types alone; a member of any other type joins one group
/// of the small values, compared in one pass and copied together when any changed.
std::unique_ptr<Part> partFor(Calculator::RegisterFile& live);
std::unique_ptr<Part> partFor(std::array<Calculator::ProgramLine, Calculator::kPrgLines>& live);
std::unique_ptr<Part> partFor(Calculator::MatrixStore& live);
std::unique_ptr<Part> partFor(std::vector<int64_t>& live);
std::unique_ptr<Part> partFor(Calculator::RandomSource& live);

} // namespace UndoState
