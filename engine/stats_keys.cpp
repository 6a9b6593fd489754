/*
 * Adds a data point to six running sums, working on a copy that is written back only when no sum
 * is NaN. Success then saves the old x in the last-x register and puts the count in X. The marker
 * left in LastFn tells the next call whether y still has to be added.
 */
#include "engine/stats_keys.h"

#include "engine/display.h"
#include "engine/result_guard.h"
#include "engine/stack.h"
#include "engine/tape.h"
#include "ground/globals.h"
#include "ground/ports.h"
#include "ground/state.h"

#include <array>
#include <cmath>
#include <string>
#include <string_view>

namespace Calculator {

namespace {

constexpr std::string_view kTitle = "ERROR: [ ∑+ ]  function.";
constexpr std::string_view kLabel = "[ ∑+ ]";
constexpr std::string_view kSumMarker = "49";
// The statistics registers: n, Σx, Σx², Σy, Σy², Σxy.
constexpr size_t kN = 2, kSumX = 3, kSumX2 = 4, kSumY = 5, kSumY2 = 6, kSumXY = 7;
constexpr size_t kFirstStat = kN, kStatCount = 6;

// A refused point leaves the stack and the sums as they were, but still ends entry, with stack
// lift on.
void refuse(std::string_view msg) {
    Global_Variables::SetError(std::string(kTitle), std::string(msg));
    EndOfEditing();
}

} // namespace

void Key49() {
    EchoEntry();
    const RegStruct x = Stk[kX];
    if (x.isMatrix()) {
        refuse("Matrix in Stack-X.");
        return;
    }
    if (Stk[kY].isMatrix()) {
        refuse("Matrix in Stack-Y.");
        return;
    }
    const double xv = x.re;
    const double yv = Stk[kY].re;
    // For x = 3, y = 4 on empty registers the sums become 1, 3, 9, 4, 16, 12. A second call that
    // finds the marker changes only the first three.
    const bool addY = LastFn != kSumMarker;

    // The new sums are computed whole first, so that the registers are never partly updated.
    std::array<double, kStatCount> sums{};
    for (size_t i = 0; i < kStatCount; ++i)
        sums[i] = Regs[kFirstStat + i].re;
    sums[kN - kFirstStat] += 1.0;
    sums[kSumX - kFirstStat] += xv;
    sums[kSumX2 - kFirstStat] += xv * xv;
    if (addY) {
        sums[kSumY - kFirstStat] += yv;
        sums[kSumY2 - kFirstStat] += yv * yv;
        sums[kSumXY - kFirstStat] += xv * yv;
    }
    // All six sums are tested, so a NaN already held in a y register refuses the point even when y
    // is not added.
    for (double s : sums) {
        if (std::isnan(s)) {
            refuse(kNotANumberMsg);
            return;
        }
    }
    for (size_t i = 0; i < kStatCount; ++i) {
        GuardValue(sums[i], kTitle); // cannot fail now: only infinities are left to clamp
        Regs[kFirstStat + i].re = sums[i];
    }

    Stk[kLastX] = x;
    Stk[kX] = Real(Regs[kN].re);
    EndOfEditing();
    // Has to follow EndOfEditing, which enables stack lift.
    bLift = false;
    LastFn = std::string(kSumMarker);
    PrintX(kLabel);
}

} // namespace Calculator
