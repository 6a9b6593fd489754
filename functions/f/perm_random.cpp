/*
 * Permutations run through the shared count-key routine, given their own texts and matrix
 * conversion; the random key works on the stack directly.
 */
#include "functions/f/perm_random.h"

#include "engine/display.h"
#include "engine/stack.h"
#include "engine/tape.h"
#include "functions/g/percent_comb.h"
#include "ground/globals.h"
#include "ground/ports.h"
#include "ground/state.h"
#include "numeric/matrix_complex.h"

namespace Calculator {

void Key4240() {
    RunCountKey({"ERROR: [Py,x] calculation", "[ Py,x ] =", "[Py,x]: Zc→Zp", Matrix_Fns::mZcToZp, false});
}

void Key4236() {
    EchoEntry();
    // With lift disabled the new number overwrites X.
    if (bLift) LiftStack();
    Stk[kX] = Real(randNum.next());
    EndOfEditing();
    PrintX("[ RAN# ]→");
}

} // namespace Calculator
