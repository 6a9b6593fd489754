#include "dispatch/calculator_reset.h"

#include "dispatch/dispatcher.h"
#include "dispatch/undo_history.h"
#include "engine/stack.h"
#include "functions/step_table.h"
#include "ground/globals.h"
#include "ground/settings.h"
#include "ground/state.h"

namespace CalculatorReset {

namespace {

namespace C = Calculator;

} // namespace

void reset(Scope scope) {
    if (scope == Scope::Memory) {
        C::theMemory = {};
        C::EndOfEditing();
        return;
    }
    // As at start-up: the step table installed, then every part of the core's state as it is declared.
    C::InitCore();
    Settings_Vars::InitSettings();
    C::theMemory = {};
    C::theModes = {};
    C::theRun = {};
    C::theLimits = {};
    Global_Variables::scrScale = Global_Variables::kStartScale;
    KeyDispatcher::resetKeys();
    UndoHistory::clear();
}

} // namespace CalculatorReset
