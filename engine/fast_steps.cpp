/*
 * Ends entry in full and marks the run, so that its later steps take the short path in endEntry
 * and endEntryKeepingX.
 */
#include "engine/fast_steps.h"

namespace Calculator::FastSteps {

void endEntryFirst(FastRun& run) {
    EndOfEditing();
    run.entryEnded = true;
}

} // namespace Calculator::FastSteps
