#include "functions/f/labels_clears.h"

#include "engine/display.h"
#include "engine/fast_steps.h"
#include "engine/format.h"
#include "engine/stack.h"
#include "engine/tape.h"
#include "ground/globals.h"
#include "ground/ports.h"
#include "ground/settings.h"
#include "ground/state.h"
#include "ground/text_util.h"
#include "numeric/matrix_store.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Calculator {

namespace {
constexpr int64_t kMaxMantissaDigits = 17; // the zeros the mantissa display falls back to

// LBL with printing on. Apart, so that the step a program passes many times keeps no room for the names.
[[gnu::noinline]] void printedLabel() {
    const int64_t n = Util::codeValue(parVal);
    std::string label = parVal;
    if (const char letter = Matrix_Fns::letterOfKeyCode(n)) label = std::string("[ ") + letter + " ]";
    const std::string row = "[ LBL ] " + label;
    EndOfEditing();
    PrintRow(row, "");
}
} // namespace

void Key4221() {
    EchoEntry();
    // The label's name is for the tape only; a program passes its labels many times with printing off.
    if (!Global_Variables::bPrint) return EndOfEditing();
    printedLabel();
}

bool FastKey4221(const DecodedStep&, FastRun& run) {
    FastSteps::endEntryKeepingX(run);
    FastSteps::next();
    return true;
}

void Key4231() {
    if (bPrgRun) {
        bPause = true;
        EndOfEditNeutral();
        PrintX("[PSE] \u2192");
    } else {
        EndOfEditing();
    }
}

void Key4233() {
    EchoEntry();
    if (bPrgMode)
        for (auto& line : PrgLst)
            line.clear();
    prgLine = 0;
    EndOfEditing();
    PrintRow("Clear [PRGM]", "");
}

void Key4234() {
    EchoEntry();
    for (auto& r : Regs)
        r = Real(0.0);
    IdxReg = Real(0.0);
    EndOfEditNeutral();
    PrintX("Clear [ REG ]");
}

void Key4235() {
    EndOfEditNeutral();
    LastFn.clear();
    const int64_t digits = std::clamp<int64_t>(Settings_Vars::nDigits, 1, kMaxMantissaDigits);
    const double m = std::fabs(Stk[kX].re);
    std::string mantissa;
    if (std::isfinite(m))
        mantissa = DecimalText::roundSignificant(DecimalText::shortest(m), static_cast<int>(digits)).digits;
    else
        mantissa = std::string(static_cast<size_t>(digits), '0');
    dspLine = "+" + mantissa;
    PrintRow("[ PREFIX ]", dspLine);
}

} // namespace Calculator
