/*
 * Copies X into the target that the argument names. Key44 resolves the argument and handles each
 * kind of target, while FastKey44 takes the register straight from the decoded step. An error in
 * Key44 returns before the end of entry, so the entry state stays.
 */
#include "functions/storage/sto.h"

#include "engine/display.h"
#include "engine/fast_steps.h"
#include "engine/stack.h"
#include "engine/tape.h"
#include "functions/storage/reg_args.h"
#include "ground/globals.h"
#include "ground/ports.h"
#include "ground/state.h"
#include "ground/text_util.h"
#include "numeric/matrix_store.h"

#include <string>

namespace Calculator {

namespace {
namespace GV = Global_Variables;
constexpr std::string_view kTitle = "ERROR: [STO] operation.";
constexpr const char* kTapePrefix = "[STO] ";
} // namespace

void Key44() {
    Util::setText(GV::errTitle, kTitle);
    const RegArgs::Target t = RegArgs::resolveArgument();
    switch (t.kind) {
    case RegArgs::Kind::Error:
        GV::bError = true;
        GV::errMsg = t.errMsg;
        return;
    case RegArgs::Kind::Register: Regs[static_cast<size_t>(t.reg)] = Stk[kX]; break;
    case RegArgs::Kind::Index: IdxReg = Stk[kX]; break;
    case RegArgs::Kind::Element: {
        // Tell this store's failure apart from an error that was already pending.
        const bool pending = GV::bError;
        GV::bError = false;
        Matrix_Fns::STOItem(Stk[kX], "", std::string(1, t.letter), t.row, t.col);
        const bool failed = GV::bError;
        // With an error already pending and a good store, failed is false: the flag goes back to
        // true, yet entry still ends.
        GV::bError = pending || failed;
        if (failed) return;
        break;
    }
    }
    if (!GV::bPrint) return EndOfEditing();
    // tapeArg runs before the call, while parVal still holds the argument.
    RegArgs::endEntryAndPrint(kTapePrefix, RegArgs::tapeArg(t, parVal));
}

bool FastKey44(const DecodedStep& step, FastRun& run) {
    FastSteps::setTitle(run, kTitle);
    // The index is not checked here, so the step must carry a plain register's number.
    Regs[static_cast<size_t>(step.reg)] = Stk[kX];
    FastSteps::endEntryKeepingX(run);
    FastSteps::next();
    return true;
}

} // namespace Calculator
