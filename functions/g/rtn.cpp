/*
 * Leaves the whole return, nested or final, to ReturnFromSubroutine.
 */
#include "functions/g/rtn.h"

#include "engine/branching.h"

namespace Calculator {

void Key4332() {
    ReturnFromSubroutine();
}

} // namespace Calculator
