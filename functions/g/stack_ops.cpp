/*
 * Puts pi or LAST X into X, or rolls the four stack levels up, and prints each result once the
 * entry has ended.
 */
#include "functions/g/stack_ops.h"

#include "engine/display.h"
#include "engine/stack.h"
#include "engine/tape.h"
#include "ground/globals.h"
#include "ground/ports.h"
#include "ground/state.h"

namespace Calculator {

namespace {
constexpr double kPi = 3.141592653589793;

} // namespace

void Key4326() {
    EchoEntry();
    if (bLift) LiftStack();
    Stk[kX] = Real(kPi);
    EndOfEditing();
    PrintX("[ π ]→");
}

void Key4333() {
    EchoEntry();
    // T is saved first because the shifts below overwrite it before X can take it.
    const RegStruct t = Stk[kT];
    Stk[kT] = Stk[kZ];
    Stk[kZ] = Stk[kY];
    Stk[kY] = Stk[kX];
    Stk[kX] = t;
    EndOfEditing();
    PrintX("[ R↑ ] ");
}

void Key4336() {
    EchoEntry();
    if (bLift) LiftStack();
    Stk[kX] = Stk[kLastX];
    EndOfEditing();
    PrintX("[ LSTX ]→");
}

} // namespace Calculator
