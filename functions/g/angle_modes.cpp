/*
 * Switches the shared angle mode and converts rectangular coordinates to polar ones. The mode keys
 * differ only in the text they pass to setAngleMode, which stores it in angMode. The conversion
 * turns descriptors away first, and in real mode it checks the radius before any register is
 * written.
 */
#include "functions/g/angle_modes.h"

#include "engine/display.h"
#include "engine/result_guard.h"
#include "engine/stack.h"
#include "engine/tape.h"
#include "ground/globals.h"
#include "ground/ports.h"
#include "ground/state.h"
#include "numeric/angle.h"
#include "numeric/complex_fns.h"

#include <cmath>

namespace Calculator {

namespace {

void setAngleMode(const char* mode, const char* label) {
    EchoEntry();
    Global_Variables::angMode = mode;
    EndOfEditNeutral();
    PrintRow(label, "");
}

} // namespace

void Key4307() {
    setAngleMode("DEG", "[ DEG ] mode");
}
void Key4308() {
    setAngleMode("RAD", "[ RAD ] mode");
}
void Key4309() {
    setAngleMode("GRAD", "[ GRAD ] mode");
}

void Key4301() {
    constexpr const char* kTitle = "ERROR: [→P] function.";
    EchoEntry();
    const bool complexMode = bFlag[8];
    // Complex mode reads X alone, so a descriptor in Y matters only in real mode.
    if (Stk[kX].isMatrix() || (!complexMode && Stk[kY].isMatrix())) {
        Global_Variables::SetError(kTitle, "Stack-X is a Matrix Descriptor.");
        EndOfEditing();
        return;
    }
    if (complexMode) {
        Stk[kLastX] = Stk[kX];
        Stk[kX] = Complex_Fns::cToPolar(Stk[kX]);
    } else {
        // Both coordinates are copied before Y and X are overwritten: X = 3 and Y = 4 give the
        // radius 5.
        const double x = Stk[kX].re;
        const double y = Stk[kY].re;
        AngleBrain angle(0.0, "RAD");
        // The squares of large coordinates overflow: the radius is then stored as the largest number.
        double r = std::sqrt(y * y + x * x);
        if (!GuardValue(r, kTitle)) {
            EndOfEditing();
            return;
        }
        Stk[kLastX] = Stk[kX];
        Stk[kY].re = angle.PolarAngle(x, y);
        Stk[kX].re = r;
    }
    EndOfEditing();
    PrintX("[ →P ]→");
}

} // namespace Calculator
