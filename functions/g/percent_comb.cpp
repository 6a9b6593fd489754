#include "functions/g/percent_comb.h"

#include "engine/display.h"
#include "engine/globals.h"
#include "engine/ports.h"
#include "engine/result_guard.h"
#include "engine/stack.h"
#include "engine/state.h"
#include "engine/tape.h"
#include "numeric/gamma.h"
#include "numeric/matrix_complex.h"

#include <cmath>
#include <string>

namespace Calculator {

namespace {

// ln(10^100): a count above it cannot be shown.
const double kLogLimit = std::log(1e100);
constexpr double kCombinationCap = 1e100;
// The largest value the display shows: ten significant nines.
constexpr double kPermutationCap = 9.999999999e99;

// The six argument checks in their order, each failing one overwriting the message; true when all pass.
bool checkCountArguments(std::string_view title) {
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

// e^L rounded, or the cap with the overflow error when L exceeds ln(10^100). An L that is no number gives
// NaN, for the result guard.
double countFromLog(double logValue, double capped) {
    if (logValue > kLogLimit) {
        Global_Variables::bError = true;
        Global_Variables::errMsg = "Overflow → result > 10^100";
        return capped;
    }
    return std::round(std::exp(logValue));
}

} // namespace

void RunCountKey(const CountKey& key) {
    EchoEntry();
    if (Stk[kX].isMatrix()) {
        RegStruct d = key.transform(Stk[kX]);
        if (!Global_Variables::bError) Stk[kX] = d;
        PrintX(key.matrixLabel);
        EndOfEditing();
        return;
    }
    if (!checkCountArguments(key.title)) {
        EndOfEditing();
        PrintX(key.label);
        return;
    }
    const double x = Stk[kX].re;
    const double y = Stk[kY].re;
    double logValue = Gamma::GammaLN(y + 1) - Gamma::GammaLN(y - x + 1);
    if (key.combinations) logValue = logValue - Gamma::GammaLN(x + 1);
    double value = countFromLog(logValue, key.combinations ? kCombinationCap : kPermutationCap);
    if (!GuardValue(value, key.title)) {
        EndOfEditing();
        PrintX(key.label);
        return;
    }
    Stk[kLastX] = Stk[kX];
    if (key.combinations)
        Stk[kY] = Real(value);
    else
        Stk[kY].re = value; // Y keeps its tag and imaginary part
    DropStack();
    EndOfEditing();
    PrintX(key.label);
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
    PrintX("[ % ] =");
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
        PrintX("[ ∆% ] =");
        return;
    }
    RegStruct r = Real(100.0 * (Stk[kX].re - Stk[kY].re) / Stk[kY].re);
    if (GuardResult(r, kTitle)) {
        Stk[kLastX] = Stk[kX];
        Stk[kX] = r;
    }
    EndOfEditing();
    PrintX("[ ∆% ] =");
}

void Key4340() {
    RunCountKey({"ERROR: [Cy,x] function.", "[ Cy,x ] =", "[Cy,x]: Zp→Zc", Matrix_Fns::mZpToZc, true});
}

} // namespace Calculator
