#include "functions/storage/recall.h"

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
#include <utility>

namespace Calculator {

namespace {
constexpr std::string_view kRclTitle = "ERROR: [RCL] operation.";
constexpr const char* kRclTape = "[RCL] ";
} // namespace

namespace {

// X := value after the lift, the value recalled whole: in a program step as well, a complex register keeps
// its imaginary part and a descriptor its column count, whatever marker the previous step left.
void recall(const RegStruct& value) {
    const RegStruct v = value;
    if (bLift) LiftStack();
    Stk[kX] = v;
}

// Every argument but a plain register decoded with its line, and every RCL the tape names.
[[gnu::noinline]] void recallResolved() {
    namespace GV = Global_Variables;
    const RegArgs::Target t = RegArgs::resolveArgument();
    RegStruct value;
    switch (t.kind) {
    case RegArgs::Kind::Error:
        GV::bError = true;
        GV::errMsg = t.errMsg;
        return;
    case RegArgs::Kind::Register: value = Regs[t.reg]; break;
    case RegArgs::Kind::Index: value = IdxReg; break;
    case RegArgs::Kind::Element:
        value = Matrix_Fns::RCLItem(RegStruct{}, "", std::string(1, t.letter), t.row, t.col);
        if (GV::bError) return;
        break;
    }
    recall(value);
    RegArgs::endEntryAndPrint(kRclTape, GV::bPrint ? RegArgs::tapeArg(t, parVal) : std::string());
}

} // namespace

void Key45() {
    namespace GV = Global_Variables;
    Util::setText(GV::errTitle, kRclTitle);
    // The common program step: a plain register, decoded with its line, and printing off.
    if (const int r = RegArgs::decodedRegister(); r >= 0 && !GV::bPrint) {
        recall(std::as_const(Regs)[static_cast<size_t>(r)]);
        return EndOfEditing();
    }
    recallResolved();
}

bool FastKey45(const DecodedStep& step, FastRun& run) {
    FastSteps::setTitle(run, kRclTitle);
    // recall() without its copy: the lift leaves the registers as they are.
    if (bLift) LiftStack();
    Stk[kX] = std::as_const(Regs)[static_cast<size_t>(step.reg)];
    FastSteps::endEntry(run);
    FastSteps::next();
    return true;
}

} // namespace Calculator
