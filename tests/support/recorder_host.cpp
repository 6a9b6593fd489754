/*
 * Fills X, Y, Z and T directly, without key presses; LAST X keeps its value.
 */
#include "tests/support/recorder_host.h"

#include "ground/state.h"

namespace TestSupport {

void SetStack(double x, double y, double z, double t) {
    using namespace Calculator;
    Stk[kX] = Real(x);
    Stk[kY] = Real(y);
    Stk[kZ] = Real(z);
    Stk[kT] = Real(t);
}

} // namespace TestSupport
