#include "dispatch/calculator_reset.h"

#include "dispatch/dispatcher.h"
#include "dispatch/undo_history.h"
#include "ground/globals.h"
#include "ground/settings.h"
#include "engine/stack.h"
#include "ground/state.h"
#include "functions/f/eval.h"
#include "functions/f/solve.h"
#include "functions/step_table.h"

namespace CalculatorReset {

namespace {

namespace C = Calculator;
namespace GV = Global_Variables;

// What the application's variables hold before anything runs (the values they are declared with).
void loadValues() {
    Settings_Vars::bTrace = false;
    C::bPrgMode = false;
    C::bPrgRun = false;
    C::bPause = false;
    C::LastFn.clear();
    C::lblSeq.clear();
    C::dspLine = C::kStartDspLine;
    GV::bError = false;
    GV::errTitle.clear();
    GV::errMsg.clear();
    GV::bPrint = false;
    GV::bOFF = false;
    GV::buUpEvent = false;
    GV::scrScale = GV::kStartScale;
    C::bBusy = false;
    C::bQuitPending = false;
    C::evalStepBudget = C::kEvalStepBudget;
    C::solvePassCap = C::kSolvePassCap;
    KeyDispatcher::resetKeys();
}

} // namespace

void reset(Scope scope) {
    if (scope == Scope::Memory) {
        C::InitMemory();
        C::EndOfEditing();
        return;
    }
    // As at start-up: the step table installed, the factory settings, then the memory reset.
    C::InitCore();
    Settings_Vars::InitSettings();
    C::InitMemory();
    loadValues();
    UndoHistory::clear();
}

} // namespace CalculatorReset
