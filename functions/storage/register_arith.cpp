#include "functions/storage/register_arith.h"

#include "engine/display.h"
#include "engine/fast_steps.h"
#include "engine/result_guard.h"
#include "engine/stack.h"
#include "engine/tape.h"
#include "functions/storage/reg_args.h"
#include "ground/globals.h"
#include "ground/key_codes.h"
#include "ground/ports.h"
#include "ground/state.h"
#include "ground/text_util.h"
#include "numeric/complex_fns.h"
#include "numeric/matrix_store.h"

#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace Calculator {

namespace {
namespace GV = Global_Variables;
using Routine = RegStruct (*)(const RegStruct&, const RegStruct&);

constexpr int64_t kFirstMatrixCode = Keys::kFirstLetter;
constexpr int64_t kLastMatrixCode = Keys::kLastLetter;
constexpr int64_t kIndirectNumber = Keys::kIndirect;
constexpr int64_t kIndexNumber = Keys::kIndex;
constexpr int64_t kLastRegister = kRegCount - 1;
constexpr const char* kImproper = "Improper Matrix Operation.";

struct Op {
    const char* tapeOp; // the operator as the tape shows it, " ÷ ", " x ", ...
    const char* itemOp; // the operator text of the matrix element routines
    Routine routine;
};

// A text joined from its parts when the program is compiled, so that a program step, which runs its
// handler many times, writes a constant of known length instead of building it.
struct JoinedText {
    char chars[48]{};
    size_t size = 0;
    constexpr void add(std::string_view part) {
        for (const char c : part)
            chars[size++] = c;
    }
    constexpr std::string_view view() const { return {chars, size}; }
};

// The tape prefix ("[STO][ + ] ") and the error title ("ERROR: [STO][ + ] operation.") of one handler.
struct OpTexts {
    JoinedText prefix;
    JoinedText title;
};

constexpr OpTexts makeTexts(std::string_view reg, const Op& op) {
    OpTexts t;
    t.prefix.add(reg);
    t.prefix.add(op.tapeOp);
    t.title.add("ERROR: ");
    t.title.add(t.prefix.view());
    t.title.add("operation.");
    return t;
}

constexpr Op kDivide{"[ \u00F7 ] ", "\u00F7", Complex_Fns::cDiv};
constexpr Op kMultiply{"[ x ] ", "x", Complex_Fns::cMult};
constexpr Op kSubtract{"[ - ] ", "-", Complex_Fns::cDif};
constexpr Op kAdd{"[ + ] ", "+", Complex_Fns::cAdd};

template <const Op& op> constexpr OpTexts kStoreTexts = makeTexts("[STO]", op);
template <const Op& op> constexpr OpTexts kRecallTexts = makeTexts("[RCL]", op);

// Raises an error of this handler: the flag is only ever set here, never cleared, and the message is
// written only when this handler raises it.
void raise(std::string_view msg) {
    GV::bError = true;
    GV::errMsg = std::string(msg);
}

// Combines target with X into target; false when that failed (the target keeps its value). Inline, its
// routine then called directly: the combination of a plain register is the common program step.
template <const Op& op>
[[gnu::always_inline]] inline bool combineInto(RegStruct& target, std::string_view title) {
    if (target.isMatrix()) {
        raise(kImproper);
        return false;
    }
    RegStruct r = op.routine(target, Stk[kX]);
    if (GV::bError || !GuardResult(r, title)) return false;
    target = r;
    return true;
}

// Combines X's real part into the element (R0, R1) of a matrix and names it in name ("A(1,2)");
// false on an error.
bool combineIntoElement(char letter, const Op& op, std::string& name) {
    const int64_t row = RegArgs::elementRow();
    const int64_t col = RegArgs::elementCol();
    name = std::string(1, letter) + RegArgs::elementIndexText(row, col);
    Matrix_Fns::STOItem(Stk[kX], op.itemOp, std::string(1, letter), row, col);
    return !GV::bError;
}

// The element (R0, R1) of a matrix as a value (empty tag, imaginary part 0), or the pending error.
RegStruct elementValue(char letter) {
    return Matrix_Fns::RCLItem(RegStruct{}, "", std::string(1, letter), RegArgs::elementRow(),
                               RegArgs::elementCol());
}

// Every argument but a plain register decoded with its line, and every step the tape shows. Apart, so that
// the common step keeps no room for the names.
template <const Op& op> [[gnu::noinline]] void storeArithResolved() {
    constexpr const OpTexts& texts = kStoreTexts<op>;
    constexpr std::string_view title = texts.title.view();
    // parVal stays as it is until the end of entry, so the argument and its tape name can view it.
    const std::string_view arg = parVal;
    const RegArgs::Reading a = RegArgs::read(arg);
    const int64_t n = a.n;
    std::string_view tapeArg = arg;
    std::string elementName;
    if (a.direct) {
        const int64_t r = a.reg;
        if (r < 0 || r > kLastRegister) return raise(RegArgs::nonExistentRegister(r));
        if (!combineInto<op>(Regs[static_cast<size_t>(r)], title)) return;
    } else if (n >= kFirstMatrixCode && n <= kLastMatrixCode) {
        if (!combineIntoElement(Matrix_Fns::letterOfKeyCode(n), op, elementName)) return;
        tapeArg = elementName;
    } else if (n == kIndirectNumber) {
        if (IdxReg.isMatrix()) {
            if (!combineIntoElement(IdxReg.letter(), op, elementName)) return;
            tapeArg = elementName;
        } else {
            tapeArg = RegArgs::kIndirectTape;
            const int64_t r = RegArgs::indirectRegister();
            if (r > kLastRegister) return raise(RegArgs::nonExistentRegister(r));
            if (!combineInto<op>(Regs[static_cast<size_t>(r)], title)) return;
        }
    } else if (n == kIndexNumber) {
        tapeArg = RegArgs::kIndexTape;
        if (!combineInto<op>(IdxReg, title)) return;
    } else {
        return raise(RegArgs::kNonExistentOperation);
    }
    RegArgs::endEntryAndPrint(texts.prefix.view(), tapeArg);
}

template <const Op& op> void storeArith() {
    constexpr std::string_view title = kStoreTexts<op>.title.view();
    Util::setText(GV::errTitle, title);
    if (Stk[kX].isMatrix()) return raise(kImproper);
    // The common program step: a plain register decoded with its line, and printing off.
    if (const int r = RegArgs::decodedRegister(); r >= 0 && !GV::bPrint) {
        if (combineInto<op>(Regs[static_cast<size_t>(r)], title)) EndOfEditing();
        return;
    }
    storeArithResolved<op>();
}

template <const Op& op> void recallArith() {
    constexpr const OpTexts& texts = kRecallTexts<op>;
    constexpr std::string_view title = texts.title.view();
    Util::setText(GV::errTitle, title);
    if (Stk[kX].isMatrix()) return raise(kImproper);

    // parVal stays as it is until the end of entry, so the argument and its tape name can view it.
    const std::string_view arg = parVal;
    const RegArgs::Reading a = RegArgs::read(arg);
    const int64_t n = a.n;
    std::string_view tapeArg = arg;
    std::string elementName;
    RegStruct operand;
    if (a.direct) {
        const int64_t r = a.reg;
        if (r < 0 || r > kLastRegister) return raise(RegArgs::nonExistentRegister(r));
        operand = Regs[static_cast<size_t>(r)];
    } else if (n >= kFirstMatrixCode && n <= kLastMatrixCode) {
        const char letter = Matrix_Fns::letterOfKeyCode(n);
        elementName =
            std::string(1, letter) + RegArgs::elementIndexText(RegArgs::elementRow(), RegArgs::elementCol());
        tapeArg = elementName;
        operand = elementValue(letter);
        if (GV::bError) return;
    } else if (n == kIndirectNumber) {
        tapeArg = RegArgs::kIndirectTape;
        if (IdxReg.isMatrix()) {
            operand = elementValue(IdxReg.letter());
            if (GV::bError) return;
        } else {
            const int64_t r = RegArgs::indirectRegister();
            if (r > kLastRegister) return raise(RegArgs::nonExistentRegister(r));
            operand = Regs[static_cast<size_t>(r)];
        }
    } else if (n == kIndexNumber) {
        tapeArg = RegArgs::kIndexTape;
        operand = IdxReg;
    } else {
        return raise(RegArgs::kNonExistentOperation);
    }
    if (operand.isMatrix()) return raise(kImproper);
    RegStruct r = op.routine(Stk[kX], operand);
    if (GV::bError || !GuardResult(r, title)) return;
    Stk[kX] = r;
    RegArgs::endEntryAndPrint(texts.prefix.view(), tapeArg);
}
// The combination as its handler makes it for a plain register: false where the handler would refuse it
// or guard its result (a matrix, a result beyond the finite), and for ÷ where the divisor's real part is
// zero (a zero divisor, in real mode and in complex mode alike, has one), so that the routine never fails.
template <const Op& op, bool intoRegister> bool fastArith(const DecodedStep& step, FastRun& run) {
    const RegStruct& x = Stk[kX];
    const RegStruct& reg = std::as_const(Regs)[static_cast<size_t>(step.reg)];
    if (x.isMatrix() || reg.isMatrix()) return false;
    if (&op == &kDivide && (intoRegister ? x : reg).re == 0.0) return false;
    const RegStruct r = intoRegister ? op.routine(reg, x) : op.routine(x, reg);
    if (!std::isfinite(r.re) || !std::isfinite(r.im)) return false;
    FastSteps::setTitle(run, (intoRegister ? kStoreTexts<op> : kRecallTexts<op>).title.view());
    if (intoRegister) {
        Regs[static_cast<size_t>(step.reg)] = r;
        FastSteps::endEntryKeepingX(run);
    } else {
        Stk[kX] = r;
        FastSteps::endEntry(run);
    }
    FastSteps::next();
    return true;
}

} // namespace

void Key4410() {
    storeArith<kDivide>();
}
void Key4420() {
    storeArith<kMultiply>();
}
void Key4430() {
    storeArith<kSubtract>();
}
void Key4440() {
    storeArith<kAdd>();
}
void Key4510() {
    recallArith<kDivide>();
}
void Key4520() {
    recallArith<kMultiply>();
}
void Key4530() {
    recallArith<kSubtract>();
}
void Key4540() {
    recallArith<kAdd>();
}

bool FastKey4410(const DecodedStep& step, FastRun& run) {
    return fastArith<kDivide, true>(step, run);
}
bool FastKey4420(const DecodedStep& step, FastRun& run) {
    return fastArith<kMultiply, true>(step, run);
}
bool FastKey4430(const DecodedStep& step, FastRun& run) {
    return fastArith<kSubtract, true>(step, run);
}
bool FastKey4440(const DecodedStep& step, FastRun& run) {
    return fastArith<kAdd, true>(step, run);
}
bool FastKey4510(const DecodedStep& step, FastRun& run) {
    return fastArith<kDivide, false>(step, run);
}
bool FastKey4520(const DecodedStep& step, FastRun& run) {
    return fastArith<kMultiply, false>(step, run);
}
bool FastKey4530(const DecodedStep& step, FastRun& run) {
    return fastArith<kSubtract, false>(step, run);
}
bool FastKey4540(const DecodedStep& step, FastRun& run) {
    return fastArith<kAdd, false>(step, run);
}

} // namespace Calculator
