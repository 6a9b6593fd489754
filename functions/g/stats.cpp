#include "functions/g/stats.h"

#include "engine/display.h"
#include "engine/format.h"
#include "engine/result_guard.h"
#include "engine/stack.h"
#include "engine/tape.h"
#include "ground/globals.h"
#include "ground/ports.h"
#include "ground/state.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>

namespace Calculator {

namespace {

constexpr int kRegN = 2, kRegSx = 3, kRegSx2 = 4, kRegSy = 5, kRegSy2 = 6, kRegSxy = 7;
constexpr const char* kStatsMarker = "49";
constexpr const char* kSigmaMinusMarker = "43|49";
// A radicand of s within this many units in the last place of n·Σq² (at least, and n of them for n data,
// as the sums' rounding grows with their count) is rounding noise: the data are all equal.
constexpr double kRadicandNoiseUlps = 4.0;

// Every listed value that holds a matrix descriptor raises the pending error; true when one is pending.
bool anyDescriptor(std::initializer_list<const RegStruct*> values) {
    for (const RegStruct* v : values)
        if (v->isMatrix()) Global_Variables::bError = true;
    return Global_Variables::bError;
}

// n·Σq² − (Σq)², with a result of either sign within the rounding noise of its terms counted as 0.
double radicand(double n, double sum, double sumSquares) {
    const double a = n * sumSquares;
    const double b = sum * sum;
    const double m = a - b;
    const double ulp = std::nextafter(std::fabs(a), INFINITY) - std::fabs(a);
    if (std::fabs(m) <= std::max(kRadicandNoiseUlps, n) * ulp) return 0.0;
    return m;
}

} // namespace

void PushStatsPair(double y, double x) {
    if (bLift) LiftStack();
    LiftStack();
    // Results pushed over a matrix descriptor are plain numbers, or they would read as matrices.
    for (int i : {kY, kX})
        if (Stk[static_cast<size_t>(i)].isMatrix()) Stk[static_cast<size_t>(i)] = Real(0.0);
    Stk[kY].re = y;
    Stk[kX].re = x;
}

void Key4300() {
    constexpr const char* kTitle = "ERROR: [ ẍ ] function.";
    EchoEntry();
    Global_Variables::errTitle = kTitle;
    if (anyDescriptor({&Regs[kRegN], &Regs[kRegSx], &Regs[kRegSy]})) {
        Global_Variables::errMsg = "Incompatible Arguments";
        EndOfEditing();
        return;
    }
    const double n = Regs[kRegN].re;
    if (n == 0.0) {
        Global_Variables::bError = true;
        Global_Variables::errMsg = "Division by 0. 'R₁' = 0.0";
        return;
    }
    double meanY = Regs[kRegSy].re / n;
    double meanX = Regs[kRegSx].re / n;
    if (GuardValue(meanY, kTitle) && GuardValue(meanX, kTitle)) PushStatsPair(meanY, meanX);
    EndOfEditing();
    if (Global_Variables::bError) return;
    PrintRow("[ ẍ ]→", "Mean");
    PrintRow("Y-mean =", Global_Methods::Display(Stk[kY].re));
    PrintRow("X-mean =", Global_Methods::Display(Stk[kX].re));
}

void Key4348() {
    constexpr const char* kTitle = "ERROR: [ s ] calculation";
    EchoEntry();
    Global_Variables::errTitle = kTitle;
    if (anyDescriptor({&Regs[kRegN], &Regs[kRegSx], &Regs[kRegSx2], &Regs[kRegSy], &Regs[kRegSy2]})) {
        Global_Variables::errMsg = "Incompatible Arguments";
        EndOfEditing();
        return;
    }
    const double n = Regs[kRegN].re;
    const double mx = radicand(n, Regs[kRegSx].re, Regs[kRegSx2].re);
    const double my = radicand(n, Regs[kRegSy].re, Regs[kRegSy2].re);
    const double d = (n - 1.0) * n;
    // Each failing test replaces the message: the last one is reported.
    if (n < 2.0) Global_Variables::SetError(kTitle, "Insufficient number of data samples. 'R₁' < 2");
    if (mx < 0.0) Global_Variables::SetError(kTitle, "n•∑x^2 - (∑x)^2 < 0");
    if (my < 0.0) Global_Variables::SetError(kTitle, "n•∑y^2 - (∑y)^2 < 0");
    if (!Global_Variables::bError) {
        double sy = std::sqrt(my / d);
        double sx = std::sqrt(mx / d);
        if (GuardValue(sy, kTitle) && GuardValue(sx, kTitle)) PushStatsPair(sy, sx);
    }
    EndOfEditing();
    PrintRow("[ s ]→", "");
    PrintRow("Sy =", Global_Methods::Display(Stk[kY].re));
    PrintRow("Sx =", Global_Methods::Display(Stk[kX].re));
}

void Key4349() {
    constexpr const char* kTitle = "ERROR: [ ∑- ]  operation.";
    EchoEntry();
    Global_Variables::errTitle = kTitle;
    const bool ySums = LastFn != kStatsMarker;
    bool refused = anyDescriptor({&Stk[kX], &Regs[kRegN], &Regs[kRegSx], &Regs[kRegSx2]});
    if (ySums) refused = anyDescriptor({&Stk[kY], &Regs[kRegSy], &Regs[kRegSy2], &Regs[kRegSxy]});
    if (refused) {
        Global_Variables::errMsg = "Incompatible Arguments.";
        EndOfEditing();
        return;
    }
    const double x = Stk[kX].re;
    const double y = Stk[kY].re;
    double sums[6] = {Regs[kRegN].re - 1.0, Regs[kRegSx].re - x,      Regs[kRegSx2].re - x * x,
                      Regs[kRegSy].re - y,  Regs[kRegSy2].re - y * y, Regs[kRegSxy].re - x * y};
    const int count = ySums ? 6 : 3;
    for (int i = 0; i < count; ++i)
        if (!GuardValue(sums[i], kTitle)) {
            EndOfEditing();
            return;
        }
    for (int i = 0; i < count; ++i)
        Regs[static_cast<size_t>(kRegN + i)].re = sums[i];
    Stk[kLastX] = Stk[kX];
    Stk[kX] = Real(Regs[kRegN].re);
    EndOfEditing();
    LastFn = kSigmaMinusMarker;
    bLift = false;
    PrintX("[ ∑- ] =");
}

} // namespace Calculator
