#include "functions/f/loop_counters.h"

#include "engine/display.h"
#include "engine/face_services.h"
#include "engine/fast_steps.h"
#include "engine/format.h"
#include "engine/stack.h"
#include "engine/tape.h"
#include "functions/storage/reg_args.h"
#include "ground/globals.h"
#include "ground/key_codes.h"
#include "ground/ports.h"
#include "ground/settings.h"
#include "ground/state.h"
#include "ground/text_util.h"
#include "numeric/guarded.h"
#include "numeric/matrix_store.h"

#include <cmath>
#include <string>
#include <utility>

namespace Calculator {

namespace {

namespace GV = Global_Variables;

using Keys::kIndex;
using Keys::kIndirect;
constexpr int64_t kLastRegister = 99;

// The register an argument names when it is neither I, (i) nor a letter: ".n" addresses 10 + n.
int64_t plainRegister(const std::string& arg) {
    std::string text = arg;
    if (auto dot = text.find('.'); dot != std::string::npos) text[dot] = '1';
    return Util::codeValue(text);
}

int64_t indexOf(double v) {
    return Util::truncSat(Global_Methods::intPart(v));
}

// Where a loop counter lives: a register, I, or the element (R0, R1) of a matrix.
struct Target {
    enum Kind { Register, Index, Element } kind = Register;
    int64_t reg = 0;
    char letter = 'A';
};

RegStruct* valueOf(const Target& t) {
    return t.kind == Target::Index ? &IdxReg : &Regs[static_cast<size_t>(t.reg)];
}

// The number text of a loop counter on the tape: explicit sign, grouped integer part, five decimals, in
// the separators the rest of the tape uses.
std::string counterText(double v) {
    constexpr int kCounterDecimals = 5;
    const std::string digits =
        std::isfinite(v) ? DecimalText::roundFixed(DecimalText::shortest(std::fabs(v)), kCounterDecimals)
                         : "0.00000";
    const size_t point = digits.find('.');
    return (v < 0 ? "-" : "+") + DecimalText::group3(digits.substr(0, point), Settings_Vars::thSep) +
           Settings_Vars::decSep + digits.substr(point + 1);
}

// The counter as the tape names it: a letter or (i) or I in brackets, else the register argument as keyed.
std::string counterLabel(int64_t n) {
    if (Keys::isLetter(n)) return std::string("[ ") + Keys::letterOf(n) + " ]";
    if (n == kIndirect) return "[(i)]";
    if (n == kIndex) return "[ I ]";
    return parVal;
}

// One count of a loop counter nnnnn.fffyy: the value stored back, and whether the next line is skipped.
struct Count {
    double stored = 0.0;
    bool skip = false;
};

// count() of any counter.
[[gnu::noinline]] Count countDigits(double v, bool decrement) {
    const double whole = Global_Methods::intPart(v);
    const double fraction = std::fabs(v - whole);
    const int64_t d = Util::truncSat(std::floor(fraction * 100000.0 + 0.5));
    const int64_t final = d / 100;
    const int64_t yy = d % 100;
    const double step = yy == 0 ? 1.0 : static_cast<double>(yy);
    const double next = decrement ? whole - step : whole + step;
    const double tail = static_cast<double>(final) / 1000.0 + static_cast<double>(yy) / 100000.0;
    const double limit = static_cast<double>(final);
    return {next < 0 ? next - tail : next + tail, decrement ? next <= limit : next > limit};
}

Count count(double v, bool decrement) {
    // A whole counter (no final value, a step of one), the common loop, inline: the digits below are all
    // zero, and below 10^10 the counter is its own integer part (−0 counts as +0 would).
    constexpr double kWholeBelow = 1e10;
    if (std::fabs(v) < kWholeBelow && v == static_cast<double>(static_cast<int64_t>(v))) {
        const double next = decrement ? v - 1.0 : v + 1.0;
        return {next < 0 ? next - 0.0 : next + 0.0, decrement ? next <= 0.0 : next > 0.0};
    }
    return countDigits(v, decrement);
}

// Every counter but a plain register decoded with its line, and every count the tape shows.
[[gnu::noinline]] void stepCounterResolved(bool decrement) {
    // A plain register decoded with its line is neither a letter, (i) nor I, and needs no reading.
    const int decoded = RegArgs::decodedRegister();
    const int64_t n = decoded >= 0 ? -1 : Util::codeValue(parVal);
    Target target;
    if (decoded >= 0) {
        target.reg = decoded;
    } else if (Keys::isLetter(n)) {
        target.kind = Target::Element;
        target.letter = Keys::letterOf(n);
    } else if (n == kIndirect) {
        if (IdxReg.isMatrix()) {
            target.kind = Target::Element;
            target.letter = IdxReg.letter();
        } else {
            const int64_t k = Util::truncSat(Global_Methods::intPart(std::fabs(IdxReg.re)));
            if (k > kLastRegister) {
                GV::bError = true;
                GV::errMsg = "Index out of bound";
                EndOfEditing();
                return;
            }
            target.reg = k;
        }
    } else if (n == kIndex) {
        target.kind = Target::Index;
    } else {
        // Without a "." the register is the number already read.
        target.reg = parVal.find('.') == std::string::npos ? n : plainRegister(parVal);
        if (target.reg < 0 || target.reg > kLastRegister) {
            GV::SetError(GV::errTitle, "Non-Existent Operation.");
            EndOfEditing();
            return;
        }
    }
    // A descriptor in the register or I points at the element (R0, R1) of its matrix.
    if (target.kind != Target::Element && valueOf(target)->isMatrix()) {
        target.letter = valueOf(target)->letter();
        target.kind = Target::Element;
    }

    // Only an element needs R0 and R1; a plain counter is the common case of a program loop.
    const bool element = target.kind == Target::Element;
    const int64_t row = element ? indexOf(Regs[0].re) : 0;
    const int64_t col = element ? indexOf(Regs[1].re) : 0;
    double v = 0.0;
    if (element) {
        RegStruct e = Matrix_Fns::RCLItem(RegStruct{}, "", std::string(1, target.letter), row, col);
        if (GV::bError) {
            EndOfEditing();
            return;
        }
        v = e.re;
    } else {
        v = valueOf(target)->re;
    }

    const Count c = count(v, decrement);
    const double stored = c.stored;
    if (c.skip) ++prgLine;
    // Named before the end of entry clears parVal, and only for the tape.
    std::string keys;
    if (GV::bPrint) keys = (decrement ? "[DSE] " : "[ISG] ") + counterLabel(n) + " →";
    EndOfEditing();
    if (GV::bPrint) TapeContainer::PrintKey(keys, counterText(stored));
    if (element)
        Matrix_Fns::STOItem(Real(stored), "", std::string(1, target.letter), row, col);
    else
        valueOf(target)->re = stored;
}

constexpr std::string_view kDseTitle = "ERROR: [DSE] operation.", kIsgTitle = "ERROR: [ISG] operation.";

void stepCounter(bool decrement) {
    EchoEntry();
    Util::setText(GV::errTitle, decrement ? kDseTitle : kIsgTitle);
    // The common loop step: a counter in a plain register decoded with its line, and printing off.
    const int r = RegArgs::decodedRegister();
    if (RegStruct* counter = r >= 0 && !GV::bPrint ? &Regs[static_cast<size_t>(r)] : nullptr;
        counter && !counter->isMatrix()) {
        const Count c = count(counter->re, decrement);
        if (c.skip) ++prgLine;
        EndOfEditing();
        counter->re = c.stored;
        return;
    }
    stepCounterResolved(decrement);
}

// stepCounter's common loop step: false for a descriptor in the register, which points at an element.
bool fastStepCounter(const DecodedStep& step, FastRun& run, bool decrement) {
    const auto r = static_cast<size_t>(step.reg);
    if (std::as_const(Regs)[r].isMatrix()) return false;
    FastSteps::setTitle(run, decrement ? kDseTitle : kIsgTitle);
    const Count c = count(std::as_const(Regs)[r].re, decrement);
    FastSteps::endEntryKeepingX(run);
    Regs[r].re = c.stored;
    FastSteps::nextSkipping(c.skip);
    return true;
}

} // namespace

void Key4205() {
    stepCounter(true);
}
void Key4206() {
    stepCounter(false);
}

bool FastKey4205(const DecodedStep& step, FastRun& run) {
    return fastStepCounter(step, run, true);
}
bool FastKey4206(const DecodedStep& step, FastRun& run) {
    return fastStepCounter(step, run, false);
}

void Key4204() {
    EchoEntry();
    GV::errTitle = "ERROR: [X⇄] operation";
    int64_t n = Util::codeValue(parVal);
    std::string label = parVal;
    if (n == kIndirect && IdxReg.isMatrix()) {
        n = Keys::letterCode(IdxReg.letter());
        if (!Keys::isLetter(n)) {
            GV::SetError(GV::errTitle, "Wrong Descriptor in Index Register");
            return;
        }
    }
    const RegStruct x = Stk[kX];
    if (Keys::isLetter(n)) {
        const char letter = Keys::letterOf(n);
        const int64_t row = indexOf(Regs[0].re);
        const int64_t col = indexOf(Regs[1].re);
        // Both accesses run before the test: a failure then stands under the store's title. They check the
        // same bounds, so a failed read also stores nothing.
        const RegStruct e = Matrix_Fns::RCLItem(RegStruct{}, "", std::string(1, letter), row, col);
        Matrix_Fns::STOItem(x, "", std::string(1, letter), row, col);
        if (GV::bError) return;
        label = std::string(1, letter) + "(" + Util::intText(row) + "," + Util::intText(col) + ")";
        Stk[kX] = Real(e.re);
    } else if (n == kIndirect) {
        label = "[(i)]";
        const int64_t k = Util::truncSat(Global_Methods::intPart(std::fabs(IdxReg.re)));
        if (k > kLastRegister) {
            GV::SetError(GV::errTitle, "Non-Existent Storage Register → R(" + Util::intText(k) + ").");
            EndOfEditing();
            return;
        }
        std::swap(Stk[kX], Regs[static_cast<size_t>(k)]);
    } else if (n == kIndex) {
        label = "[ I ]";
        std::swap(Stk[kX], IdxReg);
    } else {
        const int64_t reg = plainRegister(parVal);
        if (reg < 0 || reg > kLastRegister) {
            GV::SetError(GV::errTitle, "Non-Existent Operation.");
            EndOfEditing();
            return;
        }
        std::swap(Stk[kX], Regs[static_cast<size_t>(reg)]);
    }
    EndOfEditing();
    PrintX("[ X⇄ ] " + label + " =");
}

} // namespace Calculator
