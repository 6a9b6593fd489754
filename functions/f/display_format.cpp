/*
 * The three keys differ only in the texts they pass to one shared routine, which takes a decimal
 * count from the step's argument or the index register, bounds it and stores it with the mode
 * name. A matrix in the index register ends the key with an error before either setting changes.
 */
#include "functions/f/display_format.h"

#include "engine/display.h"
#include "engine/stack.h"
#include "engine/tape.h"
#include "ground/globals.h"
#include "ground/key_codes.h"
#include "ground/ports.h"
#include "ground/settings.h"
#include "ground/state.h"
#include "ground/text_util.h"
#include "numeric/guarded.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Calculator {

namespace {

constexpr int64_t kIndexArg = Keys::kIndex;
constexpr int64_t kMaxDecsFromI = 9;
// The range the settings hold; a hand-edited step may carry any count.
constexpr int64_t kMinDecs = 0;
constexpr int64_t kMaxDecs = Keys::kMaxDecimals;

// The label ends with an open bracket that selectFormat closes after the argument, as in "[ FIX ]
// [ 4 ] →".
struct FormatTexts {
    const char* mode;
    const char* errTitle;
    const char* label;
};

void selectFormat(const FormatTexts& t) {
    EchoEntry();
    int64_t n = Util::codeValue(parVal);
    std::string argText = parVal;
    if (n == kIndexArg) {
        if (IdxReg.isMatrix()) {
            Global_Variables::SetError(t.errTitle, "Matrix Descriptor in Index Register.");
            return;
        }
        // Sign and fraction are ignored and the count stops at 9: -3.7 gives 3, 12.5 gives 9.
        n = std::min(Util::truncSat(Global_Methods::intPart(std::fabs(IdxReg.re))), kMaxDecsFromI);
        argText = "[ I ]";
    }
    // A count taken directly from the step skips the limit of 9 and meets only this clamp.
    Settings_Vars::nDecs = std::clamp(n, kMinDecs, kMaxDecs);
    Settings_Vars::fixMode = t.mode;
    PrintX(std::string(t.label) + argText + " ] →");
    EndOfEditNeutral();
}

} // namespace

void Key4207() {
    selectFormat({"FIX", "ERROR: [FIX][ I ] function", "[ FIX ] [ "});
}
void Key4208() {
    selectFormat({"SCI", "ERROR: [SCI][ I ] function", "[ SCI ] [ "});
}
void Key4209() {
    selectFormat({"ENG", "ERROR: [ENG][ I ] function", "[ ENG ] [ "});
}

} // namespace Calculator
