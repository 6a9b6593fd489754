#include "functions/g/clear_x.h"

#include "engine/display.h"
#include "engine/globals.h"
#include "engine/ports.h"
#include "engine/stack.h"
#include "engine/state.h"
#include "engine/tape.h"

namespace Calculator {

void Key4335() {
    RegStruct& x = Stk[kX];
    if (x.isMatrix()) {
        x = Real(0.0);
    } else {
        x.re = 0.0;
    }
    EndOfEditing();
    bLift = false;
    PrintX("[ CLX ] =");
}

} // namespace Calculator
