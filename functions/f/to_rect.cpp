#include "functions/f/to_rect.h"

#include "engine/display.h"
#include "engine/globals.h"
#include "engine/ports.h"
#include "engine/stack.h"
#include "engine/state.h"
#include "engine/tape.h"
#include "numeric/angle.h"
#include "numeric/complex_fns.h"

namespace Calculator {

void Key4201() {
    EchoEntry();
    const bool complexMode = bFlag[8];
    if (Stk[kX].isMatrix() || (!complexMode && Stk[kY].isMatrix())) {
        // Refused before anything changes: entry goes on and no row is printed.
        Global_Variables::SetError("ERROR: [→R] function.", "Stack-X is a Matrix Descriptor.");
        return;
    }
    Stk[kLastX] = Stk[kX];
    if (complexMode) {
        Stk[kX] = Complex_Fns::cToRect(Stk[kX]);
    } else {
        const double r = Stk[kX].re;
        AngleBrain angle(Stk[kY].re, Global_Variables::angMode);
        Stk[kX].re = r * angle.angleCOS();
        Stk[kY].re = r * angle.angleSIN();
    }
    EndOfEditing();
    PrintX("[→R]→");
}

} // namespace Calculator
