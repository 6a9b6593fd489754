#include "functions/g/percent_comb.h"

#include "engine/display.h"
#include "engine/result_guard.h"
#include "engine/stack.h"
#include "engine/tape.h"
#include "ground/globals.h"
#include "ground/ports.h"
#include "ground/state.h"
#include "numeric/gamma.h"
#include "numeric/matrix_complex.h"

#include <algorithm>
#include <cmath>
#include <optional>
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

// The overflow error, and the cap that is stored in its place.
double overflowed(double capped) {
    Global_Variables::bError = true;
    Global_Variables::errMsg = "Overflow → result > 10^100";
    return capped;
}

// e^L rounded, or the cap with the overflow error when L exceeds ln(10^100). An L that is no number gives
// NaN, for the result guard.
double countFromLog(double logValue, double capped) {
    if (logValue > kLogLimit) return overflowed(capped);
    return std::round(std::exp(logValue));
}

// Counts that need at most this many factors are multiplied out: exact while they fit a double's integers,
// where the exponential of a log-gamma difference is off in the last digits. More factors than this only
// come with a count far beyond the display's range.
constexpr double kDirectFactors = 300;

// C(y, x) or P(y, x) of whole numbers by a direct product, or nothing when it needs too many factors.
// C runs over the smaller of x and y − x, each step C(y − k + i, i) from the one before: the product is
// divisible by i, so every step is exact while it fits.
std::optional<double> directCount(double y, double x, bool combinations) {
    const double k = combinations ? std::min(x, y - x) : x;
    if (k > kDirectFactors) return std::nullopt;
    double value = 1.0;
    for (double i = 1; i <= k; ++i)
        value = combinations ? value * (y - k + i) / i : value * (y - i + 1);
    return value;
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
    const double cap = key.combinations ? kCombinationCap : kPermutationCap;
    double value = 0.0;
    if (const std::optional<double> exact = directCount(y, x, key.combinations))
        value = *exact > kCombinationCap ? overflowed(cap) : std::round(*exact);
    else
        value = countFromLog(logValue, cap);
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
