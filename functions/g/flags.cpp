#include "functions/g/flags.h"

#include "engine/stack.h"
#include "engine/tape.h"
#include "ground/globals.h"
#include "ground/key_codes.h"
#include "ground/ports.h"
#include "ground/state.h"
#include "ground/text_util.h"
#include "numeric/guarded.h"

#include <cmath>
#include <string>

namespace Calculator {

namespace {

constexpr int64_t kIndexArgument = Keys::kIndex;
constexpr int64_t kLastFlag = kFlagCount - 1;
constexpr int kComplexFlag = 8;
constexpr double kInt64Limit = 9223372036854775808.0; // 2^63
constexpr const char* kIndexFlagText = "[ I ]";
constexpr const char* kIncompatibleMsg = "Incompatible Argument.";

enum class FlagOp { Set, Clear, Test };

struct FlagOpTexts {
    const char* label;      // "[ SF ] " ...
    const char* indexTitle; // title when I holds a matrix descriptor
    const char* rangeTitle; // title for a flag number out of range
    const char* rangeMsgEnd;
    const char* rangeDisplay; // display text of the tape row after an out-of-range error
};

const FlagOpTexts& textsOf(FlagOp op) {
    static const FlagOpTexts kSet{"[ SF ] ", "ERROR: [ SF ][ I ] function", "ERROR: [ SF ]", ").", "TRUE"};
    static const FlagOpTexts kClear{"[ CF ] ", "ERROR: [ CF ][ I ] function", "ERROR: [ CF ]", ")", "FALSE"};
    static const FlagOpTexts kTest{"[ FS? ] ", "ERROR: [ FS? ][ I ] function", "ERROR: [ FS? ]", ")",
                                   "Error"};
    switch (op) {
    case FlagOp::Set: return kSet;
    case FlagOp::Clear: return kClear;
    case FlagOp::Test: break;
    }
    return kTest;
}

// The flag number held in I: the integer part of |I|. A value that does not fit an int64 (or NaN) is out
// of range; its text is the nearest int64 (NaN has no digits to show).
struct FlagNumber {
    int64_t n = 0;
    bool fits = true;
    std::string text;
};

FlagNumber flagFromIndex() {
    const double v = Global_Methods::intPart(std::fabs(IdxReg.re));
    if (std::isnan(v)) return {0, false, "NaN"};
    if (v >= kInt64Limit) return {0, false, Util::intText(Util::truncSat(v))};
    const auto n = static_cast<int64_t>(v);
    return {n, true, Util::intText(n)};
}

void retagStack(const char* tag) {
    for (auto& v : Stk) {
        v.Ty = tag;
        v.im = 0.0;
    }
}

void flagOperation(FlagOp op) {
    const FlagOpTexts& t = textsOf(op);
    EchoEntry();
    const int64_t arg = Util::codeValue(parVal);
    FlagNumber flag{arg, true, Util::intText(arg)};
    std::string flagText = flag.text;
    if (arg == kIndexArgument) {
        if (IdxReg.isMatrix()) {
            Global_Variables::SetError(t.indexTitle, kIncompatibleMsg);
            EndOfEditing();
            return;
        }
        flagText = kIndexFlagText;
        flag = flagFromIndex();
    }
    const std::string keys = t.label + flagText + " =";
    // A hand-edited step can carry a negative number: it names no flag either.
    if (!flag.fits || flag.n < 0 || flag.n > kLastFlag) {
        Global_Variables::SetError(t.rangeTitle, "Non-existent Flag(" + flag.text + t.rangeMsgEnd);
        EndOfEditing();
        PrintRow(keys, t.rangeDisplay);
        return;
    }
    const auto n = static_cast<size_t>(flag.n);
    const char* display = "TRUE";
    switch (op) {
    case FlagOp::Set:
        if (n == kComplexFlag && !bFlag[kComplexFlag]) retagStack("c");
        bFlag[n] = true;
        break;
    case FlagOp::Clear:
        if (n == kComplexFlag) retagStack("r");
        bFlag[n] = false;
        display = "FALSE";
        break;
    case FlagOp::Test:
        if (!bFlag[n]) {
            prgLine += 1;
            display = "FALSE";
        }
        break;
    }
    EndOfEditing();
    PrintRow(keys, display);
}

} // namespace

void Key4304() {
    flagOperation(FlagOp::Set);
}
void Key4305() {
    flagOperation(FlagOp::Clear);
}
void Key4306() {
    flagOperation(FlagOp::Test);
}

} // namespace Calculator
