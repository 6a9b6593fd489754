#include "functions/g/percent_comb.h"

#include "engine/display.h"
#include "engine/globals.h"
#include "engine/ports.h"
#include "engine/result_guard.h"
#include "engine/stack.h"
#include "engine/state.h"
#include "numeric/gamma.h"
#include "numeric/matrix_complex.h"

#include <cmath>
#include <string>

namespace Calculator {

namespace {

// ln(10^100): a count above it cannot be shown.
const double kLogLimit = std::log(1e100);
constexpr double kCombinationCap = 1e100;

void printX(const char* label) {
    if (Global_Variables::bPrint) TapeContainer::PrintKey(label, Global_Methods::DspReg(Stk[kX]));
}

} // namespace

bool CheckCountArguments(std::string_view title) {
    namespace GV = Global_Variables;
    GV::errTitle = std::string(title);
    const double x = Stk[kX].re;
    const double y = Stk[kY].re;
    bool ok = true;
    auto fail = [&](const char* msg) {
        GV::bError = true;
        GV::errMsg = msg;
        ok = false;
    };
    if (Stk[kY].isMatrix()) fail("Incompatible argument.");
    if (x < 0) fail("Sample size < 0");
    if (x != std::floor(x)) fail("Non-Integer sample size");
    if (y < 0) fail("Number of items < 0");
    if (y != std::floor(y)) fail("Non-Integer number of items");
    if (x > y) fail("Number of items < Sample size");
    return ok;
}

double CountFromLog(double logValue, double capped) {
    if (logValue > kLogLimit) {
        Global_Variables::bError = true;
        Global_Variables::errMsg = "Overflow → result > 10^100";
        return capped;
    }
    return std::round(std::exp(logValue));
}

void Key4314() {
    EchoEntry();
    if (Stk[kX].isMatrix() || Stk[kY].isMatrix()) {
        Global_Variables::SetError("ERROR: [ % ]  function.", "Matrix arguments");
        return;
    }
    RegStruct r = Real(Stk[kX].re * Stk[kY].re / 100.0);
    if (GuardResult(r, "ERROR: [ % ]  function.")) {
        Stk[kLastX] = Stk[kX];
        Stk[kX] = r;
    }
    EndOfEditing();
    printX("[ % ] =");
}

void Key4315() {
    constexpr const char* kTitle = "ERROR: [ ∆% ]  calculation.";
    EchoEntry();
    if (Stk[kX].isMatrix() || Stk[kY].isMatrix()) {
        Global_Variables::SetError(kTitle, "Matrix arguments");
        return;
    }
    if (Stk[kY].re == 0.0) {
        Global_Variables::SetError(kTitle, "Division by 0. Y-stack = 0.0");
        EndOfEditing();
        printX("[ ∆% ] =");
        return;
    }
    RegStruct r = Real(100.0 * (Stk[kX].re - Stk[kY].re) / Stk[kY].re);
    if (GuardResult(r, kTitle)) {
        Stk[kLastX] = Stk[kX];
        Stk[kX] = r;
    }
    EndOfEditing();
    printX("[ ∆% ] =");
}

void Key4340() {
    constexpr const char* kTitle = "ERROR: [Cy,x] function.";
    constexpr const char* kLabel = "[ Cy,x ] =";
    EchoEntry();
    if (Stk[kX].isMatrix()) {
        RegStruct d = Matrix_Fns::mZpToZc(Stk[kX]);
        if (!Global_Variables::bError) Stk[kX] = d;
        printX("[Cy,x]: Zp→Zc");
        EndOfEditing();
        return;
    }
    if (!CheckCountArguments(kTitle)) {
        EndOfEditing();
        printX(kLabel);
        return;
    }
    const double x = Stk[kX].re;
    const double y = Stk[kY].re;
    const double logValue = Gamma::GammaLN(y + 1) - Gamma::GammaLN(y - x + 1) - Gamma::GammaLN(x + 1);
    double value = CountFromLog(logValue, kCombinationCap);
    if (!GuardValue(value, kTitle)) {
        EndOfEditing();
        printX(kLabel);
        return;
    }
    Stk[kLastX] = Stk[kX];
    Stk[kY] = Real(value);
    DropStack();
    EndOfEditing();
    printX(kLabel);
}

} // namespace Calculator
