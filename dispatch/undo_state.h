#pragma once
// The parts of the calculator's state that Undo puts back. Each part is watched against a copy of it as the
// last action left it; a change found keeps only what that action changed (the registers it wrote, the
// program lines, a matrix's changed elements), so one register stored never copies the program or a
// matrix. The registers, the program and each matrix letter count their writes: a part whose count has not
// moved since it last looked is not compared at all, so a matrix no key wrote costs a key nothing.

#include <cstddef>
#include <memory>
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

/// Every part of the calculator that Undo puts back, each copied as it is now. A state added to the core
/// is added here, in this one list.
std::vector<std::unique_ptr<Part>> calculatorParts();

} // namespace UndoState
