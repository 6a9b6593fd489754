/*
 * Fits a straight line to the statistics sums in registers 2 to 7, and clears those sums. The two
 * calculations first refuse descriptors among their inputs, then copy the sums, derive the centred
 * terms from them and guard both results before the stack changes. Results come in pairs, one in Y
 * and one in X.
 */
#include "functions/f/regression.h"

#include "engine/display.h"
#include "engine/format.h"
#include "engine/result_guard.h"
#include "engine/stack.h"
#include "engine/tape.h"
#include "functions/g/stats.h"
#include "ground/globals.h"
#include "ground/ports.h"
#include "ground/state.h"

#include <cmath>
#include <initializer_list>
#include <string>

namespace Calculator {

namespace {

// Key4232 clears the whole range from the first to the last of these, so they must stay
// consecutive.
constexpr int kRegN = 2, kRegSx = 3, kRegSx2 = 4, kRegSy = 5, kRegSy2 = 6, kRegSxy = 7;

// Every listed value that holds a matrix descriptor raises the pending error; true when one is pending.
bool anyDescriptor(std::initializer_list<const RegStruct*> values) {
    for (const RegStruct* v : values)
        if (v->isMatrix()) Global_Variables::bError = true;
    return Global_Variables::bError;
}

// Samples (1,3) and (3,7) give n = 2, sx = 4, sx2 = 10, sy = 10, sy2 = 58 and sxy = 24, hence mx =
// 4, my = 16 and p = 8.
struct Sums {
    double n, sx, sx2, sy, sy2, sxy;
    double mx() const { return n * sx2 - sx * sx; }
    double my() const { return n * sy2 - sy * sy; }
    double p() const { return n * sxy - sx * sy; }
};

Sums readSums() {
    return {Regs[kRegN].re,  Regs[kRegSx].re,  Regs[kRegSx2].re,
            Regs[kRegSy].re, Regs[kRegSy2].re, Regs[kRegSxy].re};
}

} // namespace

void Key4232() {
    for (int r = kRegN; r <= kRegSxy; ++r)
        Regs[static_cast<size_t>(r)] = Real(0.0);
    IdxReg = Real(0.0);
    for (int i = kX; i <= kT; ++i)
        Stk[static_cast<size_t>(i)] = Real(0.0);
    EndOfEditNeutral();
    PrintX("Clear [ ∑ ]");
}

void Key4248() {
    constexpr const char* kTitle = "ERROR: [ Ŷ,r ] calculation";
    EchoEntry();
    Global_Variables::errTitle = kTitle;
    if (anyDescriptor({&Stk[kX], &Regs[kRegN], &Regs[kRegSx], &Regs[kRegSx2], &Regs[kRegSy], &Regs[kRegSy2],
                       &Regs[kRegSxy]})) {
        Global_Variables::errMsg = "Incompatible Arguments";
        EndOfEditing();
        return;
    }
    const Sums s = readSums();
    const double mx = s.mx(), my = s.my(), p = s.p();
    // Each failing test replaces the message: the last one is reported.
    if (s.n == 0.0) Global_Variables::SetError(kTitle, "Insufficient number of data samples. 'R₂' = 0");
    if (p == 0.0) Global_Variables::SetError(kTitle, "R₀•∑x•y - ∑x•∑y = 0");
    // Passing this and the n test keeps the square root's argument positive and both n and mx
    // nonzero as divisors below.
    if (mx * my <= 0.0) Global_Variables::SetError(kTitle, "[R₂•∑x^2-(∑x)^2]•[R₂•∑y^2-(∑y)^2] ≤ 0");
    if (!Global_Variables::bError) {
        const double x = Stk[kX].re;
        double r = p / std::sqrt(mx * my);
        // The line's value at x over one common divisor: with the samples above and x = 5, (10·4 +
        // (2·5 - 4)·8) / (2·4) = 11.
        double yHat = (s.sy * mx + (s.n * x - s.sx) * p) / (s.n * mx);
        if (GuardValue(r, kTitle) && GuardValue(yHat, kTitle)) {
            // Saved before the estimate overwrites X.
            Stk[kLastX] = Stk[kX];
            LiftStack();
            Stk[kY].re = r;
            Stk[kX].re = yHat;
        }
    }
    EndOfEditing();
    PrintRow("[ Ŷ,r ]→", "");
    PrintRow("R² =", Global_Methods::Display(Stk[kY].re));
    PrintRow("Ŷ =", Global_Methods::Display(Stk[kX].re));
}

void Key4249() {
    constexpr const char* kTitle = "ERROR: [ L.R. ] calculation.";
    EchoEntry();
    Global_Variables::errTitle = kTitle;
    // The sum of y² is not checked because the fit never uses it.
    if (anyDescriptor({&Regs[kRegN], &Regs[kRegSx], &Regs[kRegSx2], &Regs[kRegSy], &Regs[kRegSxy]})) {
        Global_Variables::errMsg = "Incompatible Arguments";
        EndOfEditing();
        return;
    }
    const Sums s = readSums();
    const double mx = s.mx(), p = s.p();
    // Besides an empty set, equal x values end here: one sample at x = 3 gives 1·9 - 3·3 = 0, and
    // no slope exists.
    if (mx == 0.0) {
        Global_Variables::bError = true;
        Global_Variables::errMsg = "Insufficient number of data samples. 'R₀' = 0";
        return;
    }
    double slope = p / mx;
    // The samples above give slope 8/4 = 2 and intercept (10·4 - 4·8) / (2·4) = 1.
    double intercept = (s.sy * mx - s.sx * p) / (s.n * mx);
    const bool stored = GuardValue(slope, kTitle) && GuardValue(intercept, kTitle);
    if (stored) PushStatsPair(slope, intercept);
    EndOfEditing();
    // The rows below read the results back from the stack, so they are printed only once the pair
    // is there.
    if (!stored) return;
    PrintRow("[ L.R. ] →", "");
    PrintRow("Slope =", Global_Methods::Display(Stk[kY].re));
    PrintRow("Y-intercept =", Global_Methods::Display(Stk[kX].re));
}

} // namespace Calculator
