#pragma once
// What the fast paths of the common program steps share (see FastHandler): the end of entry and the error
// title a run of them carries from one step to the next, and the move to the next line.

#include "engine/display.h"
#include "engine/stack.h"
#include "ground/globals.h"
#include "ground/state.h"
#include "ground/text_util.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace Calculator::FastSteps {

/// The step's error title, written once the run of fast steps ends: until then nothing can read it.
inline void setTitle(FastRun& run, std::string_view title) {
    run.title = title;
}
/// × and its kind empty the title before they compute, as no error is pending.
inline void emptyTitle(FastRun& run) {
    run.title = std::string_view("", 0);
}

/// The first end of entry of the run, in full. Apart, so that the steps after it keep no room for it.
void endEntryFirst(FastRun& run);

/// EndOfEditing. After the first end of entry of the run only stack lift and the display are left to do:
/// number entry, parVal and LastFn stay as that end left them, for a fast step touches none of them, and
/// program mode is off throughout the run.
inline void endEntry(FastRun& run) {
    if (!run.entryEnded) return endEntryFirst(run);
    bLift = true;
    DisplayX();
}
/// endEntry for a step that leaves X as it was: the display of X was seen to at an earlier end of entry of
/// the run, and nothing it is made from (X, the matrix a descriptor names, the display's settings) has
/// changed since, so seeing to it again would do the same.
inline void endEntryKeepingX(FastRun& run) {
    if (!run.entryEnded) return endEntryFirst(run);
    bLift = true;
}

/// The move to the next line of a step that does not jump: a fast step runs at a line inside program
/// memory, so the next line is at most the end of memory.
inline void next() {
    ++prgLine;
}
/// The move of a step that may skip the line after its own: the move to the next line stops at the end
/// of memory.
inline void nextSkipping(bool skip) {
    prgLine = std::min<int64_t>(prgLine + 1 + (skip ? 1 : 0), kPrgLines);
}

/// Writes what the run put off; the run starts afresh.
inline void finish(FastRun& run) {
    if (run.title.data()) Util::setText(Global_Variables::errTitle, run.title);
    run = FastRun{};
}

} // namespace Calculator::FastSteps
