/*
 * Clears X by handing the whole key to ClearX.
 */
#include "functions/g/clear_x.h"

#include "engine/stack.h"

namespace Calculator {

void Key4335() {
    ClearX();
}

} // namespace Calculator
