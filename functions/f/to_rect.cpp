#include "functions/f/to_rect.h"

#include "engine/display.h"
#include "engine/result_guard.h"
#include "engine/stack.h"
#include "engine/tape.h"
#include "ground/globals.h"
#include "ground/ports.h"
#include "ground/state.h"
#include "numeric/angle.h"
#include "numeric/complex_fns.h"

namespace Calculator {

void Key4201() {
    constexpr const char* kTitle = "ERROR: [→R] function.";
    EchoEntry();
    const bool complexMode = bFlag[8];
    if (Stk[kX].isMatrix() || (!complexMode && Stk[kY].isMatrix())) {
        // Refused before anything changes: entry goes on and no row is printed.
        Global_Variables::SetError(kTitle, "Stack-X is a Matrix Descriptor.");
        return;
    }
    // An infinite radius or angle gives no number (infinity times zero, the cosine of infinity): nothing
    // is stored then; an infinite coordinate is stored as the largest number.
    if (complexMode) {
        RegStruct z = Complex_Fns::cToRect(Stk[kX]);
        if (!GuardResult(z, kTitle)) {
            EndOfEditing();
            return;
        }
        Stk[kLastX] = Stk[kX];
        Stk[kX] = z;
    } else {
        const double r = Stk[kX].re;
        AngleBrain angle(Stk[kY].re, Global_Variables::angMode);
        double x = r * angle.angleCOS();
        double y = r * angle.angleSIN();
        if (!GuardValue(x, kTitle) || !GuardValue(y, kTitle)) {
            EndOfEditing();
            return;
        }
        Stk[kLastX] = Stk[kX];
        Stk[kX].re = x;
        Stk[kY].re = y;
    }
    EndOfEditing();
    PrintX("[→R]→");
}

} // namespace Calculator
